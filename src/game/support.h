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

// One error, "CLS on 'OBJECT': field FIELD is not set; THEN", naming the component's class, its object,
// the empty field and (when given) what the game does without it. Reported the first time that
// component finds that field empty: a trigger hears every collider of a vehicle and a button may be
// pressed again, and one fault is one line. The caller then carries on without the reference.
void MissingRef(const rl::Component& c, std::string_view cls, std::string_view field,
                std::string_view then = {});

}  // namespace game
