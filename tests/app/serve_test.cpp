// The browser front end's API, through an HTTP client as the page uses it: the state's shape, each
// input action, the refusals, the page's files and nothing else, the event stream that runs the game.
#include "app/serve.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "app/content_api.h"
#include "app/game_view.h"
#include "app/session.h"
#include "app/targets.h"
#include "app/web_snapshot.h"
#include "engine/audio.h"

namespace rl::app {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const content::ContentLibrary& probeContent() {
  static auto lib = content::ContentLibrary::open(RIDGELINE_FIXTURES "/app_probe");
  return *lib;
}

const std::string kWeb = RIDGELINE_SOURCE_CONTENT_DIR "/../web";

class ServeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServeOptions opt;
    opt.port = 0;
    opt.webDir = kWeb;
    server = std::make_unique<GameServer>(probeContent(), opt, log);
    server->start(ProgressStore::inMemory());
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    client->set_read_timeout(10);
  }

  json state() {
    auto r = client->Get("/state");
    EXPECT_TRUE(r);
    if (!r) return json::object();
    EXPECT_EQ(r->status, 200);
    return json::parse(r->body);
  }

  httplib::Result post(const std::string& body) { return client->Post("/input", body, "application/json"); }

  static const json* item(const json& s, const std::string& path) {
    for (const json& i : s["ui"])
      if (i["path"] == path) return &i;
    return nullptr;
  }

  std::ostringstream log;
  std::unique_ptr<GameServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(ServeTest, StateIsTheVisibleUiWithTheFiguresOfTheRun) {
  const json s = state();
  EXPECT_EQ(s["scene"], "Main");
  EXPECT_EQ(s["frame"], 1);  // the start-up frame, then nothing while no page watches
  EXPECT_EQ(s["running"], false);
  EXPECT_EQ(s["viewers"], 0);
  EXPECT_TRUE(s["hud"].contains("coins"));
  EXPECT_TRUE(s["hud"].contains("gems"));
  ASSERT_TRUE(s["ui"].is_array());
  EXPECT_EQ(s["ui"][0]["kind"], "canvas");

  const json* play = item(s, "Canvas/Menu/Play");
  ASSERT_TRUE(play);
  EXPECT_EQ((*play)["kind"], "button");
  EXPECT_EQ((*play)["label"], "PLAY");
  EXPECT_EQ((*play)["clickable"], true);
  EXPECT_EQ((*play)["number"], 1);
  const json* locked = item(s, "Canvas/Menu/Locked");
  ASSERT_TRUE(locked);
  EXPECT_EQ((*locked)["clickable"], false);
  EXPECT_FALSE(locked->contains("number"));
  const json* volume = item(s, "Canvas/Menu/Volume");
  ASSERT_TRUE(volume);
  EXPECT_EQ((*volume)["kind"], "slider");
  EXPECT_TRUE(volume->contains("min") && volume->contains("max") && volume->contains("value"));
  EXPECT_EQ(item(s, "Canvas/Menu/Secret"), nullptr);  // inactive: not on screen
  EXPECT_EQ(item(s, "Canvas/Hud/Score"), nullptr);
}

