// The game's part of the highway kit's next-mission operation: the next mission number, then the
// same scene again, which starts it.
#include "engine/engine.h"
#include "game/progress/keys.h"
#include "kits/highway/highway_gameplay.h"

namespace game {

static const bool nextMission = [] {
  rl::kits::HighwayGameplay::nextMissionHandler() = [] {
    rl::Engine& e = rl::engine();
    const int mission = e.store().getInt(keys::SelectedMissionLevel);
    if (mission == INT32_MAX) {
      e.platform.log.warning("Highway: mission " + std::to_string(mission) + " has no next mission");
    } else {
      e.store().setInt(keys::SelectedMissionLevel, mission + 1);
    }
    e.loadScene(e.activeSceneName());
  };
  return true;
}();

}  // namespace game
