// The physics step: moving bodies among static colliders (10, 100 and 1,000 bodies among 1,000
// colliders; 100 bodies among 4,000 and 16,000), so the cost shows how it grows with the bodies and
// with the level. The bodies are crates sliding and tumbling over a floor of tiles, put back where they
// started every 200 steps (outside the timing) so none leaves the floor.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

namespace {

struct Scene {
  rl::Engine e;
  std::vector<rl::Rigidbody*> bodies;
  std::vector<glm::vec3> starts;
  int cols = 1;

  Scene(int statics, int moving) {
    rl::GameObject* level = e.create("Level");
    while (cols * cols < statics) ++cols;
    for (int i = 0; i < statics; ++i) {
      rl::GameObject* tile = e.create("Tile" + std::to_string(i), level);
      // Tiles of uneven height, so crates bump from one to the next.
      tile->localPosition = {float(i % cols) * 2.f, float(i % 7) * 0.02f, float(i / cols) * 2.f};
      tile->add<rl::BoxCollider>()->size = {2.f, 0.2f, 2.f};
    }
    // Crates spread over the middle of the floor, well inside its edge.
    int side = 1;
    while (side * side < moving) ++side;
    const float span = float(cols) * 2.f * 0.6f;
    const float origin = float(cols) * 2.f * 0.2f;
    for (int i = 0; i < moving; ++i) {
      rl::GameObject* g = e.create("Crate" + std::to_string(i));
      const glm::vec3 at{origin + span * float(i % side) / float(side), 1.f + float(i % 3) * 0.6f,
                         origin + span * float(i / side) / float(side)};
      g->setPosition(at);
      g->add<rl::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
      auto* rb = g->add<rl::Rigidbody>();
      rb->mass = 10;
      bodies.push_back(rb);
      starts.push_back(at);
    }
    reset();
    world().fixedStep(0.02f);
  }
  rl::PhysicsWorld& world() { return e.module<rl::PhysicsWorld>(); }
  void reset() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->gameObject()->setPose(starts[i], glm::quat(1, 0, 0, 0));
      const float a = float(i) * 2.39996f;  // the golden angle: every crate its own heading
      bodies[i]->velocity = {3.f * std::cos(a), 0.f, 3.f * std::sin(a)};
      bodies[i]->angularVelocity = glm::vec3(0);
    }
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Scene s(int(state.range(1)), int(state.range(0)));
  int n = 0;
  for (auto _ : state) {
    s.world().fixedStep(0.02f);
    if (++n == 200) {
      state.PauseTiming();
      s.reset();
      n = 0;
      state.ResumeTiming();
    }
  }
  state.counters["bodies"] = double(state.range(0));
  state.counters["colliders"] = double(state.range(1));
}
BENCHMARK(BM_PhysicsStep)
    ->Args({10, 1000})
    ->Args({100, 1000})
    ->Args({1000, 1000})
    ->Args({100, 4000})
    ->Args({100, 16000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
