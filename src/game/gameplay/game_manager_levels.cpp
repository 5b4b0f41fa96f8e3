// GameManager's level setups: one per mode, over the sequence they share.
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

namespace gm_parts {

// Runs the shared sequence in dependency order: the level gives the stats, the stats give speed
// and pose, and the placed vehicle gives the respawn point. A failed check returns at once and
// undoes nothing, so a bad vehicle index leaves the level object on and levelStats set, but no
// intro starts.
bool setUpLevel(GameManager& gm, const ModeSetup& m, int n, int vehicleIndex, std::optional<float> speed,
                const std::function<void()>& afterPose) {
  // level number and its display
  gm.*m.number = n;
  // The player sees numbers from 1 in either scheme: a stored 3 shows as 3 in a one-based mode and
  // as 4 in a zero-based one. Free ride has no number to show.
  if (!m.freeRide) {
    const int shown = m.oneBased ? n : n + 1;
    showNumber(gm.levelnotxt, shown);
    showNumber(gm.levelnotxt1, shown);
  }

  // the level object
  rl::GameObject* container = (gm.*m.levels).get();
  if (!container) {
    MissingRef(gm, "GameManager", m.container, std::string(m.op) + " sets up no level");
    return false;
  }
  // Turns the stored number into a child index: 3 gives child 2 when one-based and child 3 when
  // zero-based. A one-based 0 gives -1, which must be caught before the cast to size_t would make
  // it a huge index.
  const long index = m.oneBased ? long(n) - 1 : long(n);
  rl::GameObject* level = index >= 0 ? container->child(size_t(index)) : nullptr;
  if (!level) {
    log().error(std::string("GameManager.") + m.op + ": level " + std::to_string(n) +
                " has no object under '" + container->name() + "' (" +
                std::to_string(container->childCount()) + " levels)");
    return false;
  }
  // Written through the member pointer, so each mode fills its own field; career and free ride
  // both use activeLevel.
  gm.*m.active = level;
  level->setActive(true);
  gm.levelStats = level->get<LevelStats>();
  if (!gm.levelStats) {
    log().error(std::string("GameManager.") + m.op + ": level object '" + level->name() +
                "' has no LevelStats");
    return false;
  }

  // the vehicle
  if (vehicleIndex < 0 || size_t(vehicleIndex) >= gm.vehicles.size() || !gm.vehicles[size_t(vehicleIndex)]) {
    log().error(std::string("GameManager.") + m.op + ": vehicle " + std::to_string(vehicleIndex) +
                " is not in vehicles (" + std::to_string(gm.vehicles.size()) + " entries)");
    return false;
  }
  // The check above has ruled out a negative index, one past the end and an empty slot, so player
  // is used below without a null test.
  gm.activePlayer = gm.vehicles[size_t(vehicleIndex)];
  rl::GameObject* player = gm.activePlayer.get();
  // A speed passed by the caller wins over the level's speedVal; free ride passes 300, the other
  // modes pass none. A vehicle without a controller is still placed and used.
  if (auto* controller = player->get<rl::kits::VehicleController>())
    controller->speed = speed.value_or(gm.levelStats->speedVal);
  player->setActive(true);

  // start pose
  if (rl::GameObject* pose = gm.levelStats->PlayerPosition.get())
    player->setPose(pose->position(), pose->rotation());

  // mode extras that need the placed vehicle
  if (afterPose) afterPose();

  // the intro
  if (!m.freeRide) gm.startRoutine("LevelAnims", gm.LevelAnims());

  // the first respawn point
  rl::GameObject* point = rl::engine().create("DefaultPoint");
  // Built from the vehicle's final pose, so it has to follow setPose and afterPose. It sits 2
  // units higher: a start at y = 5 gives a respawn at y = 7. It gives LevelFailure_Script a place
  // to put the vehicle from the start of the level.
  point->setPose(player->position() + glm::vec3(0, 2, 0), player->rotation());
  gm.CheckPoint = point;

  // the finish marker
  if (!m.freeRide) {
    rl::GameObject* marker = nullptr;
    // A missing template or endPos simply means no finish marker; it is not treated as an error.
    if (rl::GameObject* skid = gm.SkidAnimation.get(); skid && gm.levelStats && gm.levelStats->endPos)
      marker = rl::engine().instantiate(*skid, gm.levelStats->endPos.get());
    if (marker && m.hideMarkerChild)
      if (rl::GameObject* first = marker->child(0)) first->setActive(false);
  }
  return true;
}

}  // namespace gm_parts

// Level setups

void GameManager::SetLevelData() {
  // Sets up the career level, whose number counts from 1. The start event goes out before
  // setUpLevel checks anything, so it is reported even if the level or vehicle turns out to be
  // missing.
  const int n = prefs().getInt(&_playerPrefsController::_selectedLevelNo);
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start,
                             "Single Player Level " + rl::plainInt(n) + " Start");

  // Weather: level 13 is in both lists, so it ends with snow, rain and the rain sky.
  if (n == 2 || n == 7 || n == 13) {
    setSky(skybox3);
    setShown(SnowParticle, true);
  }
  if (n == 3 || n == 8 || n == 13) {
    setShown(RainParticle, true);
    setSky(skybox2);
  }
  if (rl::GameObject* levels = Levels.get())
    for (auto& child : levels->children()) child->setActive(false);

  // The loop above has switched off every child of Levels, so the one setUpLevel turns on is the
  // only one of them showing.
  setLivesShown(*this, true);
  setShown(levelNumber, true);
  setShown(freeModeLevels, false);
  setShown(countdownimg, false);

  // The flags say one-based, not free ride, marker kept whole. The member pointers are not bound
  // to an object, so one static table serves any GameManager.
  static const ModeSetup career{
      "SetLevelData", "Levels", &GameManager::Levels, &GameManager::activeLevel, &GameManager::levelNo, true,
      false,          false};
  // The time display depends on levelStats, which setUpLevel fills in before it calls this lambda;
  // read any earlier, it would belong to no level or to a former one. The lambda runs before
  // setUpLevel returns, so capturing this is enough.
  setUpLevel(*this, career, n, prefs().getInt(&_playerPrefsController::selectedGun), std::nullopt,
             [this] { setShown(timeBase, levelStats && !levelStats->unlimttedTime); });
}

