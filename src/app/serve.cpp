#include "app/serve.h"

#include <fcntl.h>
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "app/content_api.h"
#include "app/errors.h"
#include "app/game_view.h"
#include "app/http_guard.h"
#include "app/http_workers.h"
#include "app/play.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/web_input.h"
#include "app/web_snapshot.h"

namespace rl::app {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// How long a request waits for the game to take its input before it is told the game is busy.
constexpr auto kInputWait = std::chrono::seconds(5);
// How often an idle event stream says it is still there, so that a page gone away is noticed.
constexpr auto kHeartbeat = std::chrono::seconds(1);
// Event streams at once: ten pages with room to spare. Past it a page is told to come back later
// (503) rather than take a thread that other requests need.
constexpr int kMostStreams = 64;
// Connections answered at once, each on a thread of its own (streams, slow clients and all); past it
// new ones wait. Idle threads kept for the next ones:
constexpr size_t kMostConnections = 512;
constexpr size_t kKeptThreads = 8;

const char* mimeOf(const fs::path& p) {
  static const std::map<std::string, const char*> types = {{".html", "text/html; charset=utf-8"},
                                                           {".css", "text/css; charset=utf-8"},
                                                           {".js", "text/javascript; charset=utf-8"},
                                                           {".svg", "image/svg+xml"},
                                                           {".png", "image/png"},
                                                           {".ico", "image/x-icon"},
                                                           {".json", "application/json"}};
  auto it = types.find(p.extension().string());
  return it == types.end() ? nullptr : it->second;
}

struct StaticFile {
  std::string body;
  const char* mime;
};

// Every file of the page, read once: the server answers from this table and from nothing else on
// disk, so no request can name a file outside it, and a folder is never listed.
std::map<std::string, StaticFile> readPage(const std::string& dir) {
  std::map<std::string, StaticFile> files;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(dir, ec);
  if (ec || !fs::is_directory(root, ec)) throw std::runtime_error("the page's folder " + dir + " is missing");
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Links could lead anywhere; only plain files that sit in the folder are served.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    const char* mime = mimeOf(it->path());
    if (!mime) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream body;
    body << in.rdbuf();
    files["/" + fs::relative(it->path(), root).generic_string()] = {body.str(), mime};
  }
  if (!files.count("/index.html"))
    throw std::runtime_error("the page's folder " + dir + " has no index.html");
  files["/"] = files["/index.html"];
  return files;
}

std::string errorJson(const std::string& why) {
  return nlohmann::json({{"error", why}}).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The desktop's opener, run without a shell: the address is one argument, whatever it holds. It
// runs beside the server (an opener may wait for the browser it starts); 0 when it could not start.
pid_t openInBrowser(const std::string& url) {
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  // The server holds Ctrl-C for itself; the browser must not inherit that.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, prog.c_str(), &quiet, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&quiet);
  return err == 0 ? pid : 0;
}

}  // namespace

std::string defaultWebDir(const std::string& contentDir) {
  return (fs::path(contentDir) / ".." / "web").lexically_normal().string();
}

struct GameServer::Impl {
  const content::ContentLibrary& lib;
  ServeOptions opt;
  std::ostream& log;
  httplib::Server http;
  std::map<std::string, StaticFile> page;
  int port = -1;
  std::thread listener, game;

  // Handed from the HTTP threads to the game thread.
  struct Reply {
    int status = 200;
    std::string body;
  };
  struct Job {
    std::vector<Token> words;
    std::promise<Reply> done;
    // Both under the lock: a request that gave up waiting marks its job abandoned unless the game
    // thread has already taken it, so an input refused as late is never applied after all.
    bool taken = false;
    bool abandoned = false;
  };
  std::mutex m;
  std::condition_variable wake;       // the game thread: input, a page, or stop
  std::condition_variable published;  // the event streams: a new snapshot, or closing
  std::deque<std::shared_ptr<Job>> jobs;
  int viewers = 0;
  bool stopping = false;
  bool closing = false;
  std::shared_ptr<const WebFrame> snapshot = std::make_shared<const WebFrame>();
  uint64_t snapshotSeq = 0;
  std::atomic<bool> quit{false};
  std::promise<std::string> started;  // the game thread's start-up: "" or what failed
  std::string saveFailure;            // what the last commit at the end failed with, if it did