TEST_F(ServeTest, EachInputActsAsItsScenarioCommand) {
  struct Case {
    const char* body;
    std::function<void(const json&)> check;
  };
  const Case cases[] = {
      {R"({"action":"press","target":"Canvas/Menu/Close"})",
       [](const json& s) { EXPECT_EQ(item(s, "Canvas/Menu/Fuel"), nullptr); }},
      {R"({"action":"slide","target":"Canvas/Menu/Volume","value":0.25})",
       [](const json& s) { EXPECT_FLOAT_EQ((*item(s, "Canvas/Menu/Volume"))["value"].get<float>(), 0.25f); }},
      {R"({"action":"toggle","target":"Canvas/Menu/Sound","on":true})",
       [](const json& s) { EXPECT_EQ((*item(s, "Canvas/Menu/Sound"))["on"], true); }},
      {R"({"action":"type","target":"Canvas/Menu/Nick","text":"ace rider"})",
       [](const json& s) { EXPECT_EQ((*item(s, "Canvas/Menu/Nick"))["label"], "ace rider"); }},
      {R"({"action":"press","target":"1"})", nullptr},  // the first numbered widget, as `press 1`
      {R"({"action":"press-op","op":"AppProbe.Add"})", nullptr},
      {R"({"action":"hold","target":"Rider"})", nullptr},
      {R"({"action":"release","target":"Rider"})", nullptr},
      {R"({"action":"key","key":"left shift","down":true})", nullptr},
      {R"({"action":"key","key":"left shift","down":false})", nullptr},
      {R"({"action":"touch","dx":3,"dy":-1.5})", nullptr},
      {R"({"action":"touch","lift":true})", nullptr},
      {R"({"action":"axis","name":"Horizontal","value":-1})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    auto r = post(c.body);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(json::parse(r->body)["ok"], true);
    if (c.check) c.check(state());
  }
}

TEST_F(ServeTest, BadInputIsRefusedWithItsReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"{press", "not JSON"},
      {R"(["press"])", "not a JSON object"},
      {R"({"target":"Canvas/Menu/Play"})", "no \"action\""},
      {R"({"action":"fly"})", "unknown action 'fly'"},
      {R"({"action":"call","target":"AppProbe.Add"})", "unknown action 'call'"},
      {R"({"action":"press"})", "\"target\" is missing"},
      {R"({"action":"press","target":7})", "not a string"},
      {R"({"action":"slide","target":"Canvas/Menu/Volume","value":"half"})", "not a number"},
      {R"({"action":"toggle","target":"Canvas/Menu/Sound","on":"yes"})", "not true or false"},
      {R"({"action":"key","key":"hyperspace","down":true})", "no key is named 'hyperspace'"},
      {R"({"action":"press","target":"Canvas/Menu/Nowhere"})", "Nowhere"},
      {R"({"action":"press","target":"Canvas/Menu/Locked"})", "unclickable"},
      {R"({"action":"press","target":"Canvas/Menu/Secret"})", "hidden"},
      {R"({"action":"slide","target":"Canvas/Menu/Play","value":1})", "has no Slider"},
  };
  for (const auto& [body, why] : cases) {
    SCOPED_TRACE(body);
    auto r = post(body);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    const json j = json::parse(r->body, nullptr, false);
    ASSERT_TRUE(j.is_object()) << r->body;
    EXPECT_NE(j.value("error", "").find(why), std::string::npos) << r->body;
  }
  // Refused input changed nothing: the locked button's 100 and the secret's 1000 never counted.
  EXPECT_NE(item(state(), "Canvas/Menu/Fuel"), nullptr);
}

// The answer to a request written byte for byte, read until the server closes.
std::string rawRequest(int port, const std::string& request) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, size_t(n));
  }
  ::close(fd);
  return answer;
}

