#pragma once
// The game as the browser page draws it, one JSON document a frame: the scene, the visible UI (the
// lines of `show` as data), the world around the player as a side view, and the HUD figures.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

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

// The side view's window around the player, in metres along the track (z) and up (y).
inline constexpr float kViewBehind = 40, kViewAhead = 110, kViewBelow = 40, kViewAbove = 60;

// {"scene","frame","fps","viewers","running","quit","fault","hud":{...},"ui":[...],"world":{...}|null}
std::string buildSnapshot(Session& s, StatusBoard& board, const LoopFigures& figures);

// The parts, for tests and the benchmark.
nlohmann::json uiJson(Engine& e);
// Null when nothing in the scene is tagged Player.
nlohmann::json worldJson(Engine& e);

}  // namespace rl::app
