/*
 * Prepares the gameplay scene for the selected play mode and serves its settings window, music and
 * buttons. On awake, CheckPlayModes takes the mode from currentPlayMode, switches scene objects
 * and, except for the race, clears stored flags of other modes and passes control to that mode's
 * level setup method. The race is set up in place, by writing the racing kit's settings to the
 * progress store. onEnable resets time and fills the displays from stored values, while update
 * adds up play time and drives the countdown once StartTheGame is set.
 */
#include "game/gameplay/game_manager.h"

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
#include "game/progress/play_mode.h"
#include "game/support.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace game {

// Points at the manager that woke last, since awake overwrites it without a check. Faillevel
// reports a lost level through it and copes with it being empty.
rl::Ref<GameManager> GameManager::instance;

using namespace gm_parts;

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameManager::awake() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBanner();
  // Set before CheckPlayModes, so code called during the mode setup can already reach this manager
  // through the static reference.
  instance = this;
  CheckPlayModes();
}

void GameManager::onEnable() {
  // The time scale belongs to the engine, not to this object, so a freeze set elsewhere, as by the
  // free-ride fail window, could still be in force. Writing 1 lets time run again.
  rl::engine().time.timeScale = 1;

  // The listener is set from the stored volume and then back to full on purpose: the sliders show
  // the stored settings, the gameplay scene itself always starts at full volume.
  auto& audio = rl::engine().module<rl::AudioSystem>();
  audio.masterVolume = prefs().getFloat(&_playerPrefsController::soundsVol);
  if (rl::Slider* s = soundsVol.get()) s->setValue(prefs().getFloat(&_playerPrefsController::soundsVol));
  if (rl::Slider* s = SenstivityVol.get())
    s->setValue(prefs().getFloat(&_playerPrefsController::_senstivity));
  audio.masterVolume = 1.0f;

  showNumber(currencyText, store().getInt(keys::TotalCoins));
  showNumber(coinsText, store().getInt(keys::TotalCoins));
  showNumber(gemsText, store().getInt(keys::TotalGems));

  // Both lookups search this game object and replace whatever the scene put in the two registered
  // fields. A component that is not there leaves its field null.
  myAudio = gameObject()->get<rl::AudioSource>();
  timerRef = gameObject()->get<Timer>();
  TurnOFF_All();
}

void GameManager::update() {
  // Play time also grows while StartTheGame is still false, so it includes the wait before the
  // start.
  timePlayingGame += rl::engine().time.deltaTime;
  if (StartTheGame) countDownFunction();
}

// ---------------------------------------------------------------------------------------------
// Mode dispatch

