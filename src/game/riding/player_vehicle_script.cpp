/*
 * Hides the first child of a volume tagged "CargoLandingPoint" when a trigger event reports it;
 * the volume itself stays, and one without children is left alone.
 */
#include "game/riding/player_vehicle_script.h"

#include "engine/physics.h"
#include "engine/reflect.h"

namespace game {

void PlayerVehicleScript::onTriggerEnter(rl::Collider* other) {
  if (!other || other->gameObject()->tag != "CargoLandingPoint") return;
  if (rl::GameObject* marker = other->gameObject()->child(0)) marker->setActive(false);
}

namespace {
const auto reg = rl::Reflect<PlayerVehicleScript, rl::Component>("PlayerVehicleScript");
}  // namespace

}  // namespace game
