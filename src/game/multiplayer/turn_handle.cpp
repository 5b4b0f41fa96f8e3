/*
 * Switches an opponent car between two fixed top speeds as its collider enters and leaves the
 * trigger; other colliders are ignored.
 */
#include "game/multiplayer/turn_handle.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "kits/racing/car_controller.h"

namespace game {

namespace {
rl::kits::CarController* opponentCar(rl::Collider* c) {
  if (!c || c->gameObject()->tag != "Opponent") return nullptr;
  return c->gameObject()->get<rl::kits::CarController>();
}
}  // namespace

void TurnHandle::onTriggerEnter(rl::Collider* other) {
  if (auto* car = opponentCar(other)) car->topSpeed = kCornerTopSpeed;
}

// Sets the fixed open speed, so whatever top speed the car had before the bend is not brought
// back.
void TurnHandle::onTriggerExit(rl::Collider* other) {
  if (auto* car = opponentCar(other)) car->topSpeed = kOpenTopSpeed;
}

namespace {
const auto reg = rl::Reflect<TurnHandle, rl::Component>("TurnHandle");
}  // namespace

}  // namespace game
