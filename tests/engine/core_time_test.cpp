// Engine core over time: routines, delayed calls, scene switches and a determinism run.
#include <gtest/gtest.h>

#include <cstring>

#include "core_support.h"

namespace rl::coretest {
namespace {

using CoreInvoke = CoreTest;
using CoreScene = CoreTest;

// Records the frame in which the wait ended.
Routine resumeAfter(WaitAwaiter w, int64_t* frame) {
  // The awaiter is a by-value parameter, so it lives in the routine's frame for as long as the
  // wait lasts.
  co_await std::move(w);
  *frame = int64_t(engine().time.frameCount);
}

// Counts before it waits, so n is 1 as soon as the routine starts and 1 + k after k frames. It has
// no end of its own: the host's teardown or a stop must end it, and n must outlive it.
Routine tick(int* n) {
  for (;;) {
    ++*n;
    co_await nextFrame();
  }
}

// The flag is set ahead of the first wait, so it shows whether the body began at all, even if the
// routine was stopped right after.
Routine markNow(bool* ran) {
  *ran = true;
  co_await nextFrame();
}

// A scene with one active object "Host" carrying probe "h".
class RoutineScene : public CoreTest {
 protected:
  RoutineScene() {
    // The builder refreshes host, which is valid only while this scene is loaded.
    scenes["One"] = [this](CoreTest& t) { host = t.stage(node("Host", {"h"})); };
    scenes["Two"] = [](CoreTest& t) { t.stage(node("Other")); };
    load("One");
    takeJournal();
  }
  Probe* h() { return probe(host, "h"); }
  GameObject* host = nullptr;
};
using CoreRoutineWait = RoutineScene;
using CoreRoutine = RoutineScene;

enum class W { Game, Real, Next };
struct WaitCase {
  const char* name;
  W kind;
  double amount;
  // Run in order while one wait is pending, so a case can change the pace of game time halfway
  // through the wait.
  std::vector<std::pair<float, int>> phases;  // time scale, frames
  int64_t resumesAt;                          // frame number; -1 never
};

TEST_F(CoreRoutineWait, ResumesOnTheFrameTheWaitIsOver) {
  // Frames last 1/60 s of real time.
  const WaitCase cases[] = {
      {"game 1 s at scale 1", W::Game, 1.0, {{1.f, 100}}, 60},
      {"game 0.5 s at scale 1", W::Game, 0.5, {{1.f, 100}}, 30},
      {"game 2 s at scale 0.5 takes 4 s", W::Game, 2.0, {{0.5f, 300}}, 240},
      {"game seconds never pass at scale 0", W::Game, 1.0, {{0.f, 600}}, -1},
      {"game seconds pause at scale 0", W::Game, 1.0, {{1.f, 30}, {0.f, 100}, {0.5f, 100}}, 190},
      {"real 1 s at scale 0", W::Real, 1.0, {{0.f, 100}}, 60},
      {"real 1 s at scale 0.5", W::Real, 1.0, {{0.5f, 100}}, 60},
      {"next frame at scale 0", W::Next, 0, {{0.f, 5}}, 1},
  };
  // The pausing case in numbers: 30 frames at scale 1 pass 0.5 s, 100 frames at scale 0 pass
  // nothing, and at scale 0.5 the other 0.5 s takes 60 frames, so it resumes at 30 + 100 + 60 =
  // 190. Real-time waits ignore the scale and take 60 frames for a second.
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.name);
    e.time.timeScale = 1;
    // The frame count runs on from case to case, so results are measured from here.
    const uint64_t base = e.time.frameCount;
    int64_t at = -1;
    WaitAwaiter w = c.kind == W::Game   ? seconds(c.amount)
                    : c.kind == W::Real ? realSeconds(c.amount)
                                        : nextFrame();
    h()->startRoutine(resumeAfter(std::move(w), &at));
    for (auto [scale, n] : c.phases) {
      e.time.timeScale = scale;
      frames(n);
    }
    // The -1 of a wait that did not end is passed through unshifted; subtracting base from it
    // would hide it in an ordinary-looking number.
    EXPECT_EQ(at < 0 ? -1 : at - int64_t(base), c.resumesAt);
    // A case that does not resume leaves its routine waiting with a pointer to this pass's at, so
    // it must be stopped before at goes out of scope.
    h()->stopAllRoutines();
  }
}

