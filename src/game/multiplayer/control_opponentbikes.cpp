/*
 * Freezes an opponent when a collider enters the trigger: it looks up an object tagged "Opponent"
 * and makes its rigidbody kinematic, so forces no longer move it.
 */
#include "game/multiplayer/control_opponentbikes.h"

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"

namespace game {

void ControlOpponentbikes::onTriggerEnter(rl::Collider* other) {
  rl::engine().platform.log.info("Trigger Triggered");
  rl::GameObject* opponent = rl::engine().findWithTag("Opponent");
  if (!opponent) return;
  if (auto* rb = opponent->get<rl::Rigidbody>()) rb->isKinematic = true;
}

namespace {
const auto reg = rl::Reflect<ControlOpponentbikes, rl::Component>("ControlOpponentbikes");
}  // namespace

}  // namespace game