void GameManager::CheckPlayModes() {
  // Read once into a constant, because the branches below clear mode flags in the store. Asking
  // again halfway through could give a different answer.
  const PlayMode mode = currentPlayMode();
  if (mode == PlayMode::Career) {
    // Refills the lives for Faillevel, which counts falls upwards under this key: from 0, the
    // third fall hides the last icon and the fourth loses the level.
    store().setInt(keys::Health, 0);
    setShown(multiPlayerMode, false);
    setShown(freeModeLevels, false);
    // Career clears all four flags because none of them is its own. This comes before
    // SetLevelData, so anything that reads them during level setup finds them at zero.
    for (const char* k : {keys::FreeMode, keys::TimeTrialMode, keys::HurdleMode, keys::RampMode})
      store().setInt(k, 0);
    SetLevelData();
    return;
  }

  if (mode == PlayMode::Race) {
    if (UIManager* ui = uiManager()) ui->DisableAllControls();
    setShown(vhcCanvaslevel, false);
    setShown(gameplay1audio, false);
    setShown(gameplay2audio, true);
    setShown(freeModeLevels, false);
    setShown(timeTrialLevels, false);
    setLivesShown(*this, false);
    setShown(pauseButton, true);
    rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start, "Multi Player Mode  Start");
    setShown(MultiplayerTrack, true);
    setShown(MultiplayerTrack1, true);

    // Both values are chosen together and written further down. The number of opponents is the MM
    // value plus one: a stored 1 gives two opponents at Medium, a stored 2 gives three at Hard.
    int opponents = 0;
    const char* difficulty = nullptr;
    switch (store().getInt(keys::MM)) {
      case 0:
        opponents = 1, difficulty = "Medium";
        break;
      case 1:
        opponents = 2, difficulty = "Medium";
        break;
      case 2:
        opponents = 3, difficulty = "Hard";
        break;
      default:
        // An MM value outside 0 to 2 ends the setup here. No kit setting is written,
        // multiPlayerMode is not switched on, and difficulty, still null at this point, does not
        // reach setString.
        return;
    }
    // The racing kit reads its settings when its objects are enabled, so they are written before the
    // race content is shown: the kit then always sees this race's settings.
    store().setString(keys::PlayerVehicle, "1");
    // The cases that get this far have all set difficulty, so the pointer is not null. A new case
    // must set both values.
    store().setString(keys::AiDifficulty, difficulty);
    store().setInt(keys::Opponents, opponents);
    store().setInt(keys::Laps, 1);
    setShown(multiPlayerMode, true);
    setShown(fxCamera, false);
    setShown(levelMode, false);
    setShown(levelnoui, false);
    setShown(startEndRefrence, false);
    setShown(gems, false);
    // Switches on the whole object that carries the source, so this also works when the scene
    // keeps that object inactive.
    if (rl::AudioSource* music = MusicPlayer.get()) music->gameObject()->setActive(true);
    return;
  }

  // From here on each mode ends in its own setup method, called after the flags are cleared. There
  // is no final else, so a mode not named in this method changes nothing.
  if (mode == PlayMode::TimeTrial) {
    setShown(multiPlayerMode, false);
    setShown(timeTrialLevels, true);
    // TimeTrialMode is left out because it is the mode in play; clearing the other three makes
    // sure no second flag of the four stays set. A new mode flag would have to join these lists.
    for (const char* k : {keys::FreeMode, keys::HurdleMode, keys::RampMode}) store().setInt(k, 0);
    SetLevelDataTimeTial();
  } else if (mode == PlayMode::Ramp) {
    setShown(multiPlayerMode, false);
    setShown(RampModeLevels, true);
    for (const char* k : {keys::FreeMode, keys::TimeTrialMode, keys::HurdleMode}) store().setInt(k, 0);
    SetLevelDataRampMode();
  } else if (mode == PlayMode::Hurdle) {
    setShown(multiPlayerMode, false);
    // Hurdle also hides the time trial and ramp containers, so the result does not depend on
    // whether the scene was saved with them on.
    setShown(timeTrialLevels, false);
    setShown(RampModeLevels, false);
    setShown(HurdleLevels, true);
    for (const char* k : {keys::FreeMode, keys::TimeTrialMode, keys::RampMode}) store().setInt(k, 0);
    SetLevelDataHurdleMode();
  } else if (mode == PlayMode::FreeRide) {
    // Free ride changes only flags in this branch and shows or hides nothing, so SetLevelDatafm
    // gets the scene objects as it finds them.
    for (const char* k : {keys::HurdleMode, keys::TimeTrialMode, keys::RampMode}) store().setInt(k, 0);
    SetLevelDatafm();
  }
}

// ---------------------------------------------------------------------------------------------
// Settings, music and buttons

void GameManager::setSounds(rl::Slider* slider) {
  // The slider comes in as the argument of an operation registered by name, so it can be null. The
  // stored volume and the audible one then both stay as they were.
  if (!slider) {
    log().error("GameManager.setSounds: no slider given");
    return;
  }
  // Stored first and then read back, so the listener gets the value the settings hold. A slider at
  // 0.4 sets the volume to 0.4 now; when onEnable next runs, the slider shows 0.4 again while the
  // listener ends up at 1.
  prefs().setFloat(&_playerPrefsController::soundsVol, slider->value);
  rl::engine().module<rl::AudioSystem>().masterVolume = prefs().getFloat(&_playerPrefsController::soundsVol);
}

void GameManager::setSenstivity(rl::Slider* slider) {
  if (!slider) {
    log().error("GameManager.setSenstivity: no slider given");
    return;
  }
  // Sensitivity is only stored. Unlike the volume, it is not applied in this method, so code that
  // depends on it has to read the setting.
  prefs().setFloat(&_playerPrefsController::_senstivity, slider->value);
}

void GameManager::_ChangeMusic() {
  // An empty list has to leave here: the next line would turn Ind into 0, and MusicList has no
  // element 0 to read.
  if (MusicList.empty()) return;
  // Steps to the next clip and wraps round. With three clips, 0 goes to 1, 1 to 2, and 2 back to
  // 0, since 2 + 1 is not below 3. A negative or too large Ind set in the scene also becomes 0,
  // which keeps the index below in range. Ind advances even when no MusicPlayer is set.
  Ind = Ind + 1 >= int(MusicList.size()) || Ind < 0 ? 0 : Ind + 1;
  if (rl::AudioSource* music = MusicPlayer.get()) {
    music->clip = MusicList[size_t(Ind)];
    music->play();
  }
}

