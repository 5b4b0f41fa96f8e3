#pragma once
// What the scene benchmarks share: the default content opened once (and the game connected to the
// kits, as a session does), object counts, and the first-load measurement.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "content/content.h"
#include "engine/engine.h"
#include "game/install.h"

namespace rl::bench {

inline const std::string kContent = RIDGELINE_SOURCE_CONTENT_DIR;

inline const content::ContentLibrary& library() {
  static const auto lib = [] {
    game::install();
    return content::ContentLibrary::open(kContent);
  }();
  return *lib;
}

inline size_t countObjects(const Engine& e) {
  size_t n = 0;
  e.forEachObject([&](GameObject*) { return ++n > 0; }, true);
  return n;
}

// Runs frames until done() holds, for at most `seconds` of real time.
template <class F>
bool runUntil(Engine& e, double seconds, F done) {
  for (int i = 0; i < int(seconds / e.time.frameDuration); ++i) {
    if (done()) return true;
    e.frame();
  }
  return done();
}

// A scene's first load, with its parse, as a player meets it: a fresh engine, the content just
// opened and installed and `prepare(engine, library, err)` run (the scene the player comes from
// loaded, the stored choices set), all outside the timing; then the scene, the one before it unloaded
// inside the timing. Reports the objects loaded and open_install_ms, what came before the timing.
template <class Prepare>
void measureFirstLoad(benchmark::State& state, const char* scene, Prepare prepare) {
  size_t objects = 0;
  double setupMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const auto t0 = std::chrono::steady_clock::now();
    auto e = std::make_unique<Engine>();
    auto lib = content::ContentLibrary::open(kContent);
    lib->install(*e);
    setupMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::string err;
    if (!prepare(*e, *lib, err)) {
      state.SkipWithError(err.c_str());
      break;
    }
    state.ResumeTiming();
    if (!e->loadSceneNow(scene, &err)) {
      state.SkipWithError(err.c_str());
      break;
    }
    state.PauseTiming();
    objects = countObjects(*e);
    e.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(objects);
  state.counters["open_install_ms"] = benchmark::Counter(setupMs, benchmark::Counter::kAvgIterations);
}

}  // namespace rl::bench
