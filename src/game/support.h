#pragma once
// What most game components reach for: the engine's log and the player's progress store, and the one
// way to report a reference the level designer left empty.
#include <string_view>

#include "engine/engine.h"

namespace game {

inline rl::Log& log() {
  return rl::engine().platform.log;
}

inline rl::ProgressStore& store() {
  return rl::engine().store();
}

}  // namespace game
