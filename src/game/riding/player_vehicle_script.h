#pragma once
// The cargo landing marker: a "CargoLandingPoint" volume's first child goes when the vehicle arrives.
#include "engine/engine.h"

namespace game {

class PlayerVehicleScript : public rl::Component {
 public:
  void onTriggerEnter(rl::Collider* other) override;
};

}  // namespace game
