// Costs that must grow with the scene, not with its square, at 250, 1,000, 4,000 and 16,000:
// a physics step of one body among that many static colliders, hiding a level of that many
// colliders, and destroying that many objects (each hosting a waiting routine and a delayed call) in
// one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"

namespace {

// Hosts one routine that waits far beyond the run.
class Sleeper : public rl::Component {
 public:
  rl::Routine sleep() { co_await rl::seconds(1e9); }
};

const bool registered = [] {
  rl::Reflect<Sleeper, rl::Component>("BenchSleeper");
  return true;
}();

// n ground tiles 2 m apart in a square, children of one level root.
rl::GameObject* buildLevel(rl::Engine& e, int n) {
  rl::GameObject* level = e.create("Level");
  int cols = 1;
  while (cols * cols < n) ++cols;
  for (int i = 0; i < n; ++i) {
    rl::GameObject* tile = e.create("Tile" + std::to_string(i), level);
    tile->localPosition = {float(i % cols) * 2.f, 0.f, float(i / cols) * 2.f};
    tile->add<rl::BoxCollider>()->size = {2.f, 0.2f, 2.f};
  }
  return level;
}

void BM_PhysicsStepAmongStatic(benchmark::State& state) {
  rl::Engine e;
  rl::PhysicsWorld& world = e.module<rl::PhysicsWorld>();
  buildLevel(e, int(state.range(0)));
  rl::GameObject* bike = e.create("Body");
  bike->localPosition = {1.f, 1.f, 1.f};
  bike->add<rl::Rigidbody>();
  bike->add<rl::BoxCollider>()->size = {1.f, 0.5f, 2.f};
  world.fixedStep(0.02f);
  for (auto _ : state) world.fixedStep(0.02f);
  state.counters["colliders"] = double(state.range(0));
}
BENCHMARK(BM_PhysicsStepAmongStatic)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMillisecond);

void BM_HideLevel(benchmark::State& state) {
  rl::Engine e;
  rl::PhysicsWorld& world = e.module<rl::PhysicsWorld>();
  rl::GameObject* level = buildLevel(e, int(state.range(0)));
  world.fixedStep(0.02f);
  for (auto _ : state) {
    level->setActive(false);
    state.PauseTiming();
    level->setActive(true);
    world.fixedStep(0.02f);
    state.ResumeTiming();
  }
  state.counters["colliders"] = double(state.range(0));
}
BENCHMARK(BM_HideLevel)->Arg(250)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_DestroyInOneFrame(benchmark::State& state) {
  const int n = int(state.range(0));
  rl::Engine e;
  std::vector<rl::GameObject*> objects;
  for (auto _ : state) {
    state.PauseTiming();
    objects.clear();
    for (int i = 0; i < n; ++i) {
      rl::GameObject* g = e.create("Doomed" + std::to_string(i));
      Sleeper* s = g->add<Sleeper>();
      s->startRoutine(s->sleep());
      s->invoke("Nap", 1e6f, [] {});
      objects.push_back(g);
    }
    e.frame();
    state.ResumeTiming();
    for (rl::GameObject* g : objects) e.destroy(g);
    e.frame();
  }
  if (e.routineCount() != 0) state.SkipWithError("routines outlived their hosts");
  state.counters["objects"] = double(n);
}
BENCHMARK(BM_DestroyInOneFrame)->Arg(250)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