void GameManager::OnClickSeetingsButton() {
  setShown(settingpanel, true);
}

void GameManager::OnClickSeetingsButtonCross() {
  setShown(settingpanel, false);
}

void GameManager::activeNosPartical() {
  // Vehicles and particals are matched by position, and the effects go on for the whole list, not
  // just for the active player. With five vehicles and three effects, entries 0 to 2 are shown
  // before the error at index 3 ends the loop. Surplus effects are left alone.
  for (size_t i = 0; i < vehicles.size(); ++i) {
    if (i >= particals.size()) {
      log().error("GameManager.activeNosPartical: particals has " + std::to_string(particals.size()) +
                  " entries for " + std::to_string(vehicles.size()) + " vehicles");
      return;
    }
    setShown(particals[i], true);
  }
}

void GameManager::resetPlayer() {
  // The static reference is tried first; the search through the scene is the fallback for when it
  // is not set.
  rl::kits::VehicleManager* manager = rl::kits::VehicleManager::instance.get();
  if (!manager) manager = rl::engine().findObjectOfType<rl::kits::VehicleManager>();
  if (!manager) {
    log().error("GameManager.resetPlayer: no VehicleManager in the scene");
    return;
  }
  manager->resetVehicle();
}

void GameManager::_playSound(rl::AudioClip* clip) {
  // With no _audio source set, the request is dropped without a log entry.
  if (rl::AudioSource* source = _audio.get()) source->playOneShot(clip, 1.f);
}

// ---------------------------------------------------------------------------------------------

