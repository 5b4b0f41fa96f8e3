#pragma once
// Shared tuning of the vehicle kit: which input drives the player's vehicle and how strong the boost is.
#include <string>

#include "engine/engine.h"

namespace rl::kits {

enum class ControllerType { Touch, Keyboard };
enum class ButtonRole { Gas, Brake, Left, Right, Handbrake, Boost };

class VehicleSettings : public rl::Asset {
 public:
  ControllerType controllerType = ControllerType::Touch;
  float boostMultiplier = 1.5f;         // top-speed factor while boosting
  std::string boostKey = "left shift";  // the keyboard's boost (nitro) key
};

}  // namespace rl::kits
