#pragma once
// Components that change which vehicle the player drives and set up a vehicle's body for the scene
// it is in. A swap keeps GameManager's activePlayer on the old vehicle.
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"

namespace rl::kits {
class VehicleChassis;
}  // namespace rl::kits

namespace game {

// Swaps when any collider leaves the volume; fires at every exit.
class ChangeATV : public rl::Component {
 public:
  rl::Ref<rl::GameObject> nextVehicle;
  rl::Ref<rl::GameObject> CheckPoint;

  void onTriggerExit(rl::Collider* other) override;
  rl::Routine Swap();
};

// Swaps when any collider enters the volume, once: the volume then removes itself.
class ChangeATV2 : public rl::Component {
 public:
  rl::Ref<rl::GameObject> nextATV;
  rl::Ref<rl::GameObject> CurrentAtv;

  void onTriggerEnter(rl::Collider* other) override;
  rl::Routine Swap();
};

// Makes a vehicle a heavy, still showpiece in the garage and a drivable body in play.
class _wheelCollController : public rl::Component {
 public:
  rl::Ref<rl::GameObject> _wheel;  // holder of the wheel colliders
  rl::Ref<rl::GameObject> _light;
  rl::Ref<rl::kits::VehicleChassis> _chasis;

  void onEnable() override;
};

}  // namespace game
