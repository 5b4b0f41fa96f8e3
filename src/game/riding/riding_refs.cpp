/*
 * Finds the player's vehicle and its chassis animator for the riding components. The lookups chain
 * and pass null along, so a missing manager, vehicle, chassis or animator gives null instead of a
 * failure, and callers must test the result.
 */
#include "game/riding/riding_refs.h"

#include "engine/animator.h"
#include "engine/physics.h"
#include "kits/vehicle/vehicle_chassis.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace game {

rl::kits::VehicleController* ActivePlayerVehicle() {
  rl::kits::VehicleManager* m = rl::kits::VehicleManager::instance.get();
  return m ? m->activePlayerVehicle.get() : nullptr;
}

rl::Animator* ChassisAnimatorOf(const rl::kits::VehicleController* v) {
  if (!v) return nullptr;
  const auto* chassis = v->gameObject()->getInChildren<rl::kits::VehicleChassis>(true);
  return chassis ? chassis->gameObject()->get<rl::Animator>() : nullptr;
}

rl::Animator* FirstChassisAnimator() {
  return ChassisAnimatorOf(rl::engine().findObjectOfType<rl::kits::VehicleController>());
}

void RefreshStuntRefs(rl::Ref<rl::Animator>& ani, rl::Ref<rl::kits::VehicleController>& controls) {
  rl::kits::VehicleController* v = ActivePlayerVehicle();
  // Assigned even when null, so no earlier vehicle lingers in the caller's reference. The fallback
  // below can therefore give an animator while controls is empty.
  controls = v;
  rl::Animator* a = ChassisAnimatorOf(v);
  ani = a ? a : FirstChassisAnimator();
}

bool IsPlayer(const rl::Collider* c) {
  return c && c->gameObject()->tag == "Player";
}

}  // namespace game
