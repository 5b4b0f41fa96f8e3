// Loading the MainMenu scene of the default content. Budget: a cached load under 20 ms, the previous
// scene unloaded inside the timing. Skips with a message while the content has no MainMenu.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "content/content.h"
#include "engine/engine.h"
#include "scene_bench.h"

namespace {

using namespace rl;

using bench::countObjects;
using bench::library;

bool inBuild(const std::string& scene) {
  const auto& b = library().buildList();
  return std::find(b.begin(), b.end(), scene) != b.end();
}

// The first load, with its parse: the content just opened and installed, the launch scene showing
// (when it is not the menu itself), then MainMenu, the launch scene unloaded inside the timing.
// open_install_ms is what came before, outside the timing.
void BM_MainMenuFirstLoad(benchmark::State& state) {
  if (!inBuild("MainMenu")) {
    state.SkipWithError("the content has no MainMenu scene yet");
    return;
  }
  bench::measureFirstLoad(state, "MainMenu",
                          [](Engine& e, const content::ContentLibrary& lib, std::string& err) {
                            const std::string& launch = lib.buildList().front();
                            return launch == "MainMenu" || e.loadSceneNow(launch, &err);
                          });
}
BENCHMARK(BM_MainMenuFirstLoad)->Unit(benchmark::kMillisecond);

// Back to the menu: MainMenu loaded again over itself (arg 0), or over GamePlay after a second of
// play (arg 1, the way home from a level); the scene left is unloaded inside the timing.
void BM_MainMenuCachedLoad(benchmark::State& state) {
  const bool fromGamePlay = state.range(0) != 0;
  if (!inBuild("MainMenu") || (fromGamePlay && !inBuild("GamePlay"))) {
    state.SkipWithError("the content has no MainMenu (or GamePlay) scene yet");
    return;
  }
  Engine e;
  library().install(e);
  std::string err;
  if (!e.loadSceneNow("MainMenu", &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (auto _ : state) {
    if (fromGamePlay) {
      state.PauseTiming();
      if (!e.loadSceneNow("GamePlay", &err)) {
        state.SkipWithError(err.c_str());
        break;
      }
      e.frames(60);
      state.ResumeTiming();
    }
    if (!e.loadSceneNow("MainMenu", &err)) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
  state.counters["objects"] = double(countObjects(e));
}
BENCHMARK(BM_MainMenuCachedLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
