/*
 * Moves the stored mission number on by one and reloads the active scene.
 */
#include "game/highway/highway_next_mission.h"

#include "engine/engine.h"
#include "game/progress/keys.h"

namespace game {

void NextHighwayMission() {
  rl::Engine& e = rl::engine();
  const int mission = e.store().getInt(keys::SelectedMissionLevel);
  // Adding 1 here would overflow, so the same mission is loaded again.
  if (mission == INT32_MAX) {
    e.platform.log.warning("Highway: mission " + std::to_string(mission) + " has no next mission");
  } else {
    e.store().setInt(keys::SelectedMissionLevel, mission + 1);
  }
  e.loadScene(e.activeSceneName());
}

}  // namespace game
