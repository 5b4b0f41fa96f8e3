/*
 * Takes the active player vehicle from the game manager once at start, finds the gun mount among
 * its children by name and shows it, then shows the fire button. If the vehicle or the mount is
 * missing, start reports it and returns early, leaving the button as placed.
 */
#include "game/riding/combat_level.h"

#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"
#include "game/riding/riding_refs.h"

namespace game {

void CombatLevel::start() {
  GameManager* gm = GameManager::instance.get();
  rl::GameObject* player = gm ? gm->activePlayer.get() : nullptr;
  if (!player) return MissingRef(*this, "CombatLevel", "GameManager.activePlayer");
  rl::GameObject* mount = player->findChild(mountName);
  if (!mount)
    return MissingRef(*this, "CombatLevel", "mountName (no such child on '" + player->name() + "')");
  mount->setActive(true);
  if (fireButton) fireButton->setActive(true);
}

namespace {
const auto reg = rl::Reflect<CombatLevel, rl::Component>("CombatLevel")
                     .field("mountName", &CombatLevel::mountName)
                     .field("fireButton", &CombatLevel::fireButton);
}  // namespace

}  // namespace game
