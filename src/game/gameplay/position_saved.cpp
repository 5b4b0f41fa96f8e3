/*
 * Records a respawn place when an object tagged Player enters: the popup appears, the
 * GameManager's LastPosition is replaced at once, and a routine removes the volume two seconds
 * later. RacePlayerRespawn reads LastPosition when it puts a racer back.
 */
#include "game/gameplay/position_saved.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"

namespace game {

void PositionSaved::onTriggerEnter(rl::Collider* other) {
  if (!other || other->gameObject()->tag != "Player") return;
  if (positionSaved) positionSaved->setActive(true);
  if (GameManager* gm = GameManager::instance.get()) gm->LastPosition = lastPosition;
  startRoutine("hideAndRemove", hideAndRemove());
}

rl::Routine PositionSaved::hideAndRemove() {
  co_await rl::seconds(2.0);
  // Hidden before the destroy, since nothing here runs afterwards to hide it.
  if (positionSaved) positionSaved->setActive(false);
  rl::engine().destroy(gameObject());
}

static const auto reg = rl::Reflect<PositionSaved, rl::Component>("PositionSaved")
                            .field("positionSaved", &PositionSaved::positionSaved)
                            .field("lastPosition", &PositionSaved::lastPosition);

}  // namespace game
