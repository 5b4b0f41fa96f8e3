#pragma once
// Marks a level as a combat level: when the level starts, the gun mount on the vehicle the player
// rides and the fire button come out. Every vehicle carries the same mount, hidden elsewhere.
#include <string>

#include "engine/engine.h"

namespace game {

class CombatLevel : public rl::Component {
 public:
  std::string mountName = "GunMount";  // child of the vehicle's root
  rl::Ref<rl::GameObject> fireButton;

  void start() override;  // after GameManager has placed the vehicle
};

}  // namespace game
