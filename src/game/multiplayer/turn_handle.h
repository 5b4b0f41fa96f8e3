#pragma once
// A bend of the race circuit: opponents slow to 40 inside it and get 300 when they leave.
#include "engine/engine.h"

namespace game {

class TurnHandle : public rl::Component {
 public:
  static constexpr float kCornerTopSpeed = 40, kOpenTopSpeed = 300;

  void onTriggerEnter(rl::Collider* other) override;
  void onTriggerExit(rl::Collider* other) override;
};

}  // namespace game
