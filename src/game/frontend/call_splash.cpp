/*
 * Sends an analytics start event from onEnable, so hiding and showing the object again sends
 * another one.
 */
#include "game/frontend/call_splash.h"

#include "engine/reflect.h"
#include "kits/analytics/analytics.h"

namespace game {

void callSplash::onEnable() {
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start, _name);
}

namespace {
const auto reg = rl::Reflect<callSplash, rl::Component>("callSplash").field("_name", &callSplash::_name);
}  // namespace

}  // namespace game
