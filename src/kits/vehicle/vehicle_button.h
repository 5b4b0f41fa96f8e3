#pragma once
// An on-screen mobile button (gas, brake, steer, handbrake, boost). It only holds its pressed flag; the
// vehicle controller reads it through the vehicle manager every physics step.
#include "engine/object.h"
#include "kits/vehicle/vehicle_settings.h"

namespace rl::kits {

class VehicleButton : public rl::Component {
 public:
  ButtonRole role = ButtonRole::Gas;
  bool pressed = false;

  void onPointerDown() override { pressed = true; }
  void onPointerUp() override { pressed = false; }
  // A button hidden under the player's finger never sends its pointer-up: do not leave it held.
  void onDisable() override { pressed = false; }
};

}  // namespace rl::kits
