/*
 * Passes a button press on to the GameManager as a time-trial win through UpdateObjectivett, or
 * logs an error when there is no GameManager to receive it.
 */
#include "game/gameplay/level_completed_time_trial.h"

#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"

namespace game {

void LevelCompletedTimeTrial::OnClickNexttt() {
  if (GameManager* gm = GameManager::instance.get())
    gm->UpdateObjectivett();
  else
    rl::engine().platform.log.error("LevelCompletedTimeTrial: no GameManager to report the win to");
}

static const auto reg = rl::Reflect<LevelCompletedTimeTrial, rl::Component>("LevelCompletedTimeTrial")
                            .op("OnClickNexttt", &LevelCompletedTimeTrial::OnClickNexttt);

}  // namespace game
