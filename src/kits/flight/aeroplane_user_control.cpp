/*
 * Passes the pilot's input on once per physics step through a single call to move. The controller
 * is looked up again each time, so nothing is cached, and a step without one does nothing.
 */
#include "kits/flight/aeroplane_user_control.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/reflect.h"
#include "kits/flight/aeroplane_controller.h"
#include "kits/weapons/weapons.h"

namespace rl::kits {

AeroplaneController* AeroplaneUserControl::controller() const {
  return gameObject()->getInParent<AeroplaneController>();
}

void AeroplaneUserControl::fixedUpdate() {
  AeroplaneController* c = controller();
  if (!c) return;
  const rl::Input& in = engine().module<rl::Input>();
  auto keys = [&](const char* minus, const char* plus) {
    return (in.getKey(plus) ? 1.f : 0.f) - (in.getKey(minus) ? 1.f : 0.f);
  };
  // Axis and keys add up, so using both can give 2; the controller's move is declared to clamp
  // each input to -1..1.
  const float roll = in.getAxis("Horizontal") + keys("a", "d");
  const float pitch = in.getAxis("Vertical") + keys("s", "w");
  const float yaw = keys("q", "e");
  const rl::Scrollbar* bar = throttle.get();
  c->move(roll, pitch, yaw, bar ? std::clamp(bar->value, 0.f, 1.f) : 1.f);
}

// The controller's own throttle is handed back to it, so only roll, pitch and yaw return to zero.
void AeroplaneUserControl::onDisable() {
  if (AeroplaneController* c = controller()) c->move(0, 0, 0, c->throttle());
}

namespace {
const auto reg = rl::Reflect<AeroplaneUserControl, rl::Component>("AeroplaneUserControl")
                     .field("gun1", &AeroplaneUserControl::gun1)
                     .field("gun2", &AeroplaneUserControl::gun2)
                     .field("throttle", &AeroplaneUserControl::throttle);
}  // namespace

}  // namespace rl::kits
