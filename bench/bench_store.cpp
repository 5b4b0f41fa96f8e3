#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/store.h"

namespace {

// A progress table of the size the game keeps: a few hundred level, vehicle and settings keys.
void fillTypical(rl::ProgressStore& s) {
  for (int n = 0; n < 300; ++n) s.setInt("LevelStars" + std::to_string(n), n % 4);
  s.setInt("TotalCoins", 12345);
  s.setString("VehicleOwned3", "true");
}

void BM_GetIntExistingKey(benchmark::State& state) {
  auto store = rl::ProgressStore::inMemory();
  fillTypical(*store);
  std::string_view key = "TotalCoins";
  for (auto _ : state) {
    benchmark::DoNotOptimize(key);
    benchmark::DoNotOptimize(store->getInt(key));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntExistingKey);

struct TempSave {
  std::filesystem::path dir;
  TempSave() {
    char tmpl[] = "/tmp/rl-bench-store-XXXXXX";
    dir = ::mkdtemp(tmpl);
  }
  ~TempSave() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// A frame that changed 100 keys, on a file save in /tmp. Checkpoints run every 600 frames outside the
// timing, as scene loads would; max_us is the slowest single commit seen.
void BM_Commit100ChangedKeys(benchmark::State& state) {
  TempSave tmp;
  auto store = rl::ProgressStore::openFile((tmp.dir / "save.db").string());
  fillTypical(*store);
  store->commit();
  std::vector<std::string> keys;
  for (int n = 0; n < 100; ++n) keys.push_back("LevelStars" + std::to_string(n * 3));
  int frame = 0;
  double slowest = 0;
  for (auto _ : state) {
    ++frame;
    for (const auto& k : keys) store->setInt(k, frame);
    auto t0 = std::chrono::steady_clock::now();
    store->commit();
    slowest = std::max(
        slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    if (frame % 600 == 0) {
      state.PauseTiming();
      store->maintenance();
      state.ResumeTiming();
    }
  }
  state.counters["max_us"] = slowest;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Commit100ChangedKeys)->Unit(benchmark::kMicrosecond);

// One scene that never loads another: frames of 10 writes each on a file save, with only the
// background checkpoint keeping the log in check. Reports the slowest frame commit, the largest the
// write-ahead log grew and how many frames' writes went with a later frame's commit. Back to back
// (1,000,000 frames, as a script runs them) and paced (2,000 frames 5 ms apart, faster than a game).
void longScene(benchmark::State& state, int frames, std::chrono::microseconds pace) {
  for (auto _ : state) {
    TempSave tmp;
    const std::filesystem::path file = tmp.dir / "save.db";
    auto store = rl::ProgressStore::openFile(file.string());
    fillTypical(*store);
    store->commit();
    std::vector<std::string> keys;
    for (int n = 0; n < 10; ++n) keys.push_back("LevelStars" + std::to_string(n * 7));
    double slowest = 0, total = 0;
    uintmax_t largestLog = 0;
    const std::string wal = file.string() + "-wal";
    for (int frame = 1; frame <= frames; ++frame) {
      for (const auto& k : keys) store->setInt(k, frame);
      if (pace.count() > 0) std::this_thread::sleep_for(pace);
      auto t0 = std::chrono::steady_clock::now();
      store->commit();
      const double us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      slowest = std::max(slowest, us);
      total += us;
      if (frame % 64 == 0) {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(wal, ec);
        if (!ec) largestLog = std::max(largestLog, size);
      }
    }
    state.counters["frames"] = frames;
    state.counters["max_commit_us"] = slowest;
    state.counters["mean_commit_us"] = total / frames;
    state.counters["max_log_MB"] = double(largestLog) / (1024.0 * 1024.0);
    // Frames whose writes went with a later frame's commit while a checkpoint held the log.
    state.counters["deferred"] = double(store->deferredCommits());
  }
}
void BM_LongSceneWrites(benchmark::State& state) {
  longScene(state, 1000000, std::chrono::microseconds(0));
}
BENCHMARK(BM_LongSceneWrites)->Iterations(1)->Unit(benchmark::kSecond);

void BM_PacedSceneWrites(benchmark::State& state) {
  longScene(state, 2000, std::chrono::microseconds(5000));
}
BENCHMARK(BM_PacedSceneWrites)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
