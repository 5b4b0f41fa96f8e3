/*
 * Turns falls into lost lives through a counter in the progress store. The icons are only hidden
 * here, not brought back. The losing fall opens the fail panel, switches off the music held by the
 * finish trigger and then hands the loss to GameManager.
 */
#include "game/gameplay/faillevel.h"

#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/gamewin_trigger.h"
#include "game/progress/keys.h"

namespace game {

void Faillevel::FailLevel() {
  auto& s = rl::engine().store();
  // The count is reset only when a career level starts, so in other modes it runs on across levels.
  const int falls = s.addInt(keys::Health, 1);
  // The switch works on the total after adding: from a stored 0, the first fall gives 1 and hides
  // HI1.
  switch (falls) {
    case 1:
      if (HI1) HI1->setActive(false);
      break;
    case 2:
      if (HI2) HI2->setActive(false);
      break;
    case 3:
      if (HI3) HI3->setActive(false);
      break;
    case 4: {
      GameManager* gm = GameManager::instance.get();
      if (gm && gm->LevelFail_Panel) gm->LevelFail_Panel->setActive(true);
      if (auto* finish = rl::engine().findObjectOfType<GamewinTrigger>(); finish && finish->gamePlaybgm)
        finish->gamePlaybgm->setActive(false);
      if (gm)
        gm->callLevelFailed();
      else
        rl::engine().platform.log.error("Faillevel: no GameManager to report the lost level to");
      break;
    }
    // A fifth or later fall lands here, so the loss is not reported again.
    default:
      break;
  }
}

static const auto reg = rl::Reflect<Faillevel, rl::Component>("Faillevel")
                            .field("HI1", &Faillevel::HI1)
                            .field("HI2", &Faillevel::HI2)
                            .field("HI3", &Faillevel::HI3)
                            .op("FailLevel", &Faillevel::FailLevel);

}  // namespace game