void GameManager::SetLevelDataTimeTial() {
  // The number comes from the time-trial key in the store, while the vehicle is the same
  // selectedGun choice that career uses.
  const int n = store().getInt(keys::SelectedLevelNoTimeTrial);
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start,
                             "Time Trial Level " + rl::plainInt(n) + " Start");
  setShown(vhcCanvaslevel, true);
  setLivesShown(*this, true);
  setShown(levelNumber, true);
  setShown(countdownimg, true);

  // The last flag hides the first child of the finish marker, which the other modes leave as it
  // is.
  static const ModeSetup timeTrial{"SetLevelDataTimeTial",
                                   "timeTrialLevels",
                                   &GameManager::timeTrialLevels,
                                   &GameManager::activeLeveltt,
                                   &GameManager::levelnotimeTrial,
                                   true,
                                   false,
                                   true};
  setUpLevel(*this, timeTrial, n, prefs().getInt(&_playerPrefsController::selectedGun), std::nullopt,
             [this, n] {
               // Later levels keep the countdown the scene content gives them.
               if (n <= 20) {
                 // countDownFunction takes seconds off this value, so 210 gives three and a half
                 // minutes. The text is set here too, so it is right before the first tick. A
                 // setup that fails earlier leaves both untouched.
                 countdownTime = 210;
                 if (rl::Text* t = countdownTimeText.get()) t->text = "210";
               }
             });
}

void GameManager::SetLevelDataRampMode() {
  // Ramp levels count from 1 and have no countdown. With no afterPose given, setUpLevel goes
  // straight from placing the vehicle to the intro.
  const int n = store().getInt(keys::SelectedLevelNoRamp);
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start, "Ramp Level " + rl::plainInt(n) + " Start");
  setShown(vhcCanvaslevel, true);
  setLivesShown(*this, true);
  setShown(levelNumber, true);
  setShown(countdownimg, false);

  static const ModeSetup ramp{"SetLevelDataRampMode",
                              "RampModeLevels",
                              &GameManager::RampModeLevels,
                              &GameManager::activeLevelrm,
                              &GameManager::levelnoRamp,
                              true,
                              false,
                              false};
  setUpLevel(*this, ramp, n, prefs().getInt(&_playerPrefsController::selectedGun), std::nullopt);
}

void GameManager::SetLevelDataHurdleMode() {
  // Hurdle numbers count from 0: a stored 0 picks the first child of HurdleLevels and is shown as
  // level 1.
  const int n = store().getInt(keys::LevelsHurdleMode);
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start,
                             "Hurdle Level " + rl::plainInt(n) + " Start");
  setSky(skybox2);
  setShown(vhcCanvaslevel, true);
  setLivesShown(*this, true);
  setShown(levelNumber, true);
  setShown(countdownimg, false);

  static const ModeSetup hurdle{"SetLevelDataHurdleMode",
                                "HurdleLevels",
                                &GameManager::HurdleLevels,
                                &GameManager::activeLevelHm,
                                &GameManager::levelnoHurdle,
                                false,
                                false,
                                false};
  setUpLevel(*this, hurdle, n, prefs().getInt(&_playerPrefsController::selectedGun), std::nullopt);
}

void GameManager::SetLevelDatafm() {
  // Sets up free ride, with numbers from 0. The freeRide flag leaves out the level number, the
  // intro and the finish marker, but the level object still needs its LevelStats.
  const int n = store().getInt(keys::LevelsNewFreeMode);
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start, "Free Mode   Start");
  setSky(Skybox3);
  setLivesShown(*this, true);
  // In the other modes LevelAnims shows the pause button at its end. That routine does not run in
  // free ride, so the button is shown here.
  setShown(pauseButton, true);
  setShown(vhcCanvaslevel, true);
  setShown(multiPlayerMode, false);
  setShown(levelNumber, false);
  setShown(countdownimg, false);

  // Writes the same activeLevel and levelNo fields as career, so code reading them cannot tell the
  // two modes apart by the field alone.
  static const ModeSetup freeRide{"SetLevelDatafm",
                                  "NewfreeModeLevels",
                                  &GameManager::NewfreeModeLevels,
                                  &GameManager::activeLevel,
                                  &GameManager::levelNo,
                                  false,
                                  true,
                                  false};
  // The vehicle index comes from free ride's own bike key instead of selectedGun, and the fixed
  // speed of 300 replaces the level's speedVal.
  setUpLevel(*this, freeRide, n, store().getInt(keys::NewFreeModeBike), 300.f);
}

}  // namespace game
