// Loading the MainMenu scene of the default content. Budget: a cached load under 20 ms, the previous
// scene unloaded inside the timing. Skips with a message while the content has no MainMenu.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "content/content.h"
#include "engine/engine.h"

namespace {

using namespace rl;

const std::string kContent = RIDGELINE_SOURCE_CONTENT_DIR;

const content::ContentLibrary& library() {
  static const auto lib = content::ContentLibrary::open(kContent);
  return *lib;
}

bool inBuild(const std::string& scene) {
  const auto& b = library().buildList();
  return std::find(b.begin(), b.end(), scene) != b.end();
}

size_t countObjects(const Engine& e) {
  size_t n = 0;
  e.forEachObject([&](GameObject*) { return ++n > 0; }, true);
  return n;
}

// From nothing: opening the content folder, installing it, and the menu's first load with its parse.
void BM_MainMenuFirstLoad(benchmark::State& state) {
  if (!inBuild("MainMenu")) {
    state.SkipWithError("the content has no MainMenu scene yet");
    return;
  }
  size_t objects = 0;
  for (auto _ : state) {
    auto e = std::make_unique<Engine>();
    auto lib = content::ContentLibrary::open(kContent);
    lib->install(*e);
    std::string err;
    if (!e->loadSceneNow("MainMenu", &err)) {
      state.SkipWithError(err.c_str());
      break;
    }
    state.PauseTiming();
    objects = countObjects(*e);
    e.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(objects);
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
