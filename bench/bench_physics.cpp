// The physics step: moving bodies among static colliders (10, 100 and 1,000 bodies among 1,000
// colliders; 100 bodies among 4,000 and 16,000), so the cost shows how it grows with the bodies and
// with the level. The bodies are crates sliding and tumbling over a floor of tiles, put back where they
// started every 200 steps (outside the timing) so none leaves the floor.
//
// BM_RampProbe: the ground vehicle of the content (240 kg, four sprung wheels) rolling at 17.5 m/s up
// a wedge rising 1.2 m over 4 m, as the generators lay ramps: the counters are its take-off speed
// upward (m/s), its pitch as it leaves (degrees, nose up), the peak height of its origin above where it
// rode (m) and the time until a wheel touches again (s). The time is that of the whole 3 s ride.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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

struct Probe {
  float up = 0, pitch = 0, peak = 0, air = 0;
};

Probe rampRide() {
  rl::Engine e;
  rl::GameObject* ground = e.create("Ground");
  ground->setPosition({0, -1, 0});
  ground->add<rl::BoxCollider>()->size = {12, 2, 400};
  const float rise = 1.2f, run = 4, thick = 0.6f, angle = std::atan2(rise, run), z0 = 20;
  rl::GameObject* wedge = e.create("Wedge");
  wedge->setPosition({0, rise / 2 - std::cos(angle) * thick / 2, z0 + run / 2 + std::sin(angle) * thick / 2});
  wedge->setEulerAngles({-glm::degrees(angle), 0, 0});
  wedge->add<rl::BoxCollider>()->size = {8, thick, std::hypot(rise, run)};
  rl::GameObject* v = e.create("Vehicle");
  v->setPosition({0, 0.75f, 0});
  auto* rb = v->add<rl::Rigidbody>();
  rb->mass = 240;
  rb->angularDrag = 0.5f;
  auto* box = v->add<rl::BoxCollider>();
  box->center = {0, 0.15f, 0};
  box->size = {1.4f, 0.8f, 2.2f};
  std::vector<rl::WheelCollider*> wheels;
  for (glm::vec3 at : {glm::vec3(-0.7f, -0.3f, 0.8f), glm::vec3(0.7f, -0.3f, 0.8f),
                       glm::vec3(-0.7f, -0.3f, -0.8f), glm::vec3(0.7f, -0.3f, -0.8f)}) {
    rl::GameObject* w = e.create("Wheel", v);
    w->localPosition = at;
    auto* wc = w->add<rl::WheelCollider>();
    wc->radius = 0.35f;
    wc->suspensionDistance = 0.2f;
    wheels.push_back(wc);
  }
  rl::PhysicsWorld& world = e.module<rl::PhysicsWorld>();
  for (int i = 0; i < 50; ++i) world.fixedStep(0.02f);  // settle
  const float restY = v->position().y;
  rb->velocity = {0, 0, 17.5f};
  Probe p;
  bool left = false, landed = false;
  for (int i = 0; i < 150 && !landed; ++i) {
    world.fixedStep(0.02f);
    const bool touching =
        rb->grounded() || std::any_of(wheels.begin(), wheels.end(), [](auto* w) { return w->isGrounded(); });
    if (!left && !touching && v->position().z > z0) {
      left = true;
      p.up = rb->velocity.y;
      p.pitch = glm::degrees(std::asin(std::clamp(v->forward().y, -1.f, 1.f)));
    }
    if (left) {
      p.peak = std::max(p.peak, v->position().y - restY);
      if (touching)
        landed = true;
      else
        p.air += 0.02f;
    }
  }
  return p;
}

void BM_RampProbe(benchmark::State& state) {
  Probe p;
  for (auto _ : state) p = rampRide();
  state.counters["takeoff_up_ms"] = p.up;
  state.counters["takeoff_pitch_deg"] = p.pitch;
  state.counters["peak_m"] = p.peak;
  state.counters["air_s"] = p.air;
}
BENCHMARK(BM_RampProbe)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
