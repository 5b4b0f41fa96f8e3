// Engine core where behaviours push it: teardown orders, moves out of a dying subtree, delayed
// calls and waits at time scale 0, scene requests that meet, steps that throw, and the order in
// which routines of every kind of wait resume.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core_support.h"

namespace rl::coretest {
namespace {

// A routine local that looks at its host when the routine's frame is destroyed.
struct HostWatch {
  Ref<Component> host;
  int* seen;  // 1: the host was still there, 0: it was gone
  ~HostWatch() { *seen = host.alive() ? 1 : 0; }
};

Routine watchHost(Component* host, int* seen) {
  HostWatch w{Ref<Component>(host), seen};
  co_await seconds(1000);
}

Routine resumeAfter(WaitAwaiter w, int64_t* frame) {
  co_await std::move(w);
  *frame = int64_t(engine().time.frameCount);
}

class CoreFaults : public CoreTest {
 public:
  CoreFaults() {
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
  GameObject* host = nullptr;
};

TEST_F(CoreFaults, RoutineFramesGoBeforeTheirHostOnEveryPath) {
  struct Case {
    const char* path;
    bool onChild;  // the routine's host is on the host's child
    std::function<void(CoreFaults&)> end;
  };
  auto destroyHostComponent = [](CoreFaults& t) {
    t.e.destroy(t.h());
    t.frames(1);
  };
  auto destroyHost = [](CoreFaults& t) {
    t.e.destroy(t.host);
    t.frames(1);
  };
  const Case cases[] = {
      {"the component destroyed alone", false, destroyHostComponent},
      {"its object destroyed", false, destroyHost},
      {"its parent destroyed", true, destroyHost},
      {"the scene unloaded", false, [](CoreFaults& t) { t.load("Two"); }},
      {"quit", false, [](CoreFaults& t) { t.e.shutdown(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    load("One");
    int seen = -1;
    Component* on = c.onChild ? static_cast<Component*>(probe(host->child(0), "c")) : h();
    on->startRoutine(watchHost(on, &seen));
    c.end(*this);
    EXPECT_EQ(seen, 1);
  }
  // And the engine's own end.
  int seen = -1;
  {
    Engine other;
    GameObject* g = other.create("Alone");
    Component* p = g->add<Plain>();
    p->startRoutine(watchHost(p, &seen));
  }
  EXPECT_EQ(seen, 1);
}

TEST_F(CoreFaults, NothingLeavesADyingSubtree) {
  // From its parent's disable or destroy step a child is sent to the root or to a live parent:
  // it goes with its parent instead, and later unloads and the engine's end finish.
  for (const char* step : {"disable", "destroy"}) {
    for (bool toRoot : {true, false}) {
      SCOPED_TRACE(std::string(step) + (toRoot ? " to the root" : " to another parent"));
      load("One");
      Ref<GameObject> child(host->child(0));
      Ref<GameObject> other(e.find("Other"));
      h()->hooks[step] = [&](Probe&) { child->setParent(toRoot ? nullptr : other.get()); };
      e.destroy(host);
      frames(1);
      EXPECT_FALSE(child.alive());
      EXPECT_TRUE(other.alive());
      EXPECT_EQ(other->childCount(), 0u);
      load("Two");
      EXPECT_EQ(e.activeSceneName(), "Two");
    }
  }
  // Kept across loads from a teardown: it goes too.
  load("One");
  Ref<GameObject> child(host->child(0));
  h()->hooks["destroy"] = [&](Probe&) { e.dontDestroyOnLoad(child.get()); };
  load("Two");
  EXPECT_FALSE(child.alive());
  EXPECT_TRUE(e.roots(Realm::Persistent).empty());
}

TEST_F(CoreFaults, GameTimeWaitsOfNothingStillWaitForTimeToRun) {
  for (double amount : {0.0, -1.0}) {
    SCOPED_TRACE(amount);
    int64_t at = -1;
    e.time.timeScale = 0;
    h()->startRoutine(resumeAfter(seconds(amount), &at));
    frames(10);
    EXPECT_EQ(at, -1) << "never at scale 0";
    e.time.timeScale = 1;
    frames(1);
    EXPECT_EQ(at, int64_t(e.time.frameCount));
  }
  // A zero wait begun from a step of a frame is due from the next frame, not in that same one.
  int64_t at = -1;
  frames(1);
  h()->hooks["update"] = [&](Probe& p) { p.startRoutine(resumeAfter(seconds(0), &at)); };
  frames(1);
  EXPECT_EQ(at, -1);
  frames(1);
  EXPECT_EQ(at, int64_t(e.time.frameCount));
}

TEST_F(CoreFaults, ALoadSceneInTheFrameALoadCompletesWins) {
  auto op = e.loadSceneAsync("Two");
  frames(3);
  ASSERT_GE(op->progress, 0.9f);
  ASSERT_FALSE(op->isDone);
  // The load would complete at the end of the next frame; a switch asked for in it is later.
  e.loadScene("One");
  const uint64_t loads = e.sceneLoads();
  frames(1);
  EXPECT_EQ(e.activeSceneName(), "One");
  EXPECT_EQ(e.sceneLoads(), loads + 1) << "one switch, not two";
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_TRUE(e.platform.log.contains("'Two' was not switched to"));
  frames(3);
  EXPECT_EQ(e.activeSceneName(), "One") << "the load does not come back later";
}

TEST_F(CoreFaults, AFailingAsynchronousLoadLetsItsWaitersGoOn) {
  auto op = e.loadSceneAsync("Broken");
  int64_t resumed = -1;
  Probe* o = probe(e.find("Other"), "o");
  o->startRoutine([](std::shared_ptr<AsyncLoad> l, int64_t* at) -> Routine {
    co_await loaded(l);
    *at = int64_t(engine().time.frameCount);
  }(op, &resumed));
  frames(6);
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_NE(resumed, -1);
  EXPECT_EQ(e.activeSceneName(), "One");
}

TEST_F(CoreFaults, AStepThatThrowsIsLoggedAndTheFrameGoesOn) {
  const char* steps[] = {"start", "update", "late", "fixed", "routine", "delayed call", "destroy"};
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    load("One");
    GameObject* thrower = e.create("Thrower");
    Probe* t = thrower->add<Probe>();
    t->label = "t";
    auto boom = [](Probe&) { throw std::runtime_error("boom"); };
    const std::string s = step;
    if (s == "routine") {
      t->startRoutine([]() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("boom");
      }());
    } else if (s == "delayed call") {
      t->invoke("Boom", 0.f, [] { throw std::runtime_error("boom"); });
    } else if (s == "destroy") {
      t->hooks["destroy"] = boom;
      e.destroy(thrower);
    } else {
      t->hooks[s] = boom;
    }
    // After the throw, in the same frame: the destroys and the switch at its end.
    Ref<GameObject> doomed(e.create("Doomed"));
    e.destroy(doomed.get());
    e.loadScene("Two");
    e.time.fixedAccumulator = e.time.fixedDeltaTime;  // one physics step in the frame
    const size_t errors = e.platform.log.count(LogEntry::Error);
    frames(1);
    EXPECT_EQ(e.platform.log.count(LogEntry::Error), errors + 1);
    EXPECT_TRUE(e.platform.log.contains("'Thrower'")) << "names the object";
    EXPECT_TRUE(e.platform.log.contains("boom"));
    EXPECT_FALSE(doomed.alive());
    EXPECT_EQ(e.activeSceneName(), "Two");
  }
  EXPECT_TRUE(e.platform.log.contains("threw in update"));
  EXPECT_TRUE(e.platform.log.contains("threw in lateUpdate"));
  EXPECT_TRUE(e.platform.log.contains("threw in onDestroy"));
}

TEST_F(CoreFaults, ARoutineOrADelayedCallMayQuitTheGame) {
  // Quitting tears everything down from inside the call: the engine lets go of the running call's
  // host before it goes, and carries the frame to its end.
  h()->invoke("Quit", 0.f, [this] { e.shutdown(); });
  frames(1);
  EXPECT_TRUE(e.roots(Realm::Scene).empty());
  load("One");
  h()->startRoutine([](Engine* en) -> Routine {
    co_await nextFrame();
    en->shutdown();
    co_await nextFrame();
  }(&e));
  frames(2);
  EXPECT_TRUE(e.roots(Realm::Scene).empty());
  EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(CoreFaults, RoutinesDueTogetherResumeInStartOrder) {
  // Every kind of wait, all due in the same frame: they resume in the order they were started,
  // whichever queue or list holds them.
  std::vector<std::string> order;
  auto note = [&order](std::string name, WaitAwaiter w) -> Routine {
    co_await std::move(w);
    order.push_back(name);
  };
  frames(1);
  h()->startRoutine(note("gameA", seconds(0.01)));
  h()->startRoutine(note("next", nextFrame()));
  h()->startRoutine(note("real", realSeconds(0.01)));
  h()->startRoutine(note("until", until([] { return true; })));
  h()->startRoutine(note("gameB", seconds(0.005)));
  h()->startRoutine(note("later", seconds(1)));
  frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"gameA", "next", "real", "until", "gameB"}));
}

}  // namespace
}  // namespace rl::coretest
