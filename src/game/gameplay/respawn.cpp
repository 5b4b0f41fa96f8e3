/*
 * Destroys the object of a collider that enters the volume, then calls the EnemyCounter on the
 * volume's own object if it has one.
 */
#include "game/gameplay/respawn.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/progress/keys.h"

namespace game {

void Respawn::onTriggerEnter(rl::Collider* other) {
  if (!other) return;
  // The collider's own object goes, not its root, so a collider on a child part leaves its parents
  // standing.
  rl::engine().destroy(other->gameObject());
  if (auto* counter = gameObject()->get<EnemyCounter>()) counter->CreateNextEnemy();
}

void EnemyCounter::CreateNextEnemy() {
  // No enemy follows the one destroyed: the levels place all of theirs up front.
}

void EnemyCounter::JetCounter() {
  // Takes the whole object away, including a Respawn that sits on it.
  if (rl::engine().store().getInt(keys::FlyingMode) == 1) rl::engine().destroy(gameObject());
}

static const auto reg = rl::Reflect<Respawn, rl::Component>("Respawn");
static const auto regCounter = rl::Reflect<EnemyCounter, rl::Component>("EnemyCounter")
                                   .op("CreateNextEnemy", &EnemyCounter::CreateNextEnemy)
                                   .op("JetCounter", &EnemyCounter::JetCounter);

}  // namespace game