// Another site's page in the same browser may post a form here, or have its name resolve to this
// address: neither may drive the game or read its state.
TEST_F(ServeTest, RequestsFromOtherSitesAreRefused) {
  const std::string port = std::to_string(server->port());
  const std::string press = R"({"action":"press","target":"Canvas/Menu/Play"})";
  struct Case {
    const char* method;
    std::string host;
    const char* type;
    int status;
    const char* origin = "";
  };
  const std::string ours = "http://127.0.0.1:" + port;
  const Case cases[] = {
      {"POST", "127.0.0.1:" + port, "application/json", 200, ours.c_str()},
      {"POST", "127.0.0.1:" + port, "application/json", 403, "http://evil.example"},
      {"POST", "127.0.0.1:" + port, "application/json", 403, "null"},
      {"GET", "127.0.0.1:" + port, "", 403, "http://evil.example:80"},
      {"GET", "127.0.0.1:" + port, "", 200},
      {"GET", "localhost:" + port, "", 200},
      {"GET", "LocalHost:" + port, "", 200},
      {"GET", "evil.example:" + port, "", 403},
      {"GET", "evil.example", "", 403},
      {"GET", "127.0.0.1", "", 403},
      {"GET", "127.0.0.1:1" + port, "", 403},
      {"GET", "", "", 403},
      {"POST", "evil.example:" + port, "application/json", 403},
      {"POST", "127.0.0.1:" + port, "application/json", 200},
      {"POST", "localhost:" + port, "Application/JSON; charset=utf-8", 200},
      {"POST", "127.0.0.1:" + port, "text/plain", 415},
      {"POST", "127.0.0.1:" + port, "application/x-www-form-urlencoded", 415},
      {"POST", "127.0.0.1:" + port, "multipart/form-data; boundary=x", 415},
      {"POST", "127.0.0.1:" + port, "", 415},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " Host '" + c.host + "' Content-Type '" + c.type + "' Origin '" +
                 c.origin + "'");
    // Written out whole: a client would put in a Host of its own.
    std::string request =
        std::string(c.method) + (c.method[0] == 'G' ? " /state" : " /input") + " HTTP/1.1\r\n";
    if (!c.host.empty()) request += "Host: " + c.host + "\r\n";
    if (*c.type) request += std::string("Content-Type: ") + c.type + "\r\n";
    if (*c.origin) request += std::string("Origin: ") + c.origin + "\r\n";
    if (c.method[0] == 'P') request += "Content-Length: " + std::to_string(press.size()) + "\r\n";
    request += "Connection: close\r\n\r\n";
    if (c.method[0] == 'P') request += press;
    const std::string answer = rawRequest(server->port(), request);
    ASSERT_EQ(answer.rfind("HTTP/1.1 ", 0), 0u) << answer;
    EXPECT_EQ(std::stoi(answer.substr(9, 3)), c.status) << answer;
    if (c.status >= 400) {
      EXPECT_NE(answer.find("\"error\""), std::string::npos) << answer;
    }
  }
}

// A connection to the server with a time limit on every read, so that no test waits for long.
struct Conn {
  int fd = -1;
  explicit Conn(int port) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ADD_FAILURE() << "connect";
  }
  ~Conn() { ::close(fd); }
  Conn(const Conn&) = delete;
  Conn& operator=(const Conn&) = delete;
  bool send(const std::string& bytes) const {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }
  // Reads until `until` shows up, the server closes, or a read times out.
  std::string readUntil(const std::string& until) const {
    std::string got;
    char buf[4096];
    while (got.find(until) == std::string::npos) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, size_t(n));
    }
    return got;
  }
};

std::string chunk(const std::string& data) {
  std::ostringstream hex;
  hex << std::hex << data.size();
  return hex.str() + "\r\n" + data + "\r\n";
}

// The length cap holds whatever the body's transfer encoding: a chunked body past it is cut off
// while it comes in, not read whole first.
TEST_F(ServeTest, EveryBodyIsCappedWhateverItsTransferEncoding) {
  const std::string head = "POST /input HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->port()) +
                           "\r\nContent-Type: application/json\r\n";
  {
    SCOPED_TRACE("chunked input within the cap");
    Conn c(server->port());
    ASSERT_TRUE(c.send(head + "Transfer-Encoding: chunked\r\n\r\n" + chunk(R"({"action":"press",)") +
                       chunk(R"("target":"Canvas/Menu/Close"})") + "0\r\n\r\n"));
    const std::string answer = c.readUntil("}");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  }
  {
    SCOPED_TRACE("a chunked body of 32 MB");
    Conn c(server->port());
    ASSERT_TRUE(c.send(head + "Transfer-Encoding: chunked\r\n\r\n"));
    std::atomic<size_t> sent{0};
    constexpr size_t kWhole = size_t(32) << 20;
    std::thread writer([&] {
      const std::string piece = chunk(std::string(64 * 1024, ' '));
      while (sent < kWhole && c.send(piece)) sent += piece.size();
    });
    const std::string answer = c.readUntil("}");
    writer.join();
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 200);
    EXPECT_LT(sent.load(), kWhole) << "the server read the whole body";
  }
  {
    SCOPED_TRACE("a body of no stated length");
    Conn c(server->port());
    ASSERT_TRUE(c.send(head + "\r\n{\"action\":"));
    const std::string answer = c.readUntil("}");
    EXPECT_EQ(answer.rfind("HTTP/1.1 411", 0), 0u) << answer;
  }
  {
    SCOPED_TRACE("a body posted where none is taken");
    Conn c(server->port());
    ASSERT_TRUE(c.send("POST /state HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server->port()) +
                       "\r\nTransfer-Encoding: chunked\r\n\r\n" + chunk(std::string(1000, 'x'))));
    const std::string answer = c.readUntil("}");
    EXPECT_EQ(answer.rfind("HTTP/1.1 405", 0), 0u) << answer;
  }
}

