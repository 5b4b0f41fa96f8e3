#pragma once
// Scripted stunts: volumes on the track that take the vehicle over for a moment. A flip or a wheelie
// switches the drive controller off and plays a state on the chassis animator; control comes back
// after a wait in real seconds, so a pause does not hold it. The spin-out wrecks the run for good.
#include "engine/engine.h"
#include "engine/routine.h"

namespace rl {
class Animator;
}
namespace rl::kits {
class VehicleController;
class VehicleManager;
}  // namespace rl::kits

namespace game {

class Stunts_Script : public rl::Component {
 public:
  enum class Flip { VerticalFlip = 0, HorizontalFlip = 1, Flip360 = 2, None = 3 };

  Flip FlipType = Flip::VerticalFlip;
  rl::Ref<rl::Animator> VhcAni;
  rl::Ref<rl::kits::VehicleController> Controls;

  // The chassis state a flip type plays, or none (None and anything else).
  static const char* StateOf(Flip f);

  void start() override;
  void onTriggerEnter(rl::Collider* other) override;
  // Ends a flip after the hold time.
  rl::Routine TurnOFF(float seconds);
};

class NewWheeli_Script : public rl::Component {
 public:
  rl::Ref<rl::Animator> VhcAni;
  rl::Ref<rl::kits::VehicleController> Controls;

  static constexpr float kImpulse = 1000, kAngularDrag = 20, kAngularDragAfter = 0.5f, kSeconds = 3;

  void onTriggerEnter(rl::Collider* other) override;
  // Ends the wheelie and removes the trigger, so each one fires once.
  rl::Routine TurnOFF(float seconds);
};

class Wheele_Script : public rl::Component {
 public:
  rl::Ref<rl::kits::VehicleManager> CONTROLS;  // the mobile buttons (the vehicle kit's manager holds them)

  static constexpr float kImpulse = 1000;

  void start() override;
  void onTriggerEnter(rl::Collider* other) override;
  void TurnOFF() {}  // nothing ends a spin-out
};

}  // namespace game
