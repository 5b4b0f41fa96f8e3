#pragma once
// What the riding components look up on the player's vehicle.
#include <string_view>

#include "engine/engine.h"
#include "game/support.h"  // MissingRef

namespace rl {
class Animator;
class Collider;
}  // namespace rl
namespace rl::kits {
class VehicleController;
}

namespace game {

// The vehicle the player drives now (the vehicle kit's entry), or none.
rl::kits::VehicleController* ActivePlayerVehicle();
// The animator on the chassis object among the vehicle's children, or none.
rl::Animator* ChassisAnimatorOf(const rl::kits::VehicleController* v);
// The chassis animator of the first drive controller in the scene, or none.
rl::Animator* FirstChassisAnimator();
// Controls := the active player vehicle's drive controller; ani := its chassis animator, or the first
// drive controller's chassis animator when it has none.
void RefreshStuntRefs(rl::Ref<rl::Animator>& ani, rl::Ref<rl::kits::VehicleController>& controls);

bool IsPlayer(const rl::Collider* c);  // the collider's object is tagged "Player"

}  // namespace game
