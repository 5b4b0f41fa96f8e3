// The tweening library's frame step with 500 tweens running at once (moves, rotations, spins and
// scales, looping so that none ends), each on its own object under a panel. Target: under 25
// microseconds a frame with no heap allocation. Also the whole engine frame around it.
#include <benchmark/benchmark.h>

#include <string>

#include "alloc_counter.h"
#include "engine/engine.h"
#include "kits/tween/tween.h"

namespace {

using rl::kits::EaseType;
using rl::kits::LoopType;
using rl::kits::TweenArgs;
using rl::kits::Tweens;

void startTweens(rl::Engine& e, int count) {
  rl::GameObject* canvas = e.create("Canvas");
  for (int i = 0; i < count; ++i) {
    rl::GameObject* g = e.create("Widget" + std::to_string(i), canvas);
    TweenArgs a;
    a.set("time", 0.5f + 0.01f * float(i % 50))
        .set("ignoretimescale", i % 2 == 0)
        .set("islocal", i % 3 == 0)
        .set("easetype", i % 2 ? EaseType::EaseInOutBack : EaseType::Linear)
        .set("looptype", i % 4 == 0 ? LoopType::Loop : LoopType::PingPong);
    switch (i % 4) {
      case 0:
        Tweens::moveTo(g, a.set("position", glm::vec3(100, float(i), 0)));
        break;
      case 1:
        Tweens::rotateTo(g, a.set("rotation", glm::vec3(0, 0, 90)));
        break;
      case 2:
        Tweens::rotateBy(g, a.set("rotation", glm::vec3(0, 360, 0)).set("looptype", LoopType::Loop));
        break;
      default:
        Tweens::scaleTo(g, a.set("x", 1.5f));
        break;
    }
  }
}

void BM_TweenStep(benchmark::State& state) {
  const int count = int(state.range(0));
  rl::Engine e;
  startTweens(e, count);
  e.frames(2);  // every tween has begun
  Tweens& tw = Tweens::current();
  if (tw.count() != size_t(count)) {
    state.SkipWithError("tweens did not start");
    return;
  }
  e.time.deltaTime = e.time.unscaledDeltaTime = 1.f / 60.f;
  const size_t before = g_allocs.load();
  for (auto _ : state) tw.frameStart();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(g_allocs.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["tweens"] = double(tw.count());
}
BENCHMARK(BM_TweenStep)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_TweenFrame(benchmark::State& state) {
  const int count = int(state.range(0));
  rl::Engine e;
  startTweens(e, count);
  e.frames(2);
  const size_t before = g_allocs.load();
  for (auto _ : state) e.frame();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(g_allocs.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["tweens"] = double(Tweens::current().count());
}
BENCHMARK(BM_TweenFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