// Pages watching (each an event stream held open) and clients slow to send their request each hold
// a connection; none of them may hold up the state or input, and past the cap a stream is turned
// away at once.
TEST_F(ServeTest, StreamsPastTheCapAreTurnedAwayAndNeitherThemNorSlowClientsHoldUpRequests) {
  constexpr int kCap = 64, kSlow = 30;
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server->port()) + "\r\n";
  const std::string watch = "GET /events HTTP/1.1\r\n" + host + "\r\n";
  std::vector<std::unique_ptr<Conn>> streams, slow;
  for (int i = 0; i < kCap; ++i) {
    streams.push_back(std::make_unique<Conn>(server->port()));
    ASSERT_TRUE(streams.back()->send(watch));
    const std::string first = streams.back()->readUntil("data: ");
    ASSERT_NE(first.find("data: "), std::string::npos) << "stream " << i << ": " << first;
  }
  for (int i = 0; i < kSlow; ++i) {
    slow.push_back(std::make_unique<Conn>(server->port()));
    ASSERT_TRUE(slow.back()->send("GET /state HTTP/1.1\r\nHo"));
  }
  {
    Conn past(server->port());
    ASSERT_TRUE(past.send(watch));
    const std::string answer = past.readUntil("}");
    EXPECT_EQ(answer.rfind("HTTP/1.1 503", 0), 0u) << answer.substr(0, 200);
    EXPECT_NE(answer.find("Retry-After"), std::string::npos) << answer.substr(0, 200);
  }
  client->set_read_timeout(3);
  const json s = state();
  EXPECT_EQ(s["viewers"], kCap);
  auto r = post(R"({"action":"press","target":"Canvas/Menu/Close"})");
  ASSERT_TRUE(r) << "input not answered";
  EXPECT_EQ(r->status, 200) << r->body;

  // A page gone makes room for another (once the server notices, at its next frame).
  streams.pop_back();
  bool admitted = false;
  for (int i = 0; i < 30 && !admitted; ++i) {
    Conn again(server->port());
    ASSERT_TRUE(again.send(watch));
    admitted = again.readUntil("\n\n").rfind("HTTP/1.1 200", 0) == 0;
    if (!admitted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(admitted);
}

TEST_F(ServeTest, ServesThePageAndNothingElse) {
  for (const char* path : {"/", "/index.html", "/app.js", "/style.css"}) {
    auto r = client->Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->status, 200) << path;
  }
  EXPECT_NE(client->Get("/")->get_header_value("Content-Type").find("text/html"), std::string::npos);
  for (const char* path : {"/../CMakeLists.txt", "/%2e%2e/CMakeLists.txt", "/..%2fCMakeLists.txt", "/web/",
                           "/web", "/nothing.js", "//etc/passwd", "/index.html/", "/.", "/state/x"}) {
    auto r = client->Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_GE(r->status, 400) << path;
    EXPECT_EQ(r->body.find("<html"), std::string::npos) << path;
  }
}