  Impl(const content::ContentLibrary& l, ServeOptions o, std::ostream& lg)
      : lib(l), opt(std::move(o)), log(lg) {}

  // ---- the game thread: the only one that touches the engine -------------------------------------

  void runGame(std::unique_ptr<ProgressStore> store) {
    std::ostringstream quiet;
    SessionOptions so;
    so.out = opt.verbose ? &log : &quiet;
    so.verbose = opt.verbose;
    so.store = std::move(store);
    std::unique_ptr<Session> session;
    try {
      session = std::make_unique<Session>(lib, std::move(so));
      session->launch();
      // The first frame runs the scene's start-up, so the first page sees the screen it opens with.
      session->frame();
    } catch (const std::exception& e) {
      started.set_value(std::string("the game did not start: ") + e.what());
      return;
    }
    Scenario scenario(*session);
    StatusBoard board;
    SnapshotBuilder builder;
    LoopFigures figures;
    std::deque<Clock::time_point> recent;  // frame times in the last second
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(session->engine().time.frameDuration));
    auto fault = [&](const std::string& why) {
      figures.fault = why;
      log << "ridgeline serve: " << why << std::endl;
    };
    auto publish = [&](bool tellPages) {
      const Clock::time_point now = Clock::now();
      while (!recent.empty() && recent.front() <= now - std::chrono::seconds(1)) recent.pop_front();
      figures.fps = double(recent.size());
      std::shared_ptr<const WebFrame> snap;
      try {
        snap = builder.build(*session, board, figures);
      } catch (const std::exception& e) {
        // The pages keep the last state they had; the game goes on and is saved at the end.
        fault(e.what());
        return;
      }
      std::lock_guard lock(m);
      snapshot = std::move(snap);
      ++snapshotSeq;
      if (tellPages) published.notify_all();
    };
    publish(true);
    started.set_value("");

