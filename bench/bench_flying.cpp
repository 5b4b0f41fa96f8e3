// The GamePlayFly scene as the player meets it, on the default content:
//  - one frame while the first flying level is flown on full power (engine, game and kits: the
//    flight controller, the follow camera, the countdown, the outer bound): budget 15 us on one
//    core and no heap allocation in a steady frame;
//  - loading the scene: the first load with its parse from the menu, and cached loads (a restart,
//    and from the menu into a level): budget 20 ms.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "alloc_counter.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "game/flying/flying_mode_manager.h"
#include "game/flying/levels_handling.h"
#include "scene_bench.h"

namespace {

using namespace rl;

using bench::countObjects;
using bench::library;

// The first flying level started on the first plane; the plane is on its way to the first ring.
struct Flight {
  Engine e;
  GameObject* plane = nullptr;
  game::LevelsHandling* course = nullptr;
  glm::vec3 start{0};
  glm::quat startRot{1, 0, 0, 0};

  bool setUp(std::string* err) {
    library().install(e);
    e.store().setInt("SelectedFlyingLevel", 0);
    e.store().setInt("FlyingModeCar", 0);
    if (!e.loadSceneNow("GamePlayFly", err)) return false;
    e.frame();
    game::FlyingModeManager* m = game::FlyingModeManager::inst.get();
    if (!m) {
      *err = "GamePlayFly has no FlyingModeManager";
      return false;
    }
    m->starLevel();
    plane = m->Car.get();
    if (!plane) {
      *err = "the level started without a plane";
      return false;
    }
    course = e.findObjectOfType<game::LevelsHandling>();
    if (!course) {
      *err = "the level has no course";
      return false;
    }
    start = plane->position();
    startRot = plane->rotation();
    return true;
  }

  // Back to the spawn point with the clock full: the stretch before the first ring, flown again.
  void rewind() {
    course->CountDown = 180;
    plane->setPose(start, startRot);
    if (auto* rb = plane->get<Rigidbody>()) rb->velocity = glm::vec3(0);
  }
};

constexpr int kStretch = 240;  // frames (4 s) of flight from the spawn point, short of the first ring

void BM_FlyingFrame(benchmark::State& state) {
  auto flight = std::make_unique<Flight>();
  std::string err;
  if (!flight->setUp(&err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  Engine& e = flight->e;
  e.frames(kStretch);  // the lists reach their steady sizes, a few countdown ticks have run
  flight->rewind();
  e.frames(5);
  size_t allocs = 0, frames = 0;
  int n = 0;
  for (auto _ : state) {
    const size_t before = g_allocs.load(std::memory_order_relaxed);
    e.frame();
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++frames;
    if (++n == kStretch) {
      state.PauseTiming();
      flight->rewind();
      n = 0;
      state.ResumeTiming();
    }
  }
  if (e.time.timeScale != 1) state.SkipWithError("the level ended (time scale changed)");
  state.counters["allocs_per_frame"] = double(allocs) / double(std::max<size_t>(frames, 1));
}
BENCHMARK(BM_FlyingFrame)->Unit(benchmark::kMicrosecond);

// The first load, with its parse: the content just opened and installed, the menu showing, then
// GamePlayFly, the menu unloaded inside the timing.
void BM_FlyingFirstLoad(benchmark::State& state) {
  bench::measureFirstLoad(state, "GamePlayFly",
                          [](Engine& e, const content::ContentLibrary&, std::string& err) {
                            return e.loadSceneNow("MainMenu", &err);
                          });
}
BENCHMARK(BM_FlyingFirstLoad)->Unit(benchmark::kMillisecond);

// Cached loads, the scene left unloaded inside the timing. Arg 0: a restart after a few seconds of
// flight; arg 1: from the menu into a level.
void BM_FlyingCachedLoad(benchmark::State& state) {
  const bool fromMenu = state.range(0) == 1;
  Engine e;
  library().install(e);
  std::string err;
  if (!e.loadSceneNow("GamePlayFly", &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (fromMenu) {
      if (!e.loadSceneNow("MainMenu", &err)) {
        state.SkipWithError(err.c_str());
        break;
      }
      e.frames(10);
    } else {
      e.frame();
      if (auto* m = game::FlyingModeManager::inst.get()) m->starLevel();
      e.frames(180);
    }
    state.ResumeTiming();
    if (!e.loadSceneNow("GamePlayFly", &err)) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
  state.counters["objects"] = double(countObjects(e));
}
BENCHMARK(BM_FlyingCachedLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