TEST_F(CoreRoutine, StartedFromAnUpdateWaitsFromThatFrame) {
  int64_t at = -1;
  frames(10);
  // The routine begins during frame 11, and 0.5 s is 30 frames, so it resumes in frame 41. The
  // frame that starts the wait does not count towards it.
  h()->hooks["update"] = [&](Probe& p) { p.startRoutine(resumeAfter(seconds(0.5), &at)); };
  frames(1);
  EXPECT_EQ(at, -1);
  frames(40);
  EXPECT_EQ(at, 11 + 30);
}

TEST_F(CoreRoutine, UntilAndNextFrame) {
  bool open = false;
  int polls = 0;
  int64_t at = -1;
  // Starting the routine does not poll the condition: four frames give four polls, and the fifth
  // finds it open and resumes the routine in that same frame.
  h()->startRoutine(resumeAfter(until([&] {
                                  ++polls;
                                  return open;
                                }),
                                &at));
  frames(4);
  EXPECT_EQ(at, -1);
  EXPECT_EQ(polls, 4) << "polled once a frame";
  open = true;
  frames(1);
  EXPECT_EQ(at, 5);

  int n = 0;
  h()->startRoutine(tick(&n));
  EXPECT_EQ(n, 1) << "runs at once up to its first wait";
  frames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(CoreRoutine, StopsWithTheObjectButNotWithTheComponent) {
  int n = 0;
  h()->startRoutine(tick(&n));
  frames(2);
  EXPECT_EQ(n, 3);
  // The counts follow from tick: 1 at the start, 3 after two frames and 5 after two more with the
  // component disabled. Deactivating the object, in contrast, removes the routine at once, without
  // waiting for a frame.
  h()->setEnabled(false);
  frames(2);
  EXPECT_EQ(n, 5) << "a disabled host keeps its routines";
  host->setActive(false);
  EXPECT_EQ(e.routineCount(), 0u);
  frames(2);
  host->setActive(true);
  frames(2);
  EXPECT_EQ(n, 5) << "stopped for good, not paused";

  // Through a parent.
  GameObject* child = e.create("Child", host);
  int m = 0;
  // m stays 1: the routine ran up to its first wait, then the parent's deactivation stopped it
  // before a frame came. The host had to be active again by this point, or the start would have
  // been refused.
  child->add<Probe>()->startRoutine(tick(&m));
  host->setActive(false);
  host->setActive(true);
  frames(2);
  EXPECT_EQ(m, 1);
}

TEST_F(CoreRoutine, StopByNameOrAll) {
  int a = 0, b = 0, anon = 0;
  h()->startRoutine("a", tick(&a));
  h()->startRoutine("b", tick(&b));
  h()->startRoutine(tick(&anon));
  // Started by operation name, which works only for an operation that returns a routine. "Ping"
  // exists but is an ordinary function, "Nothing" does not exist, and both give false.
  EXPECT_TRUE(h()->startRoutine("Countdown"));
  EXPECT_FALSE(h()->startRoutine("Ping")) << "not a routine";
  EXPECT_FALSE(h()->startRoutine("Nothing"));
  frames(1);
  h()->stopRoutine("a");
  h()->stopRoutine("Countdown");
  // "a" was stopped after one frame and stays at 1 + 1 = 2. "b" and the unnamed routine ran
  // through all three frames and reach 1 + 3 = 4.
  frames(2);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(h()->ticks, 2);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(anon, 4);
  // The routine started without a name is reached here by stopping all of them.
  h()->stopAllRoutines();
  frames(2);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(anon, 4);
  EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(CoreRoutine, StartingOnAnInactiveObjectWarnsAndDoesNothing) {
  host->setActive(false);
  bool ran = false;
  const size_t warnings = e.platform.log.count(LogEntry::Warning);
  h()->startRoutine(markNow(&ran));
  EXPECT_FALSE(ran);
  EXPECT_EQ(e.platform.log.count(LogEntry::Warning), warnings + 1);
  EXPECT_TRUE(e.platform.log.contains("Host"));
  EXPECT_EQ(e.routineCount(), 0u);

  // Nor on a template, nor on an object in its teardown.
  auto tpl = node("Tpl", {"t"});
  GameObject* t = e.addTemplate(std::move(tpl));
  probe(t, "t")->startRoutine(markNow(&ran));
  EXPECT_FALSE(ran);
  // The object must be active again, since disabling and then destroying it is what makes both
  // hooks below run.
  host->setActive(true);
  for (const char* ev : {"disable", "destroy"})
    h()->hooks[ev] = [&ran](Probe& p) { p.startRoutine(markNow(&ran)); };
  e.destroy(host);
  frames(2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(e.routineCount(), 0u);
}

TEST_F(CoreRoutine, EndsWithItsHost) {
  int n = 0, m = 0;
  h()->startRoutine(tick(&n));
  GameObject* other = e.create("Other");
  other->add<Probe>()->startRoutine(tick(&m));
  e.destroy(h());
  e.destroy(other);
  frames(3);
  // One count at the start and one in the frame of the destroy, which is carried out at that
  // frame's end. It comes to the same whether the component goes alone or with its object.
  EXPECT_EQ(n, 2) << "ran in the frame of the destroy";
  EXPECT_EQ(m, 2);
  EXPECT_EQ(e.routineCount(), 0u);
}

// The routine holds its own share of the load, so the handle stays valid while it waits. The two
// out pointers must outlive the wait.
Routine awaitLoad(std::shared_ptr<AsyncLoad> op, std::string* scene, int64_t* frame) {
  co_await loaded(op);
  *scene = engine().activeSceneName();
  *frame = int64_t(engine().time.frameCount);
}

TEST_F(CoreRoutine, WaitsForAnAsynchronousLoad) {
  // The switch would otherwise tear down Host, and its routine with it, before the wait could end.
  e.dontDestroyOnLoad(host);
  std::string scene;
  int64_t at = -1;
  auto op = e.loadSceneAsync("Two");
  h()->startRoutine(awaitLoad(op, &scene, &at));
  // Frames 1 to 3 load, frame 4 switches at its end, after its routines have had their turn, and
  // so the routine goes on in frame 5.
  frames(3);
  EXPECT_EQ(at, -1);
  frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(at, -1) << "resumes in the frame after the switch";
  frames(1);
  EXPECT_EQ(scene, "Two");
  EXPECT_EQ(at, 5);
}

// --------------------------------------------------------------------------------- delayed calls

enum class HostState { Enabled, Disabled, Inactive };

TEST_F(CoreInvoke, RunInGameTimeWhateverTheHostState) {
  for (HostState state : {HostState::Enabled, HostState::Disabled, HostState::Inactive}) {
    for (bool byOp : {true, false}) {
      for (bool repeat : {false, true}) {
        SCOPED_TRACE(testing::Message() << "state " << int(state) << (byOp ? " by op" : " by function")
                                        << (repeat ? " repeating" : " once"));
        // A new engine for each of the twelve combinations starts frame numbers and game time from
        // zero, so one list of expected frames serves them all.
        Engine local;
        GameObject* g = local.create("G");
        Probe* p = g->add<Probe>();
        if (state == HostState::Disabled) p->setEnabled(false);
        if (state == HostState::Inactive) g->setActive(false);
        // A negative rate asks for a single call, which lets the function form below cover both
        // cases with one line.
        const float rate = repeat ? 0.25f : -1.f;
        if (byOp) {
          if (repeat)
            p->invokeRepeating("Ping", 0.5f, rate);
          else
            p->invoke("Ping", 0.5f);
        } else {
          p->invoke(
              "Ping", 0.5f, [p] { p->Ping(); }, rate);
        }
        EXPECT_TRUE(p->isInvoking("Ping"));
        // The repeating call is due at 0.5, 0.75, 1 and 1.25 s of game time. The first two fall in
        // frames 30 and 45. Frames 51 to 100 pass no game time, so the due times of frames 60 and
        // 75 move by 50, to 110 and 125.
        local.frames(50);
        local.time.timeScale = 0;
        local.frames(50);
        local.time.timeScale = 1;
        local.frames(30);
        const std::vector<uint64_t> want =
            repeat ? std::vector<uint64_t>{30, 45, 110, 125} : std::vector<uint64_t>{30};
        EXPECT_EQ(p->pingFrames, want);
        // A single call leaves the schedule once it has run, while a repeating one stays on it.
        EXPECT_EQ(p->isInvoking("Ping"), repeat);
      }
    }
  }
  // All engines share one journal, so what these probes wrote is dropped here.
  takeJournal();
}

// A probe that journals only its operations.
Probe* quietProbe(Engine& e, const char* object, const char* label) {
  Probe* p = e.create(object)->add<Probe>();
  p->label = label;
  // Set after add<Probe>() has already written awake and enable; takeJournal() clears those, and
  // the flag keeps out start and the later steps.
  p->logLifecycle = false;
  takeJournal();
  return p;
}

TEST_F(CoreInvoke, CancelAllOrByName) {
  Probe* p = quietProbe(e, "G", "p");
  p->invokeRepeating("Ping", 0.f, 0.1f);
  p->invokeRepeating("Pong", 0.f, 0.1f);
  // A second "Ping" beside the repeating one. Cancelling by name has to remove both, or this one
  // would show up in frame 3.
  p->invoke("Ping", 0.05f);
  frames(1);
  EXPECT_EQ(takeJournal(), "p:ping p:pong");
  p->cancelInvoke("Ping");
  EXPECT_FALSE(p->isInvoking("Ping"));
  EXPECT_TRUE(p->isInvoking("Pong"));
  // Thirteen frames reach about 0.217 s, so "Pong" comes at 0.1 and 0.2 s.
  frames(12);
  EXPECT_EQ(takeJournal(), "p:pong p:pong");
  p->cancelInvoke();
  EXPECT_FALSE(p->isInvoking("Pong"));
  frames(12);
  EXPECT_EQ(takeJournal(), "");
}

TEST_F(CoreInvoke, EndWithTheHost) {
  Probe* p = quietProbe(e, "G", "comp");
  p->invokeRepeating("Ping", 0.f, 0.25f);
  Probe* q = quietProbe(e, "G2", "obj");
  q->invoke(
      "Ping", 0.f, [q] { q->Ping(); }, 0.25f);
  frames(1);
  EXPECT_EQ(takeJournal(), "comp:ping obj:ping");
  // Frame 29 is at about 0.483 s, so only the call due at 0.25 s falls in this stretch. The one at
  // 0.5 s belongs to frame 30, the frame of the destroy, and still runs.
  frames(28);
  EXPECT_EQ(takeJournal(), "comp:ping obj:ping");
  e.destroy(p);
  e.destroy(q->gameObject());
  frames(1);
  EXPECT_EQ(takeJournal(), "comp:ping obj:ping") << "the destroy comes at the end of the frame";
  frames(30);
  EXPECT_EQ(takeJournal(), "");
}

TEST_F(CoreInvoke, RatesBelowAFrameCatchUpAndNoneRunAtScaleZero) {
  // Frames last 1/60 s; a call due at 0 and then every 4 ms is due five times in the first frame
  // (0 to 16 ms) and four in the second (20 to 32 ms).
  Probe* p = quietProbe(e, "G", "p");
  p->invokeRepeating("Ping", 0.f, 0.004f);
  frames(1);
  EXPECT_EQ(p->pings, 5);
  frames(1);
  EXPECT_EQ(p->pings, 9);
  e.time.timeScale = 0;
  Probe* once = quietProbe(e, "G2", "once");
  // A delay of nothing still needs game time to move: the call is held through the ten frames at
  // scale 0 and runs in the first one after.
  once->invoke("Ping", 0.f);
  frames(10);
  EXPECT_EQ(p->pings, 9) << "game time stands still";
  EXPECT_EQ(once->pings, 0);
  e.time.timeScale = 1;
  frames(1);
  // This frame covers 33.3 to 50 ms of game time, with calls due at 36, 40, 44 and 48 ms. The ten
  // standing frames left no backlog.
  EXPECT_EQ(p->pings, 9 + 4);
  EXPECT_EQ(once->pings, 1);
}

TEST_F(CoreInvoke, ACallMayScheduleAndCancelCalls) {
  GameObject* g = e.create("G");
  Probe* p = g->add<Probe>();
  int runs = 0;
  p->invoke(
      "Chain", 0.f,
      [&] {
        ++runs;
        for (int i = 0; i < 40; ++i) p->invoke("More", 0.f, [&] { ++runs; });  // grows the list mid-walk
        // The call cancels itself while it is running. At a rate of 10 ms it would otherwise be
        // due a second time within this same 16.7 ms frame, and runs would be 2.
        p->cancelInvoke("Chain");
      },
      0.01f);
  frames(1);
  EXPECT_EQ(runs, 1);
  frames(1);
  // The 40 zero-delay calls scheduled inside the first frame wait for the second: 1 + 40.
  EXPECT_EQ(runs, 41);
  EXPECT_FALSE(p->isInvoking("Chain"));
}

// ---------------------------------------------------------------------------------------- scenes

class SceneSwitch : public CoreTest {
 protected:
  SceneSwitch() {
    scenes["One"] = [](CoreTest& t) { t.stage(node("First", {"one"})); };
    scenes["Two"] = [](CoreTest& t) { t.stage(node("Second", {"two"})); };
    load("One");
    // One frame gets "one:start" over with, so the journals compared in the tests begin with
    // updates.
    frames(1);
    takeJournal();
  }
};
using CoreSceneSwitch = SceneSwitch;

TEST_F(CoreSceneSwitch, LoadSwitchesAtTheEndOfTheFrame) {
  GameObject* first = e.find("First");
  GameObject* keeper = e.create("Keeper");
  keeper->add<Probe>()->label = "keep";
  e.dontDestroyOnLoad(keeper);
  takeJournal();
  std::string seenDuringFrame;
  probe(first, "one")->hooks["update"] = [&](Probe&) {
    // ASSERT_TRUE returns from the function it stands in, so it compiles here only because the
    // lambda returns nothing. A failure leaves the hook, not the test.
    ASSERT_TRUE(e.loadScene("Two"));
    seenDuringFrame = e.activeSceneName();
  };
  const uint64_t loads = e.sceneLoads();
  frames(1);
  EXPECT_EQ(seenDuringFrame, "One");
  // The request is made in the middle of the updates, yet Keeper still gets its own before the old
  // scene goes. The new scene wakes in this frame, but its start waits for the next one.
  EXPECT_EQ(takeJournal(), "keep:start one:update keep:update one:disable one:destroy two:awake two:enable");
  EXPECT_EQ(e.activeSceneName(), "Two");
  EXPECT_EQ(e.activeSceneIndex(), 1);
  EXPECT_EQ(e.sceneLoads(), loads + 1);
  EXPECT_EQ(e.find("First"), nullptr);
  EXPECT_EQ(e.find("Keeper"), keeper) << "kept across the load";
  frames(1);
  EXPECT_EQ(takeJournal(), "two:start keep:update two:update");

  ASSERT_TRUE(e.loadScene(0));
  frames(1);
  EXPECT_EQ(e.activeSceneName(), "One");
  EXPECT_EQ(e.find("Keeper"), keeper);
}

TEST_F(CoreSceneSwitch, UnknownOrFailingScenesKeepTheCurrentOne) {
  struct Case {
    const char* what;
    std::function<void(Engine&)> request;
    const char* logged;
  };
  const Case cases[] = {
      {"unknown name", [](Engine& en) { EXPECT_FALSE(en.loadScene("Nowhere")); }, "Nowhere"},
      {"index out of the build", [](Engine& en) { EXPECT_FALSE(en.loadScene(7)); }, "7"},
      {"negative index", [](Engine& en) { EXPECT_FALSE(en.loadScene(-1)); }, "-1"},
      {"unknown async", [](Engine& en) { EXPECT_TRUE(en.loadSceneAsync("Nowhere")->failed); }, "Nowhere"},
      {"failing content", [](Engine& en) { EXPECT_TRUE(en.loadScene("Broken")); }, "broken on purpose"},
      {"failing async",
       [](Engine& en) {
         auto op = en.loadSceneAsync("Broken");
         en.frames(4);
         EXPECT_TRUE(op->failed);
         EXPECT_TRUE(op->isDone) << "it completes, failed, so nothing waits on it forever";
       },
       "broken on purpose"},
      {"content that throws",
       [this](Engine& en) {
         // Replaces the fixture's "Two" for the rest of the test, so this case has to stay last
         // among those that could load it.
         scenes["Two"] = [](CoreTest&) { throw std::runtime_error("unreadable file"); };
         EXPECT_TRUE(en.loadScene("Two"));
       },
       "Scene 'Two' failed to load: unreadable file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t errors = e.platform.log.count(LogEntry::Error);
    c.request(e);
    // An accepted request fails only when its content is built at the end of a frame, so frames
    // must run before the log is checked. Each case adds exactly one error, whether it was refused
    // at once or failed later.
    frames(2);
    EXPECT_EQ(e.platform.log.count(LogEntry::Error), errors + 1);
    EXPECT_TRUE(e.platform.log.contains(c.logged));
    EXPECT_EQ(e.activeSceneName(), "One");
    EXPECT_NE(e.find("First"), nullptr);
  }
  // Read once for all the cases: none of the failures had already torn down the current scene.
  EXPECT_EQ(takeJournal().find("one:destroy"), std::string::npos);
}

TEST_F(CoreSceneSwitch, LoadingAtOnceFromInsideAFrameWaitsForItsEnd) {
  probe(e.find("First"), "one")->hooks["update"] = [&](Probe& p) {
    // Reports success, but only the request has been taken. Switching here would destroy the probe
    // in the middle of its own update.
    EXPECT_TRUE(e.loadSceneNow("Two"));
    EXPECT_EQ(e.activeSceneName(), "One");
    p.Ping();  // the caller is still there
  };
  frames(1);
  EXPECT_EQ(e.activeSceneName(), "Two");
  EXPECT_EQ(takeJournal(), "one:update one:ping one:disable one:destroy two:awake two:enable");
}

TEST(CoreSceneBuilder, MissingBuilderIsReported) {
  Engine e;
  e.setBuildList({"Only"});
  // The name is in the build list, so the request is accepted; the lack of a builder comes out
  // when the frame carries it out. Called outside a frame, loadSceneNow fails directly and hands
  // the reason to err.
  EXPECT_TRUE(e.loadScene("Only"));
  e.frame();
  EXPECT_TRUE(e.platform.log.contains("Scene 'Only' failed to load: no scene builder is set"));
  std::string err;
  EXPECT_FALSE(e.loadSceneNow("Only", &err));
  EXPECT_EQ(err, "no scene builder is set");
  EXPECT_EQ(e.activeSceneName(), "");
}

TEST_F(CoreSceneSwitch, AsynchronousLoadProgressesOverFrames) {
  auto op = e.loadSceneAsync("Two");
  std::vector<float> progress;
  // The limit of 20 frames keeps a load that does not finish from hanging the test.
  while (!op->isDone && progress.size() < 20) {
    EXPECT_EQ(e.activeSceneName(), "One");
    frames(1);
    progress.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(e.activeSceneName(), "Two");
  ASSERT_GE(progress.size(), 3u) << "takes several frames";
  // The last entry is left out of the strict comparison and checked separately below. The size
  // check above also keeps the index size() - 2 in range.
  for (size_t i = 1; i + 1 < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_GE(progress[progress.size() - 2], 0.9f) << "reached 0.9 before completing";
  EXPECT_EQ(progress.back(), 1.f);

  // Held at 0.9 until activation is allowed.
  auto held = e.loadSceneAsync("One");
  // Set before a frame runs, so the load can't complete first. Ten frames are well past what the
  // load above needed; once allowed, it takes one more.
  held->allowSceneActivation = false;
  frames(10);
  EXPECT_FALSE(held->isDone);
  EXPECT_GE(held->progress, 0.9f);
  EXPECT_EQ(e.activeSceneName(), "Two");
  held->allowSceneActivation = true;
  frames(1);
  EXPECT_TRUE(held->isDone);
  EXPECT_EQ(e.activeSceneName(), "One");
}

// ----------------------------------------------------------------------------------- determinism

// Wanders with random speeds, turns on random delayed calls, splits and dies at random: a little
// of everything the frame does, all driven by the platform's one generator.
class Walker : public Component {
 public:
  float speed = 1;
  glm::vec3 vel{0};

  void start() override {
    Random& r = engine().platform.random;
    // A braced list is evaluated from left to right, so x gets the first draw and z the second.
    // The order of draws matters because all walkers share one generator.
    vel = {r.range(-1.f, 1.f), 0, r.range(-1.f, 1.f)};
    invokeRepeating("Turn", r.range(0.1f, 1.f), r.range(0.2f, 2.f));
    startRoutine(pulse());
  }
  void update() override {
    Random& r = engine().platform.random;
    gameObject()->translate(vel * speed * engine().time.deltaTime, true);
    Engine& e = engine();
    // The draw comes before the count check, so the generator advances even when the scene is
    // full. The limits of 60 here and 5 below keep the population from exploding or dying out.
    if (r.range(0, 120) == 0 && e.roots(Realm::Scene).size() < 60) {
      GameObject* copy =
          e.instantiate(*e.findTemplate("Walker"), gameObject()->position(), glm::quat(1, 0, 0, 0));
      copy->setName("Walker" + std::to_string(r.range(0, 1000)));
    }
    if (r.range(0, 300) == 0 && e.roots(Realm::Scene).size() > 5) e.destroy(gameObject());
  }
  // Grows by 0.1% a physics step up to 3, until pulse() draws a new speed. The result therefore
  // depends on how steps and routines interleave.
  void fixedUpdate() override { speed = std::min(3.f, speed * 1.001f); }
  void Turn() {
    Random& r = engine().platform.random;
    vel = {r.range(-1.f, 1.f), 0, r.range(-1.f, 1.f)};
  }
  Routine pulse() {
    for (;;) {
      co_await seconds(engine().platform.random.range(0.05f, 0.5f));
      speed = engine().platform.random.range(0.5f, 2.f);
    }
  }
};

const bool walkerRegistered = [] {
  // "Turn" must be registered as an operation because start() schedules it by name.
  Reflect<Walker, Component>("CoreWalker").field("speed", &Walker::speed).op("Turn", &Walker::Turn);
  return true;
}();

// Runs one seeded simulation and folds its state into a single hash. The engine is local, so two
// runs share no engine state, and peak receives the largest number of scene roots seen after a
// frame.
uint64_t runWalkers(uint64_t seed, int* peak) {
  Engine e;
  // Seeded before the scene is loaded, because the walkers take their first draws when they start.
  e.platform.random.seed(seed);
  e.setBuildList({"Field"});
  auto tpl = std::make_unique<GameObject>("Walker");
  tpl->add<Walker>();
  e.addTemplate(std::move(tpl));
  e.setSceneBuilder([](Engine& en, const std::string&, std::string*) {
    for (int i = 0; i < 10; ++i) {
      auto g = en.findTemplate("Walker")->cloneTree();
      std::string name = "W";
      name += std::to_string(i);
      g->setName(std::move(name));
      g->localPosition = {float(i), 0, 0};
      en.stageScene(std::move(g));
    }
    return true;
  });
  EXPECT_TRUE(e.loadSceneNow("Field"));
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    // Each byte is folded into the running value in turn, so the order of the objects counts as
    // well as their contents.
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  *peak = 0;
  for (int f = 0; f < 1500; ++f) {
    // Every 500 frames hold 50 at scale 0, 100 at half speed and 350 at full speed. Frame 620, for
    // example, is 120 into its cycle and runs at 0.5.
    e.time.timeScale = f % 500 < 50 ? 0.f : f % 500 < 150 ? 0.5f : 1.f;
    e.frame();
    *peak = std::max(*peak, int(e.roots(Realm::Scene).size()));
    // State is hashed every tenth frame, 150 times in all, while the peak above is taken every
    // frame.
    if (f % 10) continue;
    for (auto& g : e.roots(Realm::Scene)) {
      mix(g->name().data(), g->name().size());
      glm::vec3 p = g->position();
      mix(&p, sizeof p);
      // Used without a null check: every root in this scene must carry a Walker.
      float s = g->get<Walker>()->speed;
      mix(&s, sizeof s);
    }
  }
  mix(&e.time.gameTime, sizeof e.time.gameTime);
  return h;
}

TEST(CoreDeterminism, SameSeedSameRun) {
  int peakA = 0, peakB = 0, peakC = 0;
  const uint64_t a = runWalkers(7, &peakA);
  const uint64_t b = runWalkers(7, &peakB);
  const uint64_t c = runWalkers(8, &peakC);
  EXPECT_EQ(a, b);
  EXPECT_EQ(peakA, peakB);
  // Guards the equality above, which a hash blind to the walkers would also pass.
  EXPECT_NE(a, c) << "the hash sees the state";
  // The scene starts with ten walkers, so a higher peak proves that instantiate was part of the
  // run.
  EXPECT_GT(peakA, 10) << "walkers were created along the way";
}

}  // namespace
}  // namespace rl::coretest
