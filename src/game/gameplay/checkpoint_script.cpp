/*
 * Records this object in GameManager as the respawn point when the player enters its trigger, and
 * shows the position-saved popup for two seconds.
 */
#include "game/gameplay/checkpoint_script.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"

namespace game {

void CheckPoint_Script::onTriggerEnter(rl::Collider* other) {
  if (!other || other->gameObject()->tag != "Player") return;
  GameManager* gm = GameManager::instance.get();
  if (!gm) {
    rl::engine().platform.log.error("CheckPoint_Script: no GameManager to save the checkpoint in");
    return;
  }
  gm->CheckPoint = gameObject();
  gm->LastPosition = gameObject();
  if (gm->PositionSaved) gm->PositionSaved->setActive(true);
  // The delayed call goes by name, so the string has to match the op registered below.
  invoke("TurnOFF", 2.f);
}

void CheckPoint_Script::TurnOFF() {
  // Looks the manager up again, because it may be gone after the delay.
  if (GameManager* gm = GameManager::instance.get(); gm && gm->PositionSaved)
    gm->PositionSaved->setActive(false);
}

static const auto reg = rl::Reflect<CheckPoint_Script, rl::Component>("CheckPoint_Script")
                            .op("TurnOFF", &CheckPoint_Script::TurnOFF);

}  // namespace game
