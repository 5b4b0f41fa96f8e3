/*
 * Ends a ground level when the player reaches the finish volume. On entry the stored mode flags
 * pick one of two end operations, the background music object gives way to the clapping, and the
 * chosen end is scheduled by name for three seconds later. Both ends show the victory effect,
 * report the win to GameManager and hide the vehicle that entered. The countdownStop flag is
 * shared with GameManager::countDownFunction, which runs the time-trial clock only while it is
 * set.
 */
#include "game/gameplay/gamewin_trigger.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"
#include "game/progress/keys.h"
#include "kits/vehicle/vehicle_controller.h"

namespace game {

void GamewinTrigger::awake() {
  countdownStop = true;
}

void GamewinTrigger::onTriggerEnter(rl::Collider* other) {
  if (!other || !other->gameObject()) return;
  auto& s = rl::engine().store();
  const bool player = other->gameObject()->tag == "Player";
  const char* end = nullptr;
  // The order decides when several flags are set: time trial comes before free mode, then ramp,
  // then hurdle. With LevelMode at 1 and the other flags at 0 no branch matches, and nothing is
  // scheduled.
  if (player && s.getInt(keys::TimeTrialMode) != 1 && s.getInt(keys::RampMode) == 0 &&
      s.getInt(keys::LevelMode) == 0 && s.getInt(keys::HurdleMode) == 0)
    end = "EndGame";
  else if (s.getInt(keys::TimeTrialMode) == 1 && player)
    end = "EndGame_Time";
  else if (player && s.getInt(keys::FreeMode) == 1)
    end = "EndGame";
  else if (player && s.getInt(keys::RampMode) == 1)
    end = "EndGame_Time";
  else if (player && s.getInt(keys::HurdleMode) == 1)
    end = "EndGame_Time";
  if (!end) return;  // the race's finish is the racing kit's

  if (gamePlaybgm) gamePlaybgm->setActive(false);
  if (clapAudio) clapAudio->setActive(true);
  Col = other->gameObject();
  // A second collider of the same vehicle schedules the end again; the result screen shows once.
  invoke(end, 3.f);
}

// Col may be just a part of the vehicle, so the search climbs to the object holding the controller
// and switches that one off.
void GamewinTrigger::hideVehicle() {
  if (!Col) return;
  if (auto* vehicle = Col->getInParent<rl::kits::VehicleController>())
    vehicle->gameObject()->setActive(false);
}

void GamewinTrigger::EndGame() {
  if (victoryEffect) victoryEffect->setActive(true);
  hideVehicle();
  if (auto* gm = rl::engine().findObjectOfType<GameManager>()) gm->UpdateObjective();
}

void GamewinTrigger::EndGame_Time() {
  if (victoryEffect) victoryEffect->setActive(true);
  // Stops countDownFunction from here on, so the clock cannot run out behind the result screen. A
  // ramp finish leaves the flag set.
  if (rl::engine().store().getInt(keys::RampMode) != 1) countdownStop = false;
  if (auto* gm = rl::engine().findObjectOfType<GameManager>()) gm->UpdateObjectivett();
  hideVehicle();
}

// The ends are invoked by name, so the op names here must match the strings in onTriggerEnter.
static const auto reg = rl::Reflect<GamewinTrigger, rl::Component>("GamewinTrigger")
                            .field("clapAudio", &GamewinTrigger::clapAudio)
                            .field("victoryEffect", &GamewinTrigger::victoryEffect)
                            .field("gamePlaybgm", &GamewinTrigger::gamePlaybgm)
                            .field("countdownStop", &GamewinTrigger::countdownStop)
                            .field("Col", &GamewinTrigger::Col)
                            .op("EndGame", &GamewinTrigger::EndGame)
                            .op("EndGame_Time", &GamewinTrigger::EndGame_Time);

}  // namespace game
