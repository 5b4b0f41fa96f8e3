// One steady frame of the engine core: 1,000 objects with an every-frame behaviour and 1,000 routines
// waiting. Reports heap allocations per frame (the target is none) next to the time per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/engine.h"
#include "engine/reflect.h"

#include "alloc_counter.h"


namespace {

// Moves its object a little every frame and keeps one routine asleep.
class Drifter : public rl::Component {
 public:
  float speed = 1;
  void start() override { startRoutine(sleep()); }
  void update() override { gameObject()->localPosition.x += speed * engine().time.deltaTime; }
  rl::Routine sleep() { co_await rl::seconds(1e9); }
};

const bool registered = [] {
  rl::Reflect<Drifter, rl::Component>("BenchDrifter").field("speed", &Drifter::speed);
  return true;
}();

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