TEST_F(ServeTest, FramesRunWhileAPageWatchesAndStopWhenItLeaves) {
  std::vector<uint64_t> frames;
  bool running = false;
  std::string buffer;
  // A page: the stream is read until a second of frames has come, then closed.
  httplib::Client page("127.0.0.1", server->port());
  page.set_read_timeout(10);
  auto r = page.Get("/events", [&](const char* data, size_t len) {
    buffer.append(data, len);
    for (size_t end; (end = buffer.find("\n\n")) != std::string::npos; buffer.erase(0, end + 2)) {
      const std::string event = buffer.substr(0, end);
      if (event.rfind("data: ", 0) != 0) continue;
      const json s = json::parse(event.substr(6));
      frames.push_back(s["frame"].get<uint64_t>());
      running = running || s["running"].get<bool>();
    }
    return frames.size() < 60;
  });
  ASSERT_GE(frames.size(), 60u);
  EXPECT_TRUE(running);
  EXPECT_GT(frames.back(), frames.front());
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i], frames[i - 1]);

  // Gone: the game pauses (bounded wait for the server to notice the closed stream).
  json s;
  for (int i = 0; i < 100; ++i) {
    s = state();
    if (!s["running"].get<bool>()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(s["running"], false);
  const uint64_t paused = s["frame"];
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(state()["frame"], paused);
}

// The first event with `done` holding, reading the stream as a page does; false when none came.
bool watchUntil(int port, const std::function<bool(const json&)>& done) {
  httplib::Client page("127.0.0.1", port);
  page.set_read_timeout(10);
  std::string buffer;
  bool held = false;
  json whole;
  page.Get("/events", [&](const char* data, size_t len) {
    buffer.append(data, len);
    for (size_t end; (end = buffer.find("\n\n")) != std::string::npos; buffer.erase(0, end + 2)) {
      if (buffer.rfind("data: ", 0) != 0) continue;
      applyDelta(whole, json::parse(buffer.substr(6, end - 6)));
      if (done(whole)) held = true;
    }
    return !held;
  });
  return held;
}

TEST(Serve, TheLastPageLeavingLetsGoOfWhatThePagesHeld) {
  static auto lib = content::ContentLibrary::open(RIDGELINE_FIXTURES "/serve_page");
  ServeOptions opt;
  opt.port = 0;
  opt.webDir = kWeb;
  std::ostringstream log;
  GameServer server(*lib, opt, log);
  server.start(ProgressStore::inMemory());
  httplib::Client c("127.0.0.1", server.port());
  c.set_read_timeout(10);
  auto gasDown = [](const json& s) {
    for (const json& i : s["ui"])
      if (i["path"] == "Canvas/Gas") return i.value("down", false);
    return false;
  };
  auto state = [&] { return json::parse(c.Get("/state")->body); };
  const std::string hold = R"({"action":"hold","target":"Canvas/Gas"})";

  // Held and released with no page watching: the game has it at once.
  EXPECT_FALSE(gasDown(state()));
  ASSERT_EQ(c.Post("/input", hold, "application/json")->status, 200);
  EXPECT_TRUE(gasDown(state()));
  ASSERT_EQ(c.Post("/input", R"({"action":"release","target":"Canvas/Gas"})", "application/json")->status,
            200);
  EXPECT_FALSE(gasDown(state()));

  // A page holds the gas and goes away without letting go.
  bool posted = false;
  EXPECT_TRUE(watchUntil(server.port(), [&](const json& s) {
    if (!posted) posted = c.Post("/input", hold, "application/json")->status == 200;
    return gasDown(s);
  }));
  json s;
  for (int i = 0; i < 100; ++i) {
    s = state();
    if (!s["running"].get<bool>()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(s["running"], false);
  EXPECT_FALSE(gasDown(s));
}

TEST(Serve, ASaveAnotherGameHoldsIsRefused) {
  const fs::path dir = fs::temp_directory_path() / ("ridgeline-serve-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "save.db").string();
  {
    auto held = ProgressStore::openFile(path);
    ServeOptions opt;
    opt.port = 0;
    opt.savePath = path;
    opt.webDir = kWeb;
    std::ostringstream out;
    EXPECT_EQ(serve(probeContent(), opt, out), 1);
    EXPECT_NE(out.str().find("ridgeline: "), std::string::npos) << out.str();
  }
  fs::remove_all(dir);
}

TEST(Serve, TheWorldIsWhatTheSceneDraws) {
  auto lib = content::ContentLibrary::open(RIDGELINE_SOURCE_CONTENT_DIR);
  struct Case {
    const char* scene;
    int level;
    std::vector<const char*> kinds;
  };
  const Case cases[] = {
      {"GamePlay", 1, {"ground", "vehicle", "wheel", "coin", "gem", "checkpoint", "finish"}},
      {"GamePlay", 5, {"enemy", "coin", "vehicle"}},  // a combat level
      {"HighWaySunny", 1, {"car", "traffic", "mesh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
    Session s(*lib, SessionOptions{});
    s.engine().store().setInt(resolveKey(s.engine(), "@_selectedLevelNo"), c.level);
    s.loadScene(c.scene);
    s.frames(30);
    const json world = worldJson(s.engine());
    ASSERT_TRUE(world["camera"].is_object());
    EXPECT_GT(world["camera"]["fov"].get<double>(), 0);
    std::set<std::string> kinds;
    int players = 0;
    for (const json& o : world["nodes"]) {
      kinds.insert(o["k"].get<std::string>());
      EXPECT_TRUE(o.contains("id") && o.contains("p") && o.contains("q")) << o.dump();
      // What the page draws never carries an object's path: names stay out of the player's sight.
      EXPECT_FALSE(o.contains("name")) << o.dump();
      players += o.value("player", false) ? 1 : 0;
    }
    for (const char* k : c.kinds) EXPECT_TRUE(kinds.count(k)) << k;
    EXPECT_EQ(players, 1);
  }
}

// A layout rectangle is placed in its parent's, from the canvas's 1920 x 1080 down, and reaches the
// page with a top-left origin and how its edges follow a wider or taller screen; a widget without
// one has neither (the page places it).
TEST(Serve, AWidgetsLayoutIsItsRectangleOnTheReferenceScreen) {
  auto lib = content::ContentLibrary::open(RIDGELINE_FIXTURES "/serve_page");
  Session s(*lib, SessionOptions{});
  s.launch();
  s.frames(1);
  std::map<std::string, json> rects, grows;
  for (const json& i : uiJson(s.engine())) {
    rects[i["path"].get<std::string>()] = i.value("rect", json());
    grows[i["path"].get<std::string>()] = i.value("grow", json());
  }
  // Pinned to the bottom right corner by its own bottom right, 58 in and 32 up: it follows the
  // screen's right edge and its bottom, keeping its size.
  EXPECT_EQ(rects["Canvas/Gas"], json({1622, 808, 240, 240}));
  EXPECT_EQ(grows["Canvas/Gas"], json({1, 1, 0, 0}));
  // Stretched across the middle half of the top, 80 high, 40 down; its fill over its left half.
  EXPECT_EQ(rects["Canvas/Clock"], json({480, 40, 960, 80}));
  EXPECT_EQ(grows["Canvas/Clock"], json({0.25, 0, 0.5, 0}));
  EXPECT_EQ(rects["Canvas/Clock/Fill"], json({480, 40, 480, 80}));
  EXPECT_EQ(grows["Canvas/Clock/Fill"], json({0.25, 0, 0.25, 0}));
  EXPECT_TRUE(rects["Canvas"].is_null());
  EXPECT_TRUE(grows["Canvas"].is_null());
}

// A holder that draws nothing itself but has a frame (a dialog's panel) reaches the page just before
// its first shown part, with its rectangle and what to draw, so the page can draw the panel behind.
TEST(Serve, AFramedHolderComesBeforeItsParts) {
  auto lib = content::ContentLibrary::open(RIDGELINE_FIXTURES "/serve_page");
  Session s(*lib, SessionOptions{});
  s.launch();
  s.frames(1);
  const json ui = uiJson(s.engine());
  size_t note = ui.size(), says = ui.size();
  for (size_t i = 0; i < ui.size(); ++i) {
    if (ui[i]["path"] == "Canvas/Note") note = i;
    if (ui[i]["path"] == "Canvas/Note/Says") says = i;
  }
  ASSERT_LT(says, ui.size());
  ASSERT_EQ(note + 1, says) << ui.dump();
  EXPECT_EQ(ui[note]["kind"], "frame");
  EXPECT_EQ(ui[note]["frame"], "card");
  EXPECT_EQ(ui[note]["depth"], ui[says]["depth"]);
  EXPECT_EQ(ui[note]["rect"], json({660, 390, 600, 300}));
}

// A sound started reaches each page once, with the next frame it is sent; a page that comes later
// does not hear it again.
TEST(Serve, ASoundReachesAPageOnce) {
  auto lib = content::ContentLibrary::open(RIDGELINE_SOURCE_CONTENT_DIR);
  Session s(*lib, SessionOptions{});
  s.loadScene("HighWaySunny");
  s.frames(2);
  SnapshotBuilder b;
  StatusBoard board;
  StreamCursor page;
  encodeFrame(*b.build(s, board, {}), page);
  AudioSource* src = nullptr;
  for (auto& root : s.engine().roots(Realm::Scene))
    if (!src) src = root->getInChildren<AudioSource>();
  ASSERT_NE(src, nullptr);
  AudioClip clip;
  clip.setName("CoinChime");
  src->playOneShot(&clip, 0.5f);
  std::shared_ptr<const WebFrame> f = b.build(s, board, {});
  const json d = json::parse(encodeFrame(*f, page));
  ASSERT_EQ(d["sounds"].size(), 1u);
  EXPECT_EQ(d["sounds"][0]["clip"], "CoinChime");
  EXPECT_TRUE(json::parse(encodeFrame(*f, page))["sounds"].empty());
  StreamCursor later;
  EXPECT_TRUE(json::parse(encodeFrame(*f, later))["sounds"].empty());
}

// The stream: a page's first message is the whole state; later ones only what changed, and a
// delta applied to the whole gives the next whole state.
TEST(Serve, TheStreamSendsWhatChanged) {
  auto lib = content::ContentLibrary::open(RIDGELINE_SOURCE_CONTENT_DIR);
  Session s(*lib, SessionOptions{});
  s.loadScene("HighWaySunny");
  s.frames(60);
  SnapshotBuilder b;
  StatusBoard board;
  StreamCursor page;
  const std::string first = encodeFrame(*b.build(s, board, {}), page);
  json whole = json::parse(first);
  EXPECT_EQ(whole["type"], "full");
  s.frames(1);
  std::shared_ptr<const WebFrame> next = b.build(s, board, {});
  const std::string delta = encodeFrame(*next, page);
  const json d = json::parse(delta);
  EXPECT_EQ(d["type"], "delta");
  EXPECT_LT(delta.size() * 3, first.size());
  EXPECT_FALSE(d["move"].empty());  // the traffic drives
  applyDelta(whole, d);
  json now = json::parse(wholeFrame(*next));
  auto byId = [](const json& st) {
    std::map<uint64_t, json> m;
    for (const json& n : st["nodes"]) m[n["id"].get<uint64_t>()] = {n["p"], n["q"]};
    return m;
  };
  EXPECT_EQ(byId(whole), byId(now));
  EXPECT_EQ(whole["ui"], now["ui"]);
  // Nothing changed: nothing moves.
  const json still = json::parse(encodeFrame(*next, page));
  EXPECT_TRUE(still["move"].empty());
  EXPECT_TRUE(still["ui"].empty());
  // A new scene starts the page over.
  s.loadScene("MainMenu");
  s.frames(2);
  EXPECT_EQ(json::parse(encodeFrame(*b.build(s, board, {}), page))["type"], "full");
}

}  // namespace
}  // namespace rl::app
