// The page's stream, per frame of play: building the frame the pages are sent (the HUD, the UI, the
// world's drawn objects and their poses, the sounds) and encoding what changed for one page since
// its last frame, in a career ride ("GamePlay") and on a highway with 200 cars ("HighWaySunny").
// Counters: delta_bytes, what one frame sends a page that has the one before; whole_bytes, what a
// page's first frame (or GET /state) holds; nodes, the drawn objects.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/game_view.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/web_snapshot.h"
#include "scene_bench.h"

namespace {

using namespace rl;
using Clock = std::chrono::steady_clock;

void measure(benchmark::State& state, app::Session& s) {
  app::StatusBoard board;
  app::LoopFigures figures;
  figures.fps = 60;
  figures.viewers = 1;
  figures.running = true;
  app::SnapshotBuilder builder;
  app::StreamCursor page;
  std::shared_ptr<const app::WebFrame> f = builder.build(s, board, figures);
  const size_t whole = app::wholeFrame(*f).size();
  app::encodeFrame(*f, page);
  size_t bytes = 0, frames = 0;
  for (auto _ : state) {
    s.frame();  // the game's own frame is not the stream's cost
    const auto t0 = Clock::now();
    f = builder.build(s, board, figures);
    const std::string delta = app::encodeFrame(*f, page);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    bytes += delta.size();
    ++frames;
    benchmark::DoNotOptimize(delta.data());
  }
  state.counters["delta_bytes"] = frames ? double(bytes) / double(frames) : 0;
  state.counters["whole_bytes"] = double(whole);
  state.counters["nodes"] = double(f->nodes.size());
}

void BM_SnapshotGamePlay(benchmark::State& state) {
  app::Session s(bench::library(), app::SessionOptions{});
  app::Scenario sc(s);
  for (const char* line :
       {"pref set @_selectedLevelNo int 1", "pref set @_unlockedLevelNo int 1", "pref set @selectedGun int 0",
        "load GamePlay", "until clickable HUD/MissionBox/MissionOK within 10",
        "press HUD/MissionBox/MissionOK", "drive 12", "key up down"})
    sc.executeLine(line);
  measure(state, s);
}
// Ten seconds of riding a frame at a time: longer, and the level would be over.
BENCHMARK(BM_SnapshotGamePlay)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_SnapshotHighWaySunny(benchmark::State& state) {
  app::Session s(bench::library(), app::SessionOptions{});
  app::Scenario sc(s);
  // 200 cars on the road from the start: the traffic's pool is made on its first frame.
  for (const char* line : {"load HighWaySunny", "set HighwayTraffic.carCount 200",
                           "set HighwayTraffic.startCars 200", "frames 240", "key up down", "frames 60"})
    sc.executeLine(line);
  measure(state, s);
}
BENCHMARK(BM_SnapshotHighWaySunny)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
