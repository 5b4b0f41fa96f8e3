#pragma once
// Spin boosts, started by the boost volumes: on the ground the rider loses control for 2 s while the
// vehicle's animator spins it; on a plane the engine gets 1000 more power for 2 s while it rolls.
// Both wait in game time, and a second boost during the first does not wait for it: each start
// restores what it changed 2 s after itself.
#include "engine/engine.h"
#include "engine/routine.h"

namespace rl {
class Animator;
}
namespace rl::kits {
class VehicleController;
class AeroplaneController;
}  // namespace rl::kits

namespace game {

class BoostWork : public rl::Component {
 public:
  static rl::Ref<BoostWork> instance;  // the last one that started in the scene

  rl::Ref<rl::Animator> anim;  // plays the spin triggers "360Z", "360X", "Jerk"
  float TempSpeed = 0;         // the plane's normal maximum engine power, saved at start
  rl::Ref<rl::kits::AeroplaneController> planeController;  // this object's when left empty
  rl::Ref<rl::kits::VehicleController> carController;

  static constexpr float kSpinSeconds = 2;
  static constexpr float kPlanePowerBonus = 1000;

  void start() override;
  // Plane spin of the given type (0 "360Z", 1 "360X", others power only).
  rl::Routine ApplyBoost(int type);
  // Ground spin of the given type (0 "360Z", 1 "360X", 2 "Jerk", others no animation).
  rl::Routine ApplyBoostBike(int type);

  // Starts either spin on this component as the boost volumes do.
  void StartBoost(int type);
  void StartBoostBike(int type);

  // The animator trigger a spin type sets, or none.
  static const char* GroundSpinTrigger(int type);
  static const char* PlaneSpinTrigger(int type);
};

}  // namespace game
