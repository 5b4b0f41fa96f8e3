#pragma once
// Components that change which vehicle the player drives, set up a vehicle's body for the scene it
// is in, and small vehicle helpers. A swap keeps GameManager's activePlayer on the old vehicle.
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"

namespace rl::kits {
class VehicleChassis;
class AutoMoveAndRotate;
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

// The cargo landing marker: a "CargoLandingPoint" volume's first child goes when the vehicle arrives.
class PlayerVehicleScript : public rl::Component {
 public:
  void onTriggerEnter(rl::Collider* other) override;
};

class CarFunction_Script : public rl::Component {
 public:
  rl::Ref<rl::kits::AutoMoveAndRotate> W1, W2;  // the spinning display wheels

  void StartWheels();
  void StopWheels();
};

// A corner of the race track: opponents slow to 40 inside it and get 300 when they leave.
class TurnHandle : public rl::Component {
 public:
  static constexpr float kCornerTopSpeed = 40, kOpenTopSpeed = 300;

  void onTriggerEnter(rl::Collider* other) override;
  void onTriggerExit(rl::Collider* other) override;
};

}  // namespace game
