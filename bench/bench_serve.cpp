// The browser front end:
//  - building the snapshot of a GamePlay frame (the visible UI, the world around the rider, the HUD,
//    as the JSON text a page receives): budget 200 us;
//  - with --load SECONDS: ten pages on loopback for that long, each reading the event stream and
//    posting input, while the first career level is ridden. It fails (exit 1) when an input is
//    not taken, a page gets no frame for three seconds, or the game runs below 57 frames a second
//    over the whole time.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/content_api.h"
#include "app/game_view.h"
#include "app/scenario.h"
#include "app/serve.h"
#include "app/session.h"
#include "app/web_snapshot.h"
#include "scene_bench.h"

namespace {

using namespace rl;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

using bench::library;

// The first career level after the countdown, the gas held for a few seconds.
void rideFirstLevel(app::Session& s) {
  app::Scenario sc(s);
  for (const char* line :
       {"pref set @_selectedLevelNo int 1", "pref set @_unlockedLevelNo int 1", "pref set @selectedGun int 0",
        "load GamePlay", "until clickable HUD/MissionBox/MissionOK within 10",
        "press HUD/MissionBox/MissionOK", "drive 12"})
    sc.executeLine(line);
}

void BM_GameplaySnapshot(benchmark::State& state) {
  app::Session s(library(), app::SessionOptions{});
  rideFirstLevel(s);
  app::StatusBoard board;
  app::LoopFigures figures;
  figures.fps = 60;
  figures.viewers = 1;
  figures.running = true;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string snap = app::buildSnapshot(s, board, figures);
    bytes = snap.size();
    benchmark::DoNotOptimize(snap.data());
  }
  state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_GameplaySnapshot)->Unit(benchmark::kMicrosecond);

// ---- the load ------------------------------------------------------------------------------------

constexpr int kPages = 10;

json getState(httplib::Client& c) {
  auto r = c.Get("/state");
  if (!r || r->status != 200) throw std::runtime_error("GET /state failed");
  return json::parse(r->body);
}

void post(httplib::Client& c, const json& body) {
  auto r = c.Post("/input", body.dump(), "application/json");
  if (!r || r->status != 200)
    throw std::runtime_error("POST /input " + body.dump() + ": " + (r ? r->body : std::string("no answer")));
}