    Clock::time_point next = Clock::now();
    std::unique_lock lock(m);
    while (true) {
      if (viewers == 0)
        wake.wait(lock, [&] { return stopping || !jobs.empty() || viewers != figures.viewers; });
      else
        wake.wait_until(lock, next, [&] { return stopping || !jobs.empty() || viewers != figures.viewers; });
      if (stopping) break;
      std::deque<std::shared_ptr<Job>> todo;
      todo.swap(jobs);
      // A page come or gone changes what the state says even when no frame runs.
      bool changed = figures.viewers != viewers;
      const bool allGone = figures.viewers > 0 && viewers == 0;
      figures.viewers = viewers;
      figures.running = viewers > 0;
      lock.unlock();
      if (allGone) letGo(scenario);

      if (!todo.empty()) {
        std::vector<Reply> replies;
        for (auto& job : todo) {
          {
            std::lock_guard taking(m);
            job->taken = !job->abandoned;
          }
          replies.push_back(job->taken ? apply(scenario, job->words) : Reply{});
        }
        if (!figures.running) {
          // No frame comes to commit what the input wrote while no page watches.
          try {
            session->engine().store().commit();
          } catch (const std::exception& e) {
            fault(e.what());
          }
        }
        // GET /state after the answer shows what the input did. The pages see it with the next
        // frame, or at once while no frames run.
        publish(!figures.running);
        for (size_t i = 0; i < todo.size(); ++i) todo[i]->done.set_value(std::move(replies[i]));
      }
      const Clock::time_point now = Clock::now();
      if (figures.running && now >= next) {
        // After a pause, or a frame that took too long, pacing starts again from now instead of
        // running frames back to back to catch up.
        next = next + step < now - step ? now + step : next + step;
        try {
          session->frame();
        } catch (const std::exception& e) {
          fault(e.what());
        }
        recent.push_back(now);
        changed = true;
        if (session->engine().platform.quitRequested()) quit = true;
      } else if (!figures.running) {
        recent.clear();
        next = now;
      }
      if (changed) publish(true);
      lock.lock();
      if (quit) break;
    }
    for (auto& job : jobs) job->done.set_value({503, errorJson("the game has stopped")});
    jobs.clear();
    lock.unlock();
    try {
      session->shutdown();
    } catch (const std::exception& e) {
      saveFailure = e.what();
    }
  }

  // What the pages hold down (controls by target, keys by name), let go when the last page leaves:
  // a page closed with the gas held must not find the rider driving off when one comes back.
  std::set<std::string> heldTargets, heldKeys;

  Reply apply(Scenario& scenario, const std::vector<Token>& words) {
    try {
      scenario.execute(words);
      const std::string& action = words[0].text;
      if (action == "hold") heldTargets.insert(words[1].text);
      if (action == "release") heldTargets.erase(words[1].text);
      if (action == "key") {
        if (words[2].text == "down")
          heldKeys.insert(words[1].text);
        else
          heldKeys.erase(words[1].text);
      }
      return {200, nlohmann::json({{"ok", true}, {"frame", scenario.session().framesRun()}}).dump()};
    } catch (const ScriptError& e) {
      return {400, errorJson(e.what())};
    } catch (const std::exception& e) {
      // The request was sound; the game's content failed under it.
      return {500, errorJson(e.what())};
    }
  }

  // ---- the HTTP threads ------------------------------------------------------------------------

  void letGo(Scenario& scenario) {
    const std::set<std::string> targets = std::move(heldTargets), keys = std::move(heldKeys);
    heldTargets.clear();
    heldKeys.clear();
    // A control gone meanwhile has nothing to let go: its refusal is of no matter.
    for (const std::string& t : targets) apply(scenario, {{"release", false}, {t, false}});
    for (const std::string& k : keys) apply(scenario, {{"key", false}, {k, false}, {"up", false}});
  }

  Reply submit(std::vector<Token> words) {
    auto job = std::make_shared<Job>();
    job->words = std::move(words);
    std::future<Reply> reply = job->done.get_future();
    {
      std::lock_guard lock(m);
      if (stopping || quit) return {503, errorJson("the game has stopped")};
      jobs.push_back(job);
    }
    wake.notify_one();
    if (reply.wait_for(kInputWait) != std::future_status::ready) {
      std::lock_guard lock(m);
      if (!job->taken) {
        job->abandoned = true;
        return {503, errorJson("the game did not take the input in time")};
      }
      // Taken meanwhile: it runs or has run, and its answer is the one to give.
    }
    return reply.get();
  }

  std::shared_ptr<const WebFrame> latest(uint64_t* seq = nullptr) {
    std::lock_guard lock(m);
    if (seq) *seq = snapshotSeq;
    return snapshot;
  }

  // A page connected: frames run until its stream ends (the object goes with the last copy of the
  // stream's provider).
  struct Viewer {
    Impl& impl;
    uint64_t seen = 0;
    bool admitted = false;  // false past kMostStreams
    StreamCursor sent;      // what this page has: the next event is what differs
    explicit Viewer(Impl& i) : impl(i) {
      {
        std::lock_guard lock(impl.m);
        if (impl.viewers >= kMostStreams) return;
        ++impl.viewers;
        admitted = true;
      }
      impl.wake.notify_one();
    }
    ~Viewer() {
      if (!admitted) return;
      {
        std::lock_guard lock(impl.m);
        --impl.viewers;
      }
      impl.wake.notify_one();
    }
  };

  // One event: the newest snapshot when there is one the page has not had, else a heartbeat.
  bool streamOnce(Viewer& v, httplib::DataSink& sink) {
    std::shared_ptr<const WebFrame> snap;
    {
      std::unique_lock lock(m);
      published.wait_for(lock, kHeartbeat, [&] { return closing || snapshotSeq != v.seen; });
      if (closing) return false;
      if (snapshotSeq != v.seen) {
        v.seen = snapshotSeq;
        snap = snapshot;
      }
    }
    if (!sink.is_writable()) return false;
    if (!snap) return sink.write(": still here\n\n", 14);
    const std::string body = encodeFrame(*snap, v.sent);
    std::string event = "data: ";
    event.reserve(body.size() + 8);
    event += body;
    event += "\n\n";
    return sink.write(event.data(), event.size());
  }

  void routes() {
    http.new_task_queue = [] { return new net::ConnectionThreads(kMostConnections, kKeptThreads); };
    http.set_payload_max_length(net::kMostBody);
    // One request a connection: a request refused before its body was read would otherwise leave
    // the rest of the body to be read as the next request. Pages reach the server on loopback,
    // where a new connection costs next to nothing.
    http.set_keep_alive_max_count(1);
    http.set_keep_alive_timeout(2);
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      auto header = [&](const char* name) -> const std::string* {
        auto it = req.headers.find(name);
        return it == req.headers.end() ? nullptr : &it->second;
      };
      const net::RequestHead head{req.method,
                                  req.path,
                                  header("Host"),
                                  header("Origin"),
                                  header("Content-Type"),
                                  header("Content-Length"),
                                  header("Transfer-Encoding"),
                                  header("Content-Encoding")};
      const net::Verdict verdict = net::guard(head, opt.host, port);
      if (verdict) return httplib::Server::HandlerResponse::Unhandled;
      res.status = verdict.status;
      res.set_content(errorJson(verdict.why), "application/json");
      return httplib::Server::HandlerResponse::Handled;
    });

    http.Get("/state", [this](const httplib::Request&, httplib::Response& res) {
      res.set_header("Cache-Control", "no-store");
      res.set_content(wholeFrame(*latest()), "application/json");
    });
    http.Get("/events", [this](const httplib::Request&, httplib::Response& res) {
      auto viewer = std::make_shared<Viewer>(*this);
      res.set_header("Cache-Control", "no-store");
      if (!viewer->admitted) {
        res.status = 503;
        res.set_header("Retry-After", "5");
        res.set_content(errorJson("too many pages are watching (" + std::to_string(kMostStreams) +
                                  "); close one and try again"),
                        "application/json");
        return;
      }
      res.set_chunked_content_provider("text/event-stream", [this, viewer](size_t, httplib::DataSink& sink) {
        return streamOnce(*viewer, sink);
      });
    });
    // Read here, capped as it comes in: a chunked body says no length that the guard could check.
    http.Post("/input",
              [this](const httplib::Request&, httplib::Response& res, const httplib::ContentReader& read) {
                std::string body;
                bool tooLong = false;
                const bool whole = read([&](const char* data, size_t n) {
                  if (body.size() + n > net::kMostBody) {
                    tooLong = true;
                    return false;
                  }
                  body.append(data, n);
                  return true;
                });
                Reply r;
                if (tooLong) {
                  r = {413, errorJson("input is at most " + std::to_string(net::kMostBody / 1024) + " KB")};
                } else if (!whole) {
                  r = {400, errorJson("the input's body could not be read whole")};
                } else {
                  InputRequest in = parseInput(body);
                  r = in.error.empty() ? submit(std::move(in.words)) : Reply{400, errorJson(in.error)};
                }
                res.status = r.status;
                res.set_content(r.body, "application/json");
              });
    // The page's files, and nothing else.
    http.Get(R"(/[A-Za-z0-9_./-]*)", [this](const httplib::Request& req, httplib::Response& res) {
      auto it = page.find(req.path);
      if (it == page.end()) {
        res.status = 404;
        res.set_content("not found\n", "text/plain");
        return;
      }
      res.set_header("Cache-Control", "no-cache");
      res.set_content(it->second.body, it->second.mime);
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (res.body.empty()) res.set_content(std::to_string(res.status) + "\n", "text/plain");
    });
  }
};

