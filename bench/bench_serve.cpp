// The browser front end:
//  - building the snapshot of a GamePlay frame (the visible UI, the world around the rider, the HUD,
//    as the JSON text a page receives): budget 200 us;
//  - with --load SECONDS: ten pages on loopback for that long, each reading the event stream and
//    posting input, while the first career level is ridden. It fails (exit 1) when an input is
//    not taken, a page gets no frame for three seconds, or the game runs below 57 frames a second
//    over the whole time.
//  - with --crowd: 200 pages open event streams (past the server's cap they are turned away with
//    503) and 70 clients connect and send their request a byte at a time, while 200 GET /state and
//    200 POST /input are timed one after another. It fails when a stream past the cap is not told
//    503, or a request takes 100 ms or more.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

// ---- the crowd -----------------------------------------------------------------------------------

int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  timeval tv{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error("cannot connect to the server");
  }
  return fd;
}

int crowd() {
  constexpr int kStreams = 200, kSlow = 70, kRequests = 200;
  std::ostringstream log;
  app::ServeOptions opt;
  opt.port = 0;
  app::GameServer server(library(), opt, log);
  server.start(ProgressStore::inMemory());
  const int port = server.port();
  const std::string host = "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";

  // The streams: each sends its request and reads what comes, all on one polling thread.
  std::vector<int> streams;
  int admitted = 0, turnedAway = 0, other = 0;
  for (int i = 0; i < kStreams; ++i) {
    const int fd = connectTo(port);
    const std::string req = "GET /events HTTP/1.1\r\n" + host + "\r\n";
    if (::send(fd, req.data(), req.size(), MSG_NOSIGNAL) != ssize_t(req.size())) ++other;
    char buf[16] = {};
    const ssize_t n = ::recv(fd, buf, 12, MSG_WAITALL);
    const std::string status = n == 12 ? std::string(buf + 9, 3) : "";
    if (status == "200") {
      ++admitted;
      streams.push_back(fd);
    } else {
      status == "503" ? ++turnedAway : ++other;
      ::close(fd);
    }
  }
  std::atomic<bool> stop{false};
  std::atomic<long> streamBytes{0};
  std::thread reader([&] {
    std::vector<pollfd> fds;
    for (int fd : streams) fds.push_back({fd, POLLIN, 0});
    char buf[65536];
    while (!stop) {
      if (::poll(fds.data(), fds.size(), 50) <= 0) continue;
      for (pollfd& p : fds)
        if (p.revents & POLLIN) {
          const ssize_t n = ::recv(p.fd, buf, sizeof buf, MSG_DONTWAIT);
          if (n > 0) streamBytes += n;
        }
    }
  });
  // The slow clients: a byte of a request every 100 ms.
  std::vector<int> slow;
  for (int i = 0; i < kSlow; ++i) slow.push_back(connectTo(port));
  std::thread dribble([&] {
    const std::string req = "GET /state HTTP/1.1\r\n" + host + "X-Slow: " + std::string(200, 'z');
    for (size_t at = 0; at < req.size() && !stop; ++at) {
      for (int fd : slow) ::send(fd, &req[at], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });

  std::vector<double> stateMs, inputMs;
  int failed = 0;
  httplib::Client c("127.0.0.1", port);
  c.set_read_timeout(5);
  for (int i = 0; i < kRequests; ++i) {
    auto t0 = Clock::now();
    auto r = c.Get("/state");
    stateMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (!r || r->status != 200) ++failed;
    t0 = Clock::now();
    r = c.Post("/input", R"({"action":"key","key":"space","down":)" + std::string(i % 2 ? "false}" : "true}"),
               "application/json");
    inputMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (!r || r->status != 200) ++failed;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop = true;
  reader.join();
  dribble.join();
  for (int fd : streams) ::close(fd);
  for (int fd : slow) ::close(fd);
  server.stop();

  auto figures = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::ostringstream o;
    o << "median " << v[v.size() / 2] << " ms, 99th " << v[v.size() * 99 / 100] << " ms, slowest " << v.back()
      << " ms";
    return o.str();
  };
  const double slowest = std::max(*std::max_element(stateMs.begin(), stateMs.end()),
                                  *std::max_element(inputMs.begin(), inputMs.end()));
  std::cout << "serve crowd: " << kStreams << " streams asked (" << admitted << " admitted, " << turnedAway
            << " told 503, " << other << " otherwise), " << kSlow << " slow clients, " << streamBytes / 1024
            << " KB streamed\n"
            << "  GET /state:   " << figures(stateMs) << "\n"
            << "  POST /input:  " << figures(inputMs) << "\n";
  if (failed || other || turnedAway != kStreams - admitted || turnedAway == 0 || slowest >= 100) {
    std::cout << "serve crowd failed: " << failed << " requests not answered 200, slowest " << slowest
              << " ms\n"
              << log.str();
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--crowd") == 0) {
    try {
      return crowd();
    } catch (const std::exception& e) {
      std::cout << "serve crowd: " << e.what() << "\n";
      return 1;
    }
  }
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
