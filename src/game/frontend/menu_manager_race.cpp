/*
 * Writes the race kit's default settings to the progress store on waking, under keys that
 * GameManager's multiplayer setup also writes.
 */
#include "game/frontend/menu_manager_race.h"

#include "engine/reflect.h"

namespace game {

void MenuManagerRace::awake() {
  auto& s = rl::engine().store();
  s.setString("PlayerVehicle", "1");
  s.setString("AiDifficulty", "Easy");
  s.setInt("Opponents", 1);
  s.setInt("Laps", 1);
}

static const auto reg = rl::Reflect<MenuManagerRace, rl::Component>("MenuManagerRace");

}  // namespace game
