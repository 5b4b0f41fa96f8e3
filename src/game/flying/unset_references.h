#pragma once
// The flying scene's parts report the references the scene left empty once, when they wake, so a
// level designer sees every gap in one line; what an empty reference would show or play is then
// skipped. SetShown is the skipping form of showing and hiding that they share.
#include <initializer_list>
#include <string_view>

#include "engine/engine.h"

namespace game {

// Logs one error naming the component's class, its object and every reference field (or list of
// references) left empty, apart from those in `optional`. Returns whether any was.
bool ReportUnsetReferences(const rl::Component& c, std::initializer_list<std::string_view> optional);

// Shows or hides the object a reference names; an empty reference is skipped.
inline void SetShown(const rl::Ref<rl::GameObject>& obj, bool on) {
  if (rl::GameObject* g = obj.get()) g->setActive(on);
}

}  // namespace game
