#pragma once
// The flying scene's parts report the references the scene left empty once, when they wake, so a
// level designer sees every gap in one line; what an empty reference would show or play is then
// skipped.
#include <initializer_list>
#include <string_view>

#include "engine/engine.h"

namespace game {

// Logs one error naming the component's class, its object and every reference field (or list of
// references) left empty, apart from those in `optional`. Returns whether any was.
bool ReportUnsetReferences(const rl::Component& c, std::initializer_list<std::string_view> optional);

}  // namespace game