// Polls until the state holds, for at most `seconds`.
void waitFor(httplib::Client& c, double seconds, const std::function<bool(const json&)>& done,
             const char* what) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done(getState(c))) {
    if (Clock::now() > until) throw std::runtime_error(std::string("waited in vain for ") + what);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool clickable(const json& s, const std::string& path) {
  for (const json& i : s["ui"])
    if (i["path"] == path) return i.value("clickable", false);
  return false;
}

int load(double seconds) {
  std::ostringstream log;
  app::ServeOptions opt;
  opt.port = 0;
  app::GameServer server(library(), opt, log);
  server.start(ProgressStore::inMemory());
  const int port = server.port();

  std::atomic<bool> stop{false};
  std::atomic<long> events[kPages] = {};
  std::atomic<long> inputs{0};
  std::atomic<int> failures{0};
  std::string firstFailure;
  std::mutex failMutex;
  auto fail = [&](const std::string& why) {
    std::lock_guard lock(failMutex);
    if (failures++ == 0) firstFailure = why;
  };

  // The pages' event streams: connected first, so that the game runs.
  std::vector<std::thread> streams;
  for (int p = 0; p < kPages; ++p) {
    streams.emplace_back([&, p] {
      httplib::Client c("127.0.0.1", port);
      c.set_read_timeout(5);
      std::string buffer;
      auto r = c.Get("/events", [&](const char* data, size_t len) {
        buffer.append(data, len);
        for (size_t end; (end = buffer.find("\n\n")) != std::string::npos; buffer.erase(0, end + 2))
          if (buffer.compare(0, 6, "data: ") == 0) ++events[p];
        return !stop;
      });
      if (!stop) fail("page " + std::to_string(p) + ": the event stream ended");
    });
  }

  httplib::Client driver("127.0.0.1", port);
  driver.set_read_timeout(10);
  int status = 0;
  std::vector<std::thread> players;
  std::thread monitor;
  try {
    waitFor(
        driver, 5, [](const json& s) { return s["viewers"] == kPages; }, "ten pages");
    const uint64_t startFrame = getState(driver)["frame"];
    const auto start = Clock::now();
    // Every page posts input as a player would, a key every 50 ms, from the consent dialog to the
    // ride; each answer must say the game took it.
    for (int p = 0; p < kPages; ++p) {
      players.emplace_back([&, p] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(10);
        bool down = false;
        while (!stop) {
          down = !down;
          try {
            post(c, {{"action", "key"}, {"key", p % 2 ? "left shift" : "space"}, {"down", down}});
            ++inputs;
          } catch (const std::exception& e) {
            fail(e.what());
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
      });
    }
    // Each second: the game's frame rate; and frames for every page within every three seconds (a
    // stream that stops is caught, a busy machine's hiccup is not taken for one).
    std::atomic<double> lowest{1e9};
    monitor = std::thread([&] {
      httplib::Client c("127.0.0.1", port);
      c.set_read_timeout(10);
      constexpr int kWindow = 3;
      long lastEvents[kPages] = {};
      for (int second = 1; !stop; ++second) {
        std::this_thread::sleep_until(start + std::chrono::seconds(second));
        if (stop) break;
        try {
          const double fps = getState(c)["fps"].get<double>();
          if (second > 1 && fps < lowest) lowest = fps;
        } catch (const std::exception& e) {
          fail(e.what());
        }
        if (second % kWindow) continue;
        for (int p = 0; p < kPages; ++p) {
          if (events[p] == lastEvents[p])
            fail("page " + std::to_string(p) + " got no frame for " + std::to_string(kWindow) + " seconds");
          lastEvents[p] = events[p];
        }
      }
    });

    // The first page plays: the consent, the menu to the first career level, the gas held.
    post(driver, {{"action", "press"}, {"target", "ConsentCanvas/Consent/ConsentDialog/Yes"}});
    waitFor(
        driver, 10,
        [](const json& s) { return s["scene"] == "MainMenu" && clickable(s, "MenuCanvas/MainPanel/Play"); },
        "the menu");
    for (const char* b : {"MenuCanvas/MainPanel/Play", "MenuCanvas/ModeSelection/Career",
                          "MenuCanvas/CareerList/Levels/Career1", "MenuCanvas/CareerList/SelectLevel",
                          "MenuCanvas/Garage/Select"}) {
      waitFor(
          driver, 10, [&](const json& s) { return clickable(s, b); }, b);
      post(driver, {{"action", "press"}, {"target", b}});
    }
    waitFor(
        driver, 20, [](const json& s) { return clickable(s, "HUD/MissionBox/MissionOK"); },
        "the mission box");
    post(driver, {{"action", "press"}, {"target", "HUD/MissionBox/MissionOK"}});
    waitFor(
        driver, 15,
        [](const json& s) {
          return clickable(s, "HUD/PauseButton") && s["ui"].dump().find("\"Gas\"") != std::string::npos;
        },
        "the controls");
    post(driver, {{"action", "hold"}, {"target", "VehicleCanvas/Controls/Gas"}});

    std::this_thread::sleep_until(
        std::max(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)),
                 Clock::now() + std::chrono::seconds(2)));
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const json last = getState(driver);
    const uint64_t frames = last["frame"].get<uint64_t>() - startFrame;
    stop = true;
    for (auto& t : players) t.join();
    monitor.join();
    const double rate = double(frames) / elapsed;
    long totalEvents = 0;
    for (auto& e : events) totalEvents += e;
    std::cout << "serve load: " << kPages << " pages for " << elapsed << " s: " << frames << " frames ("
              << rate << " a second, the lowest second " << lowest << "), " << inputs << " inputs taken, "
              << totalEvents << " events received, " << failures << " failures; ended in " << last["scene"]
              << " at " << last["hud"]["status"] << "\n";
    if (rate < 57) fail("the game ran at " + std::to_string(rate) + " frames a second");
  } catch (const std::exception& e) {
    fail(e.what());
  }
  stop = true;
  for (auto& t : players)
    if (t.joinable()) t.join();
  if (monitor.joinable()) monitor.join();
  stop = true;
  server.stop();
  for (auto& t : streams) t.join();
  if (failures) {
    std::cout << "serve load failed: " << firstFailure << "\n" << log.str();
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
    try {
      return load(std::stod(argv[2]));
    } catch (const std::exception& e) {
      std::cout << "serve load: " << e.what() << "\n";
      return 1;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