GameServer::GameServer(const content::ContentLibrary& lib, ServeOptions opt, std::ostream& log)
    : impl_(std::make_unique<Impl>(lib, std::move(opt), log)) {}

GameServer::~GameServer() {
  stop();
}

void GameServer::start(std::unique_ptr<ProgressStore> store) {
  Impl& s = *impl_;
  s.page = readPage(s.opt.webDir.empty() ? defaultWebDir(s.lib.dir()) : s.opt.webDir);
  s.routes();
  if (s.opt.port == 0) {
    s.port = s.http.bind_to_any_port(s.opt.host);
  } else {
    s.port = s.http.bind_to_port(s.opt.host, s.opt.port) ? s.opt.port : -1;
  }
  if (s.port < 0)
    throw std::runtime_error("cannot listen on " + s.opt.host + ":" + std::to_string(s.opt.port) +
                             " (is the port in use, or the address not this machine's?)");
  std::future<std::string> up = s.started.get_future();
  s.game = std::thread([&s, st = std::move(store)]() mutable { s.runGame(std::move(st)); });
  if (std::string why = up.get(); !why.empty()) {
    s.game.join();
    s.http.stop();
    throw std::runtime_error(why);
  }
  s.listener = std::thread([&s] { s.http.listen_after_bind(); });
}

