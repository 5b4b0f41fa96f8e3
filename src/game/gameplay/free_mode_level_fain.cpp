/*
 * Ends a free ride when the player enters the trigger: it opens the fail window, silences music
 * and vehicle, and stops time.
 */
#include "game/gameplay/free_mode_level_fain.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"

namespace game {

void FreeModeLevelFain::onTriggerEnter(rl::Collider* other) {
  if (!other || other->gameObject()->tag != "Player") return;
  if (LevelFailWindow) LevelFailWindow->setActive(true);
  if (GameManager* gm = GameManager::instance.get()) {
    if (gm->gameplay1audio) gm->gameplay1audio->setActive(false);
    if (gm->gameplay2audio) gm->gameplay2audio->setActive(false);
  }
  // The audio child is searched from the top of the player's hierarchy, since the collider may be
  // on a nested part.
  if (rl::GameObject* player = rl::engine().findWithTag("Player"))
    if (rl::GameObject* sources = player->root()->findChild("All Audio Sources")) sources->setActive(false);
  // GameManager::onEnable() sets the scale back to 1.
  rl::engine().time.timeScale = 0;
}

static const auto reg = rl::Reflect<FreeModeLevelFain, rl::Component>("FreeModeLevelFain")
                            .field("LevelFailWindow", &FreeModeLevelFain::LevelFailWindow);

}  // namespace game
