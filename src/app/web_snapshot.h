#pragma once
// The game as the browser page draws it. Each frame the game thread builds a WebFrame: the HUD
// figures and camera, the visible UI, the world's drawn objects with their poses, and the sounds.
// A page's stream then carries the whole of it once (and again on every scene load) and after that
// only what changed since the frame that page last got (StreamCursor), so a busy highway frame
// stays small however many pages watch.
#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"

namespace rl::app {

class Session;
class StatusBoard;

// What the server knows about its own running, reported beside the game's state.
struct LoopFigures {
  double fps = 0;        // frames run in the last second of real time
  int viewers = 0;       // pages connected
  bool running = false;  // frames are running (a page is connected)
  std::string fault;     // the last error the game reported, "" when none
};

// One drawn object of the world. Its description (what it is, its shape and colour) is fixed for
// the object's life in the scene; its pose is world space and changes.
struct WorldNode {
  uint64_t id = 0;
  std::shared_ptr<const std::string> desc;  // a JSON object's members, without braces
  float pose[7] = {0, 0, 0, 0, 0, 0, 1};    // position; rotation quaternion x, y, z, w
  float scale[3] = {1, 1, 1};
  float steer = 0;  // a wheel's steer angle, degrees
};

struct WebFrame {
  uint64_t sceneLoad = 0;  // the engine's count of scene loads: a new scene starts the stream over
  nlohmann::json head;     // scene, frame, figures, hud, camera, environment: small, sent every frame
  std::vector<std::pair<std::string, std::string>> ui;  // path, the item's JSON text, in screen order
  std::vector<WorldNode> nodes;
  std::vector<std::pair<uint64_t, std::string>> loops;   // source id, the looping sound's JSON text
  std::vector<std::pair<uint64_t, std::string>> sounds;  // start serial, its JSON text, oldest first
  uint64_t soundSerial = 0;                              // the newest start's serial
};

// Builds frames, keeping what does not change between them (the nodes' descriptions, the camera
// the game switched to) from one frame to the next. One per game.
class SnapshotBuilder {
 public:
  SnapshotBuilder();
  ~SnapshotBuilder();
  SnapshotBuilder(const SnapshotBuilder&) = delete;
  SnapshotBuilder& operator=(const SnapshotBuilder&) = delete;

  std::shared_ptr<const WebFrame> build(Session& s, StatusBoard& board, const LoopFigures& figures);
  // Only the world and camera, for a test or a view without a session.
  void buildWorld(Engine& e, WebFrame& f);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// What one page has been sent: the next message for it is what differs.
struct StreamCursor {
  uint64_t sceneLoad = ~uint64_t(0);
  std::unordered_map<uint64_t, std::array<int32_t, 11>> poses;  // rounded pose, scale, steer by node
  std::unordered_map<std::string, std::string> ui;
  std::vector<std::string> uiOrder;
  std::unordered_map<uint64_t, std::string> loops;
  uint64_t soundSerial = 0;
};

// {"type":"full", ...} the first time and after a scene load, else {"type":"delta", ...}; the
// cursor then holds what this message gave. docs: the page's web/state.js applies both.
std::string encodeFrame(const WebFrame& f, StreamCursor& c);
// The whole state, as GET /state answers: what a fresh page's first message holds.
std::string wholeFrame(const WebFrame& f);
// A delta applied to a whole state (parsed), as the page does: for tests.
void applyDelta(nlohmann::json& whole, const nlohmann::json& delta);

// The whole state of one frame, built without keeping anything between frames.
std::string buildSnapshot(Session& s, StatusBoard& board, const LoopFigures& figures);

// The parts, for tests and the benchmark.
nlohmann::json uiJson(Engine& e);
// {"camera":{...}|null,"nodes":[...]}: every drawn object of the world.
nlohmann::json worldJson(Engine& e);

}  // namespace rl::app
