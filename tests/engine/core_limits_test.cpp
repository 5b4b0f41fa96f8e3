// Engine core at the edges of what a game may ask of it: moves that would make a cycle, callbacks
// that throw while coming alive, scene requests that arrive during a switch, time values that are
// not numbers, and hierarchies far deeper than any scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define RL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This test sits in its own #if because a preprocessor without __has_feature can't parse the call,
// even behind a defined() check on the same line.
#define RL_UNDER_ASAN 1
#endif
#endif

namespace rl::coretest {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Counts the physics steps it is given.
class StepCounter : public Component {
 public:
  // Public so that a test can zero it and count a stretch of frames on its own.
  int steps = 0;
  void fixedUpdate() override { ++steps; }
};

// Counts the frames that reached their end (the store commit comes right after).
class FrameEnds : public EngineModule {
 public:
  explicit FrameEnds(Engine&) {}
  void frameEnd() override { ++ends; }
  int ends = 0;
};

// Writes its every-frame step to the journal: a second registered class beside the probe.
class Tally : public Component {
 public:
  std::string label;
  void update() override { journal().push_back(label + ":update"); }
};
// The same, of a class the registry does not know: stepped through the virtual table.
class Loose : public Component {
 public:
  void update() override { journal().push_back("loose:update"); }
};

// The lambda runs during static initialisation, so both classes are registered before gtest starts
// a test. Loose is absent from it, which is what makes Loose the unregistered case.
const bool registered = [] {
  Reflect<StepCounter, Component>("CoreStepCounter");
  Reflect<Tally, Component>("CoreTally");
  return true;
}();

class CoreLimits : public CoreTest {
 public:
  CoreLimits() {
    // Each build of "One" sets host anew. After a switch to "Two" the pointer refers to a
    // destroyed object, so h() may be used again only once "One" has been loaded.
    scenes["One"] = [this](CoreTest& t) {
      host = t.stage(node("Host", {"h"}));
      addChild(*host, node("Child", {"c"}));
      t.stage(node("Other", {"o"}));
    };
    scenes["Two"] = [](CoreTest& t) { t.stage(node("Second", {"s"})); };
    load("One");
    takeJournal();
  }
  Probe* h() { return probe(host, "h"); }
  size_t errors() const { return e.platform.log.count(LogEntry::Error); }
  GameObject* host = nullptr;
};

TEST_F(CoreLimits, StepsRunInSceneOrderAcrossClassesAndGoOnPastAThrow) {
  // The fixture's objects go first, since their probes would write updates of their own into the
  // lines compared below.
  e.destroy(host);
  e.destroy(e.find("Other"));
  frames(1);
  auto probeOn = [this](const char* label) {
    Probe* p = e.create(label)->add<Probe>();
    p->label = label;
    return p;
  };
  auto tally = [this](const char* label) { e.create(label)->add<Tally>()->label = label; };
  probeOn("p1");
  tally("t1");
  Probe* p2 = probeOn("p2");
  probeOn("p3");
  e.create("loose")->add<Loose>();
  probeOn("p4");
  tally("t2");
  tally("t3");
  frames(1);
  // The first frame also ran the probes' start; emptying the journal here leaves nothing but
  // updates to compare.
  takeJournal();
  // A hook runs after its event is journaled, so "p2:update" still appears although the step
  // throws. Hooks run once, so the next frame does not throw again.
  p2->hooks["update"] = [](Probe&) { throw std::runtime_error("mid-run"); };
  const size_t before = errors();
  frames(1);
  EXPECT_EQ(takeJournal(),
            "p1:update t1:update p2:update p3:update loose:update p4:update t2:update t3:update");
  EXPECT_EQ(errors(), before + 1);
  EXPECT_TRUE(e.platform.log.contains("CoreProbe on 'p2' threw in update: mid-run"));
  // A step that disables a later one of the same run: that one is skipped in this very frame.
  p2->hooks["update"] = [this](Probe&) { probe(e.find("p3"), "p3")->setEnabled(false); };
  frames(1);
  EXPECT_EQ(takeJournal(),
            "p1:update t1:update p2:update p3:disable loose:update p4:update t2:update t3:update");
}

TEST_F(CoreLimits, SetParentOntoItsOwnSubtreeIsRefused) {
  GameObject* child = host->child(0);
  GameObject* grandchild = e.create("Grandchild", child);
  // The three targets are a cycle of length one, two and three: the object itself, its child and
  // its grandchild. Each attempt must log one error and leave Host a root.
  for (GameObject* onto : {host, child, grandchild}) {
    SCOPED_TRACE(onto->name());
    const size_t before = errors();
    host->setParent(onto);
    EXPECT_EQ(errors(), before + 1);
    EXPECT_EQ(host->parent(), nullptr);
  }
  EXPECT_TRUE(e.platform.log.contains("'Host' can't be parented to 'Grandchild'"));
  EXPECT_EQ(grandchild->parent(), child);
  EXPECT_EQ(child->parent(), host);
  EXPECT_EQ(e.roots(Realm::Scene).size(), 2u);
  // A frame and a world position read afterwards show that the refused moves left a hierarchy that
  // still resolves. Nothing was moved, so the position is zero.
  frames(1);
  EXPECT_EQ(grandchild->position(), glm::vec3(0));
}

// Where a throwing awake or onEnable meets the engine: added to a live object, in a scene loaded
// from outside a frame, and in a scene switched to at the end of a frame.
TEST_F(CoreLimits, AThrowingAwakeOrOnEnableDisablesThatComponentOnly) {
  struct Case {
    const char* step;  // the probe's hook
    const char* logged;
    // "add" puts the probe on a live object, "load" builds the scene between frames, and "switch"
    // requests it and lets the end of a frame carry it out.
    const char* how;
  };
  const Case cases[] = {
      {"awake", "CoreProbe on 'Thrower' threw in awake: boom", "add"},
      {"enable", "CoreProbe on 'Thrower' threw in onEnable: boom", "add"},
      {"awake", "CoreProbe on 'Thrower' threw in awake: boom", "load"},
      {"enable", "CoreProbe on 'Thrower' threw in onEnable: boom", "load"},
      {"awake", "CoreProbe on 'Thrower' threw in awake: boom", "switch"},
      {"enable", "CoreProbe on 'Thrower' threw in onEnable: boom", "switch"},
  };
  auto boom = [](Probe&) { throw std::runtime_error("boom"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " on " + c.how);
    load("One");
    e.platform.log.clear();
    // The builder holds references to this pass's case, so it is replaced on every pass and must
    // not run after the pass ends. The hook can be set after stage() because the staged components
    // come alive later.
    scenes["Two"] = [&](CoreTest& t) {
      GameObject* g = t.stage(node("Thrower", {"t", "u"}));
      probe(g, "t")->hooks[c.step] = boom;
      t.stage(node("After", {"a"}));
    };
    Probe* thrower = nullptr;
    FrameEnds& ends = e.module<FrameEnds>();
    const int endsBefore = ends.ends;
    if (std::string_view(c.how) == "add") {
      GameObject* g = e.create("Thrower");
      // The probe is built by hand because its hook must be in place before the component is
      // attached: awake and onEnable run as part of adding it, too early for a hook set on the
      // result of add<Probe>().
      auto p = std::make_unique<Probe>();
      p->label = "t";
      p->hooks[c.step] = boom;
      thrower = static_cast<Probe*>(g->addComponent(std::move(p)));
      // A healthy neighbour on the same object: its "u:start" below shows that the throw took down
      // one component and not the whole object.
      g->add<Probe>()->label = "u";
    } else if (std::string_view(c.how) == "load") {
      load("Two");
    } else {
      e.loadScene("Two");
      frames(1);
      EXPECT_EQ(ends.ends, endsBefore + 1) << "the frame reached its end";
    }
    // Scene content is built out of reach of this function, so for "load" and "switch" the probe
    // is looked up once the scene is live.
    if (!thrower) thrower = probe(e.find("Thrower"), "t");
    ASSERT_NE(thrower, nullptr);
    EXPECT_TRUE(e.platform.log.contains(c.logged));
    EXPECT_FALSE(thrower->enabled());
    if (std::string_view(c.how) != "add") {
      EXPECT_EQ(e.activeSceneName(), "Two");
      EXPECT_NE(e.find("After"), nullptr) << "the rest of the scene came alive";
    }
    takeJournal();
    frames(2);
    const std::string ran = takeJournal();
    EXPECT_EQ(ran.find("t:"), std::string::npos) << ran;
    EXPECT_NE(ran.find("u:start"), std::string::npos) << ran;
    // Unloading tells the two halves of teardown apart. The failed component still gets onDestroy,
    // but no onDisable, since it was already disabled when the scene went.
    load("One");
    const std::string gone = takeJournal();
    EXPECT_NE(gone.find("t:destroy"), std::string::npos) << gone;
    EXPECT_EQ(gone.find("t:disable"), std::string::npos) << gone;
  }
}

TEST_F(CoreLimits, AChildRoutineThrowingBeforeItsFirstWaitEndsOnlyItself) {
  int after = 0;
  h()->startRoutine([](Probe* p, int* after) -> Routine {
    p->startRoutine("child", []() -> Routine {
      throw std::runtime_error("early");
      // Unreachable, yet needed: the co_return makes this lambda a coroutine. Without it the throw
      // would happen in the plain call, inside the parent routine, before startRoutine had
      // anything to start.
      co_return;
    }());
    ++*after;
    co_await nextFrame();
    ++*after;
  }(h(), &after));
  // No frame has run yet. The parent went on past the failed child up to its own first wait, so
  // the count is already 1, and the next frame brings it to 2.
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(e.platform.log.contains("CoreProbe on 'Host' threw in routine 'child': early"));
  frames(1);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(CoreLimits, ALoadAtOnceFromATeardownCallbackWaitsForTheSwitchUnderWay) {
  for (const char* step : {"destroy", "disable"}) {
    SCOPED_TRACE(step);
    load("One");
    // The call reports success although the load is put off: running it here would start a second
    // switch inside the first. Loading "One" at the top of each pass brings a new probe, so the
    // hook of the last pass does not carry over.
    h()->hooks[step] = [this](Probe&) { EXPECT_TRUE(e.loadSceneNow("One")); };
    load("Two");
    EXPECT_EQ(e.activeSceneName(), "Two");
    ASSERT_EQ(e.roots(Realm::Scene).size(), 1u) << "the scene switched to keeps its objects";
    EXPECT_EQ(e.roots(Realm::Scene)[0]->name(), "Second");
    frames(1);
    EXPECT_EQ(e.activeSceneName(), "One") << "the deferred request is carried out after";
    EXPECT_EQ(e.roots(Realm::Scene).size(), 2u);
  }
}

TEST_F(CoreLimits, ASceneAskedForAfterAnAsynchronousLoadWins) {
  auto op = e.loadSceneAsync("Two");
  frames(1);
  // Taken after the load has had one frame, so the single switch counted below is the one to
  // "One".
  const uint64_t loads = e.sceneLoads();
  EXPECT_TRUE(e.loadScene("One"));
  frames(1);
  EXPECT_EQ(e.sceneLoads(), loads + 1);
  // More than enough frames for the abandoned load to have finished, had it still been pending.
  frames(10);
  EXPECT_EQ(e.activeSceneName(), "One");
  EXPECT_EQ(e.sceneLoads(), loads + 1) << "the earlier load never switches in";
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_TRUE(e.platform.log.contains("Scene 'Two' was not switched to"));
}

TEST_F(CoreLimits, TimeValuesThatAreNotUsableAreRefused) {
  StepCounter* counter = e.create("Counter")->add<StepCounter>();
  for (float bad : {kNaN, kInf, -kInf, -1.f}) {
    SCOPED_TRACE(bad);
    e.time.timeScale = 0.5f;
    // This frame makes 0.5 the last usable scale, the one the engine has to fall back to. The
    // scale is a plain field, so a bad value is noticed when the next frame runs, not when it is
    // assigned.
    frames(1);
    const double game = e.time.gameTime;
    const size_t before = errors();
    e.time.timeScale = bad;
    frames(1);
    EXPECT_EQ(errors(), before + 1);
    EXPECT_EQ(e.time.timeScale, 0.5f) << "the old value is kept";
    EXPECT_NEAR(e.time.gameTime - game, 0.5 / 60, 1e-9);
  }
  EXPECT_TRUE(e.platform.log.contains("time scale"));
  // Back at 1, physics steps and routines run as before.
  e.time.timeScale = 1;
  int ticks = 0;
  h()->startRoutine([](int* n) -> Routine {
    for (;;) {
      co_await seconds(0.1);
      ++*n;
    }
  }(&ticks));
  // Sixty frames are one second: about 50 physics steps, give or take one for time left in the
  // accumulator, and ten waits of 0.1 s, which is six frames each.
  counter->steps = 0;
  frames(60);
  EXPECT_NEAR(counter->steps, 50, 1);
  EXPECT_EQ(ticks, 10);
  // A huge scale runs game time at that pace but caps the physics steps of one frame.
  counter->steps = 0;
  e.time.timeScale = 1e6f;
  frames(3);
  // For instance, a maximum of 0.33 s and a step of 0.02 s give 16.5, so a cap of 17 and between
  // 48 and 51 steps in three frames. Uncapped, one frame at this scale would cover over 16,000
  // game seconds.
  const int cap = int(std::ceil(e.time.maximumDeltaTime / e.time.fixedDeltaTime));
  EXPECT_LE(counter->steps, 3 * cap);
  EXPECT_GE(counter->steps, 3 * (cap - 1));
  // Less than about one step may stay in the accumulator; otherwise the time cut off by the cap
  // would come back as extra steps in later frames.
  EXPECT_LT(e.time.fixedAccumulator, e.time.fixedDeltaTime + 1e-6);
}

TEST_F(CoreLimits, ADestroyWithADelayThatIsNotANumberIsRefused) {
  Ref<GameObject> kept(e.create("Kept"));
  Ref<GameObject> later(e.create("Later"));
  Ref<Probe> part(h());
  for (float bad : {kNaN, kInf}) {
    const size_t before = errors();
    e.destroy(kept.get(), bad);
    e.destroy(part.get(), bad);
    EXPECT_EQ(errors(), before + 2);
  }
  // 0.29 s is 17.4 frames, so twenty are enough. NaN compares false with every number, so a stored
  // NaN due time could upset the order of the entries around it.
  e.destroy(later.get(), 0.29f);
  frames(20);
  EXPECT_FALSE(later.alive()) << "a later destroy is not held back";
  // Twelve more seconds of game time, to show that the refused requests were dropped and not
  // merely postponed.
  frames(60 * 12);
  EXPECT_TRUE(kept.alive());
  EXPECT_TRUE(part.alive());
}

#ifdef RL_UNDER_ASAN
constexpr int kCloneDepth = 10000;
constexpr int kChainDepth = 100000;
#else
constexpr int kCloneDepth = 50000;
constexpr int kChainDepth = 1000000;
#endif

TEST_F(CoreLimits, ADeepTemplateCopiesMovesAndGoes) {
  auto root = node("Level");
  GameObject* at = root.get();
  // Counting from 1 makes kCloneDepth levels with the root included. Every level below the root is
  // shifted by 1 in x, so the leaf's world x is kCloneDepth - 1, a whole number small enough for a
  // float to hold exactly.
  for (int i = 1; i < kCloneDepth; ++i) {
    at = addChild(*at, node("Level"));
    at->localPosition = glm::vec3(1, 0, 0);
  }
  at->add<Probe>()->label = "deep";
  GameObject* tmpl = e.addTemplate(std::move(root));
  GameObject* copy = e.instantiate(*tmpl);
  int depth = 1;
  GameObject* leaf = copy;
  while (leaf->childCount() > 0) {
    leaf = leaf->child(0);
    ++depth;
  }
  EXPECT_EQ(depth, kCloneDepth);
  ASSERT_NE(probe(leaf, "deep"), nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy());
  EXPECT_EQ(copy->getInChildren<Probe>(), probe(leaf, "deep"));
  EXPECT_EQ(e.find("Nowhere"), nullptr);
  EXPECT_EQ(copy->broadcastMessage("Pong"), 1);
  EXPECT_FLOAT_EQ(leaf->position().x, float(kCloneDepth - 1));
  // Detaching keeps the world position, so the sum of all the offsets has to end up in the leaf's
  // own transform.
  leaf->setParent(nullptr);
  EXPECT_FLOAT_EQ(leaf->position().x, float(kCloneDepth - 1));
  // Back under the copy, now two levels below its root, so switching the copy off has to reach the
  // leaf again.
  leaf->setParent(copy->child(0));
  copy->setActive(false);
  EXPECT_FALSE(leaf->activeInHierarchy());
  copy->setActive(true);
  frames(1);
  takeJournal();
  e.destroy(copy);
  frames(1);
  const std::string gone = takeJournal();
  // Only the end is compared, because the fixture's own probes write their updates first. The deep
  // probe still updates in the frame of the destroy and is torn down at its end.
  EXPECT_TRUE(gone.ends_with("deep:update deep:disable deep:destroy")) << gone;
}

TEST_F(CoreLimits, AMillionDeepChainTurnsOffAndOn) {
  GameObject* top = e.create("Chain");
  GameObject* at = top;
  for (int i = 1; i < kChainDepth; ++i) at = e.create("Link", at);
  top->setActive(false);
  EXPECT_FALSE(at->activeInHierarchy());
  top->setActive(true);
  EXPECT_TRUE(at->activeInHierarchy());
  e.destroy(top);
  frames(1);
  // Host and Other from the fixture remain; the whole chain counted as a single root.
  EXPECT_EQ(e.roots(Realm::Scene).size(), 2u);
}

}  // namespace
}  // namespace rl::coretest
