/*
 * Writes four race settings to the progress store on awake, replacing earlier values, for later
 * readers to find.
 */
#include "game/frontend/menu_manager_race.h"

#include "engine/reflect.h"
#include "game/progress/keys.h"

namespace game {

void MenuManagerRace::awake() {
  auto& s = rl::engine().store();
  s.setString(keys::PlayerVehicle, "1");
  s.setString(keys::AiDifficulty, "Easy");
  s.setInt(keys::Opponents, 1);
  s.setInt(keys::Laps, 1);
}

static const auto reg = rl::Reflect<MenuManagerRace, rl::Component>("MenuManagerRace");

}  // namespace game