static const auto reg = rl::Reflect<GameManager, rl::Component>("GameManager")
                            .staticField("instance", &GameManager::instance)
                            .field("Levels", &GameManager::Levels)
                            .field("timeTrialLevels", &GameManager::timeTrialLevels)
                            .field("RampModeLevels", &GameManager::RampModeLevels)
                            .field("HurdleLevels", &GameManager::HurdleLevels)
                            .field("NewfreeModeLevels", &GameManager::NewfreeModeLevels)
                            .field("freeModeLevels", &GameManager::freeModeLevels)
                            .field("MultiplayerTrack", &GameManager::MultiplayerTrack)
                            .field("MultiplayerTrack1", &GameManager::MultiplayerTrack1)
                            .field("multiPlayerMode", &GameManager::multiPlayerMode)
                            .field("levelMode", &GameManager::levelMode)
                            .field("myraceReward", &GameManager::myraceReward)
                            .field("fxCamera", &GameManager::fxCamera)
                            .field("activeLevel", &GameManager::activeLevel)
                            .field("activeLeveltt", &GameManager::activeLeveltt)
                            .field("activeLevelrm", &GameManager::activeLevelrm)
                            .field("activeLevelHm", &GameManager::activeLevelHm)
                            .field("levelStats", &GameManager::levelStats)
                            .field("levelNo", &GameManager::levelNo)
                            .field("levelnotimeTrial", &GameManager::levelnotimeTrial)
                            .field("levelnoRamp", &GameManager::levelnoRamp)
                            .field("levelnoHurdle", &GameManager::levelnoHurdle)
                            .field("vehicles", &GameManager::vehicles)
                            .field("activePlayer", &GameManager::activePlayer)
                            .field("CheckPoint", &GameManager::CheckPoint)
                            .field("LastPosition", &GameManager::LastPosition)
                            .field("SkidAnimation", &GameManager::SkidAnimation)
                            .field("timePlayingGame", &GameManager::timePlayingGame)
                            .field("targetTime", &GameManager::targetTime)
                            .field("countdownTime", &GameManager::countdownTime)
                            .field("playerHealth", &GameManager::playerHealth)
                            .field("deadOnce", &GameManager::deadOnce)
                            .field("StartTheGame", &GameManager::StartTheGame)
                            .field("Ind", &GameManager::Ind)
                            .field("levelNumber", &GameManager::levelNumber)
                            .field("levelnotxt", &GameManager::levelnotxt)
                            .field("levelnotxt1", &GameManager::levelnotxt1)
                            .field("countdownimg", &GameManager::countdownimg)
                            .field("countdownTimeText", &GameManager::countdownTimeText)
                            .field("timeBase", &GameManager::timeBase)
                            .field("HealthSlider", &GameManager::HealthSlider)
                            .field("healthImage1", &GameManager::healthImage1)
                            .field("healthImage2", &GameManager::healthImage2)
                            .field("healthImage3", &GameManager::healthImage3)
                            .field("pauseButton", &GameManager::pauseButton)
                            .field("missionInstructionBox", &GameManager::missionInstructionBox)
                            .field("missionText", &GameManager::missionText)
                            .field("coinsText", &GameManager::coinsText)
                            .field("gemsText", &GameManager::gemsText)
                            .field("currencyText", &GameManager::currencyText)
                            .field("timeText", &GameManager::timeText)
                            .field("timeText1", &GameManager::timeText1)
                            .field("timeTextRamp", &GameManager::timeTextRamp)
                            .field("timeTextHurdle", &GameManager::timeTextHurdle)
                            .field("settingpanel", &GameManager::settingpanel)
                            .field("soundsVol", &GameManager::soundsVol)
                            .field("SenstivityVol", &GameManager::SenstivityVol)
                            .field("LevelFail_Panel", &GameManager::LevelFail_Panel)
                            .field("PositionSaved", &GameManager::PositionSaved)
                            .field("BigImages", &GameManager::BigImages)
                            .field("SmallImages", &GameManager::SmallImages)
                            .field("vhcCanvaslevel", &GameManager::vhcCanvaslevel)
                            .field("VhcControls_", &GameManager::VhcControls_)
                            .field("Pressuehorn", &GameManager::Pressuehorn)
                            .field("levelnoui", &GameManager::levelnoui)
                            .field("gems", &GameManager::gems)
                            .field("startEndRefrence", &GameManager::startEndRefrence)
                            .field("IntroCamera", &GameManager::IntroCamera)
                            .field("Vhc_Camera", &GameManager::Vhc_Camera)
                            .field("myAudio", &GameManager::myAudio)
                            .field("_audio", &GameManager::_audio)
                            .field("Voice", &GameManager::Voice)
                            .field("CountSounds", &GameManager::CountSounds)
                            .field("MusicPlayer", &GameManager::MusicPlayer)
                            .field("MusicList", &GameManager::MusicList)
                            .field("gameplay1audio", &GameManager::gameplay1audio)
                            .field("gameplay2audio", &GameManager::gameplay2audio)
                            .field("SnowParticle", &GameManager::SnowParticle)
                            .field("RainParticle", &GameManager::RainParticle)
                            .field("skybox2", &GameManager::skybox2)
                            .field("skybox3", &GameManager::skybox3)
                            .field("Skybox3", &GameManager::Skybox3)
                            .field("Data", &GameManager::Data)
                            .field("timerRef", &GameManager::timerRef)
                            .field("particals", &GameManager::particals)
                            .op("CheckPlayModes", &GameManager::CheckPlayModes)
                            .op("SetLevelData", &GameManager::SetLevelData)
                            .op("SetLevelDataTimeTial", &GameManager::SetLevelDataTimeTial)
                            .op("SetLevelDataRampMode", &GameManager::SetLevelDataRampMode)
                            .op("SetLevelDataHurdleMode", &GameManager::SetLevelDataHurdleMode)
                            .op("SetLevelDatafm", &GameManager::SetLevelDatafm)
                            .op("setSounds", &GameManager::setSounds)
                            .op("setSenstivity", &GameManager::setSenstivity)
                            .op("_ChangeMusic", &GameManager::_ChangeMusic)
                            .op("OnClickSeetingsButton", &GameManager::OnClickSeetingsButton)
                            .op("OnClickSeetingsButtonCross", &GameManager::OnClickSeetingsButtonCross)
                            .op("activeNosPartical", &GameManager::activeNosPartical)
                            .op("resetPlayer", &GameManager::resetPlayer)
                            .op("_playSound", &GameManager::_playSound)
                            .op("LevelAnims", &GameManager::LevelAnims)
                            .op("Typer", &GameManager::Typer)
                            .op("DeactiveMissionDialog", &GameManager::DeactiveMissionDialog)
                            .op("StartLevel", &GameManager::StartLevel)
                            .op("StartTimer", &GameManager::StartTimer)
                            .op("IntroCountDown", &GameManager::IntroCountDown)
                            .op("TurnOFF_All", &GameManager::TurnOFF_All)
                            .op("countDownFunction", &GameManager::countDownFunction)
                            .op("UpdateObjective", &GameManager::UpdateObjective)
                            .op("UpdateObjectivett", &GameManager::UpdateObjectivett)
                            .op("ReducePlayerHealth", &GameManager::ReducePlayerHealth)
                            .op("callLevelFailed", &GameManager::callLevelFailed);

}  // namespace game
