// The multiplayer race of the GamePlay scene on the default content, with the kit's largest field (the
// player and seven computer racers) and the player's gas held:
//  - one race frame (engine, game and kits): budget 20 us on one core and no heap allocation in a
//    steady frame; the race is given laps enough not to end while it is measured;
//  - a whole one-lap race from the green light to the results: budget 1,000 simulated seconds a wall
//    second.
#include <benchmark/benchmark.h>

#include <chrono>

#include "alloc_counter.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "kits/racing/race_controller.h"
#include "kits/racing/race_hooks.h"
#include "scene_bench.h"

namespace {

using namespace rl;

using bench::library;

struct Race {
  Engine e;
  kits::RaceController* race = nullptr;

  bool setUp(int laps, std::string* err) {
    library().install(e);
    // After the game's own handler (connected first): the field filled to the grid and, for the
    // frame benchmark, a longer race.
    const Connection fullField = kits::RaceEvents::created().connect([laps](kits::RaceController& r) {
      r.racers = kits::RaceController::kMaxRacers;
      r.laps = laps;
    });
    e.store().setInt("LevelMode", 1);
    e.store().setInt("MM", 2);
    const bool loaded = e.loadSceneNow("GamePlay", err);
    if (!loaded) return false;
    race = e.findObjectOfType<kits::RaceController>();
    if (!race || race->racerCount() != kits::RaceController::kMaxRacers) {
      *err = "GamePlay has no race controller with a full field";
      return false;
    }
    e.module<Input>().setKey("up", true);
    for (int i = 0; i < 600 && !race->started(); ++i) e.frame();
    if (!race->started()) {
      *err = "the race never started";
      return false;
    }
    return true;
  }
};

void BM_RaceFrame(benchmark::State& state) {
  auto r = std::make_unique<Race>();
  std::string err;
  if (!r->setUp(1000, &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  r->e.frames(120);  // off the grid: the field at speed, the working lists at their steady sizes
  size_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const size_t before = g_allocs.load(std::memory_order_relaxed);
    r->e.frame();
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  if (r->race->playerFinished()) state.SkipWithError("the race ended while it was measured");
  state.counters["allocs_per_frame"] = double(allocs) / double(std::max<size_t>(frames, 1));
  state.counters["racers"] = r->race->racerCount();
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

void BM_RaceWhole(benchmark::State& state) {
  double simulated = 0, wall = 0;
  size_t allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto r = std::make_unique<Race>();
    std::string err;
    if (!r->setUp(1, &err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    rl::GameObject* results = r->race->resultsPanel.get();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    int frames = 0;
    const size_t before = g_allocs.load(std::memory_order_relaxed);
    while (!(results && results->activeInHierarchy()) && frames < 60 * 600) {
      r->e.frame();
      ++frames;
    }
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += frames * double(r->e.time.frameDuration);
    state.PauseTiming();
    if (!(results && results->activeInHierarchy())) state.SkipWithError("the race never reached its results");
    r.reset();
    state.ResumeTiming();
  }
  state.counters["race_seconds"] = simulated / double(std::max<int64_t>(state.iterations(), 1));
  // The finish, the end of the race and the results allocate; the frames between them do not.
  state.counters["allocs_per_race"] = double(allocs) / double(std::max<int64_t>(state.iterations(), 1));
  state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_RaceWhole)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