int GameServer::port() const {
  return impl_->port;
}

bool GameServer::gameQuit() const {
  return impl_->quit;
}

const std::string& GameServer::saveFailure() const {
  return impl_->saveFailure;
}

void GameServer::stop() {
  Impl& s = *impl_;
  {
    std::lock_guard lock(s.m);
    s.closing = true;
  }
  s.published.notify_all();
  if (s.listener.joinable()) {
    s.http.stop();
    s.listener.join();
  }
  {
    std::lock_guard lock(s.m);
    s.stopping = true;
  }
  s.wake.notify_all();
  if (s.game.joinable()) s.game.join();
}

int serve(const content::ContentLibrary& lib, const ServeOptions& opt, std::ostream& out) {
  PlayerSave save = openPlayerSave(opt.savePath, opt.fresh, out);
  if (save.status) return save.status;
  const std::string& path = save.path;
  std::unique_ptr<ProgressStore> store = std::move(save.store);
  // The signals that end the serving are taken by this thread alone, waiting for them below: the
  // threads started from here inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // A page gone mid-write must not end the game.
  signal(SIGPIPE, SIG_IGN);

  GameServer server(lib, opt, out);
  try {
    server.start(std::move(store));
  } catch (const std::exception& e) {
    out << "ridgeline: " << e.what() << "\n";
    return 2;
  }
  const std::string host = opt.host.find(':') != std::string::npos ? "[" + opt.host + "]" : opt.host;
  const std::string url = "http://" + host + ":" + std::to_string(server.port()) + "/";
  out << "Ridgeline " << RIDGELINE_VERSION << " is served at " << url << " (save: " << path
      << "). Open it in a browser; Ctrl-C stops the game." << std::endl;
  pid_t opener = opt.open ? openInBrowser(url) : 0;
  const auto cannotOpen = [&] {
    out << "(could not open a browser here: open " << url << " yourself)" << std::endl;
  };
  if (opt.open && !opener) cannotOpen();
  while (!server.gameQuit()) {
    const timespec tick{0, 200'000'000};
    if (sigtimedwait(&stopSignals, nullptr, &tick) > 0) break;
    int status = 0;
    if (opener && waitpid(opener, &status, WNOHANG) == opener) {
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) cannotOpen();
      opener = 0;
    }
  }
  if (server.gameQuit()) out << "The game quit.\n";
  server.stop();
  if (!server.saveFailure().empty()) {
    out << "ridgeline: " << server.saveFailure() << "\n";
    return 1;
  }
  out << "Saved to " << path << "." << std::endl;
  return 0;
}

}  // namespace rl::app
