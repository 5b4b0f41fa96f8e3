// Steady frames of the engine core. BM_SteadyFrame: 1,000 objects with an every-frame behaviour and
// 1,000 routines waiting. BM_PeerFrame: the work of a probe run on an established engine, N
// objects counting threshold crossings every frame and M routines each looping on a wait of a
// random 1 to 3 game seconds, 300 frames of warm-up and 5,000 timed, reporting the hits and the
// fires beside the time so the work is visibly the same. BM_MixedFrame: the same behaviours, two
// classes taking turns in scene order, so no two neighbours share a run (the worst case for stepping
// a class's run in one loop). BM_IdleRoutines: routines waiting with none due. All report heap
// allocations per frame (the target is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "alloc_counter.h"
#include "engine/engine.h"
#include "engine/reflect.h"

namespace {

// Moves its object a little every frame and keeps one routine asleep.
class Drifter : public rl::Component {
 public:
  float speed = 1;
  void start() override { startRoutine(sleep()); }
  void update() override { gameObject()->localPosition.x += speed * engine().time.deltaTime; }
  rl::Routine sleep() { co_await rl::seconds(1e9); }
};

// The peer probe's per-frame behaviour.
class Stepper : public rl::Component {
 public:
  double threshold = 1, acc = 0;
  int hits = 0;
  void update() override {
    acc += engine().time.deltaTime;
    if (acc > threshold) {
      acc -= threshold;
      ++hits;
    }
  }
};

// The same step under another class.
class OtherStepper : public Stepper {
 public:
  void update() override { Stepper::update(); }
};

// Hosts the waiting routines; takes part in no frame phase itself.
class Clock : public rl::Component {
 public:
  int64_t fires = 0;
  std::mt19937 rng{12345};
  rl::Routine loop(double lo, double hi) {
    std::uniform_real_distribution<double> wait(lo, hi);
    for (;;) {
      co_await rl::seconds(wait(rng));
      ++fires;
    }
  }
};

const bool registered = [] {
  rl::Reflect<Drifter, rl::Component>("BenchDrifter").field("speed", &Drifter::speed);
  rl::Reflect<Stepper, rl::Component>("BenchStepper");
  rl::Reflect<OtherStepper, Stepper>("BenchOtherStepper");
  rl::Reflect<Clock, rl::Component>("BenchClock");
  return true;
}();

constexpr int kPeerWarmup = 300;
constexpr int kPeerFrames = 5000;

// N steppers and M routines on one clock; waits between lo and hi game seconds. With mixed, every
// other stepper is of the other class.
void peerFrame(benchmark::State& state, int n, int m, double lo, double hi, bool mixed = false) {
  rl::Engine e;
  std::vector<Stepper*> steppers;
  for (int i = 0; i < n; ++i) {
    rl::GameObject* g = e.create("Proc" + std::to_string(i));
    Stepper* s = mixed && i % 2 ? g->add<OtherStepper>() : g->add<Stepper>();
    s->threshold = 1.0 + double(i % 7);
    steppers.push_back(s);
  }
  Clock* clock = e.create("Clock")->add<Clock>();
  for (int i = 0; i < m; ++i) clock->startRoutine(clock->loop(lo, hi));
  e.frames(kPeerWarmup);
  const int64_t fires0 = clock->fires;
  const size_t before = g_allocs.load();
  for (auto _ : state) e.frame();
  const size_t allocs = g_allocs.load() - before;
  int64_t hits = 0;
  for (Stepper* s : steppers) hits += s->hits;
  state.counters["hits"] = double(hits);
  state.counters["fires"] = double(clock->fires - fires0);
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
}

void BM_PeerFrame(benchmark::State& state) {
  peerFrame(state, int(state.range(0)), int(state.range(1)), 1.0, 3.0);
}
BENCHMARK(BM_PeerFrame)
    ->ArgNames({"objects", "routines"})
    ->Args({1000, 0})
    ->Args({0, 1000})
    ->Args({1000, 1000})
    ->Args({10000, 0})
    ->Args({0, 10000})
    ->Args({10000, 10000})
    ->Iterations(kPeerFrames)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_MixedFrame(benchmark::State& state) {
  peerFrame(state, int(state.range(0)), 0, 1.0, 3.0, true);
}
BENCHMARK(BM_MixedFrame)
    ->ArgNames({"objects"})
    ->Arg(10000)
    ->Iterations(kPeerFrames)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// Routines that all wait far beyond the run: a frame should cost nothing for them.
void BM_IdleRoutines(benchmark::State& state) {
  peerFrame(state, 0, int(state.range(0)), 1e9, 2e9);
}
BENCHMARK(BM_IdleRoutines)
    ->ArgNames({"routines"})
    ->Arg(10000)
    ->Iterations(kPeerFrames)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_SteadyFrame(benchmark::State& state) {
  const int objects = int(state.range(0));
  rl::Engine e;
  e.setBuildList({"Bench"});
  e.setSceneBuilder([objects](rl::Engine& en, const std::string&, std::string*) {
    for (int i = 0; i < objects; ++i) {
      auto g = std::make_unique<rl::GameObject>("Drifter" + std::to_string(i));
      g->add<Drifter>()->speed = 1.f + float(i % 7);
      en.stageScene(std::move(g));
    }
    return true;
  });
  if (!e.loadSceneNow("Bench")) {
    state.SkipWithError("scene did not load");
    return;
  }
  e.frames(3);  // starts run and every list reaches its steady size
  if (e.routineCount() != size_t(objects)) {
    state.SkipWithError("routines did not start");
    return;
  }
  const size_t before = g_allocs.load();
  for (auto _ : state) e.frame();
  const size_t allocs = g_allocs.load() - before;
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
  state.counters["objects"] = double(objects);
}
BENCHMARK(BM_SteadyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
