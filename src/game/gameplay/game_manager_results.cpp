// GameManager's win and loss reports, handed to the result screens of UIManager.
#include "engine/audio.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/gameplay/game_manager_parts.h"
#include "game/gameplay/gamewin_trigger.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/keys.h"
#include "game/support.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace game {

using namespace gm_parts;

// Win and loss reports

void GameManager::UpdateObjective() {
  // Reports a win from GamewinTrigger::EndGame. The time is written and the vehicle canvas hidden
  // before UIManager is looked up, so both happen even when no result screen can follow.
  showNumber(timeText, rl::roundToInt(timePlayingGame));
  setShown(vhcCanvaslevel, false);
  if (UIManager* ui = uiManager())
    startRoutine("GameOverUI", ui->GameOverUI(true, 6.f));
  else
    log().error("GameManager.UpdateObjective: no UIManager in the scene");
}

void GameManager::UpdateObjectivett() {
  // Time trial, ramp and hurdle all report here, so the same rounded time goes to all three texts;
  // showNumber skips the ones that are not set.
  const int shown = rl::roundToInt(timePlayingGame);
  showNumber(timeText1, shown);
  showNumber(timeTextRamp, shown);
  showNumber(timeTextHurdle, shown);
  setShown(vhcCanvaslevel, false);

  UIManager* ui = uiManager();
  if (!ui) {
    log().error("GameManager.UpdateObjectivett: no UIManager in the scene");
    return;
  }
  // Not tied to the current mode: all time-trial levels unlocked hides the button in ramp and hurdle too.
  if (store().getInt(keys::UnlockedLevelNott) >= 20 || store().getInt(keys::UnlockedLevelNoRm) > 14 ||
      store().getInt(keys::UnlockedLevelHurdleMode) > 9)
    setShown(ui->Next, false);

  // Ramp is tested before hurdle, so it wins if both flags are 1. With neither set, the win counts
  // as a time trial.
  const bool ramp = store().getInt(keys::RampMode) == 1;
  const bool hurdle = store().getInt(keys::HurdleMode) == 1;
  if (!ramp && !hurdle)
    startRoutine("GameOverUItt", ui->GameOverUItt(true, 6.f));
  else if (ramp)
    startRoutine("GameOverUIrm", ui->GameOverUIrm(true, 6.f));
  else
    startRoutine("GameOverUIHm", ui->GameOverUIHm(true, 6.f));
}

// Takes damage off and reports the loss once. From 30, a hit of 20 leaves 10; a second gives -10
// and starts the loss screen.
void GameManager::ReducePlayerHealth(float damage) {
  playerHealth -= damage;
  if (rl::Slider* s = HealthSlider.get()) s->setValue(playerHealth);
  if (playerHealth <= 0 && deadOnce) {
    // Cleared before anything else, so further hits while health is at or below zero cannot start
    // the screen again.
    deadOnce = false;
    UIManager* ui = uiManager();
    if (!ui) {
      log().error("GameManager.ReducePlayerHealth: no UIManager in the scene");
      return;
    }
    ui->DisableAllControls();
    startRoutine("GameOverUI", ui->GameOverUI(false, 2.f));
  }
}

void GameManager::callLevelFailed() {
  // The player is found by tag, not through activePlayer, and is switched off before the loss
  // screen starts.
  if (rl::GameObject* player = rl::engine().findWithTag("Player")) player->setActive(false);
  // This path neither reads nor sets deadOnce, so each call starts the loss screen.
  if (UIManager* ui = uiManager())
    startRoutine("GameOverUI", ui->GameOverUI(false, 1.f));
  else
    log().error("GameManager.callLevelFailed: no UIManager in the scene");
}

}  // namespace game
