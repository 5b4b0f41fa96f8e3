#include "game/gameplay/game_manager.h"

#include <functional>
#include <optional>

#include "engine/audio.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/gameplay/gamewin_trigger.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/keys.h"
#include "game/support.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace game {

rl::Ref<GameManager> GameManager::instance;

namespace {
void setShown(const rl::Ref<rl::GameObject>& obj, bool on) {
  if (rl::GameObject* g = obj.get()) g->setActive(on);
}

// The three life icons come and go together: every level setup shows them, the race hides them.
void setLivesShown(const GameManager& gm, bool on) {
  for (const auto* icon : {&gm.healthImage1, &gm.healthImage2, &gm.healthImage3}) setShown(*icon, on);
}

void setSky(const rl::Ref<rl::Material>& sky) {
  rl::engine().module<rl::RenderSettings>().skybox = sky;
}

void showNumber(const rl::Ref<rl::Text>& text, int n) {
  if (rl::Text* t = text.get()) t->text = rl::plainInt(n);
}

// The result screens live on UIManager; it may wake after this controller, so fall back to a lookup.
UIManager* uiManager() {
  if (UIManager* ui = UIManager::instance.get()) return ui;
  return rl::engine().findObjectOfType<UIManager>();
}

void hidePlayerAudio() {
  if (rl::GameObject* player = rl::engine().findWithTag("Player"))
    if (rl::GameObject* sources = player->root()->findChild("All Audio Sources")) sources->setActive(false);
}

// What differs between the five single-player setups; the sequence itself is shared.
struct ModeSetup {
  const char* op;         // for error messages
  const char* container;  // field name, for error messages
  rl::Ref<rl::GameObject> GameManager::*levels;
  rl::Ref<rl::GameObject> GameManager::*active;
  int GameManager::*number;
  bool oneBased;
  bool freeRide;
  bool hideMarkerChild;
};

// The part of a level setup every mode shares, from the level number on. Returns false when the
// stored level or vehicle does not exist; the level then stays unset and no intro runs.
bool setUpLevel(GameManager& gm, const ModeSetup& m, int n, int vehicleIndex, std::optional<float> speed,
                const std::function<void()>& afterPose = nullptr) {
  // level number and its display
  gm.*m.number = n;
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
  const long index = m.oneBased ? long(n) - 1 : long(n);
  rl::GameObject* level = index >= 0 ? container->child(size_t(index)) : nullptr;
  if (!level) {
    log().error(std::string("GameManager.") + m.op + ": level " + std::to_string(n) +
                " has no object under '" + container->name() + "' (" +
                std::to_string(container->childCount()) + " levels)");
    return false;
  }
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
  gm.activePlayer = gm.vehicles[size_t(vehicleIndex)];
  rl::GameObject* player = gm.activePlayer.get();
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
  point->setPose(player->position() + glm::vec3(0, 2, 0), player->rotation());
  gm.CheckPoint = point;

  // the finish marker
  if (!m.freeRide) {
    rl::GameObject* marker = nullptr;
    if (rl::GameObject* skid = gm.SkidAnimation.get(); skid && gm.levelStats && gm.levelStats->endPos)
      marker = rl::engine().instantiate(*skid, gm.levelStats->endPos.get());
    if (marker && m.hideMarkerChild)
      if (rl::GameObject* first = marker->child(0)) first->setActive(false);
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameManager::awake() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBanner();
  instance = this;
  CheckPlayModes();
}

void GameManager::onEnable() {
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

  myAudio = gameObject()->get<rl::AudioSource>();
  timerRef = gameObject()->get<Timer>();
  TurnOFF_All();
}

void GameManager::update() {
  timePlayingGame += rl::engine().time.deltaTime;
  if (StartTheGame) countDownFunction();
}

// ---------------------------------------------------------------------------------------------
// Mode dispatch

void GameManager::CheckPlayModes() {
  auto flag = [](const char* key) { return store().getInt(key); };

  if (!(flag(keys::LevelMode) != 0 || flag(keys::HurdleMode) != 0 || flag(keys::RampMode) != 0 ||
        flag(keys::TimeTrialMode) == 1 || flag(keys::FreeMode) == 1)) {
    store().setInt(keys::Health, 0);
    setShown(multiPlayerMode, false);
    setShown(freeModeLevels, false);
    for (const char* k : {keys::FreeMode, keys::TimeTrialMode, keys::HurdleMode, keys::RampMode})
      store().setInt(k, 0);
    SetLevelData();
    return;
  }

  if (flag(keys::LevelMode) == 1) {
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

    int opponents = 0;
    const char* difficulty = nullptr;
    switch (flag(keys::MM)) {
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
        return;
    }
    // The racing kit reads its settings when its objects are enabled, so they are written before the
    // race content is shown: the kit then always sees this race's settings.
    store().setString(keys::PlayerVehicle, "1");
    store().setString(keys::AiDifficulty, difficulty);
    store().setInt(keys::Opponents, opponents);
    store().setInt(keys::Laps, 1);
    setShown(multiPlayerMode, true);
    setShown(fxCamera, false);
    setShown(levelMode, false);
    setShown(levelnoui, false);
    setShown(startEndRefrence, false);
    setShown(gems, false);
    if (rl::AudioSource* music = MusicPlayer.get()) music->gameObject()->setActive(true);
    return;
  }

  if (flag(keys::TimeTrialMode) == 1) {
    setShown(multiPlayerMode, false);
    setShown(timeTrialLevels, true);
    for (const char* k : {keys::FreeMode, keys::HurdleMode, keys::RampMode}) store().setInt(k, 0);
    SetLevelDataTimeTial();
  } else if (flag(keys::RampMode) == 1) {
    setShown(multiPlayerMode, false);
    setShown(RampModeLevels, true);
    for (const char* k : {keys::FreeMode, keys::TimeTrialMode, keys::HurdleMode}) store().setInt(k, 0);
    SetLevelDataRampMode();
  } else if (flag(keys::HurdleMode) == 1) {
    setShown(multiPlayerMode, false);
    setShown(timeTrialLevels, false);
    setShown(RampModeLevels, false);
    setShown(HurdleLevels, true);
    for (const char* k : {keys::FreeMode, keys::TimeTrialMode, keys::RampMode}) store().setInt(k, 0);
    SetLevelDataHurdleMode();
  } else if (flag(keys::FreeMode) == 1) {
    for (const char* k : {keys::HurdleMode, keys::TimeTrialMode, keys::RampMode}) store().setInt(k, 0);
    SetLevelDatafm();
  }
}

// ---------------------------------------------------------------------------------------------
// Level setups

void GameManager::SetLevelData() {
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

  setLivesShown(*this, true);
  setShown(levelNumber, true);
  setShown(freeModeLevels, false);
  setShown(countdownimg, false);

  static const ModeSetup career{
      "SetLevelData", "Levels", &GameManager::Levels, &GameManager::activeLevel, &GameManager::levelNo, true,
      false,          false};
  setUpLevel(*this, career, n, prefs().getInt(&_playerPrefsController::selectedGun), std::nullopt,
             [this] { setShown(timeBase, levelStats && !levelStats->unlimttedTime); });
}

void GameManager::SetLevelDataTimeTial() {
  const int n = store().getInt(keys::SelectedLevelNoTimeTrial);
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start,
                             "Time Trial Level " + rl::plainInt(n) + " Start");
  setShown(vhcCanvaslevel, true);
  setLivesShown(*this, true);
  setShown(levelNumber, true);
  setShown(countdownimg, true);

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
                 countdownTime = 210;
                 if (rl::Text* t = countdownTimeText.get()) t->text = "210";
               }
             });
}

void GameManager::SetLevelDataRampMode() {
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
  const int n = store().getInt(keys::LevelsNewFreeMode);
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start, "Free Mode   Start");
  setSky(Skybox3);
  setLivesShown(*this, true);
  setShown(pauseButton, true);
  setShown(vhcCanvaslevel, true);
  setShown(multiPlayerMode, false);
  setShown(levelNumber, false);
  setShown(countdownimg, false);

  static const ModeSetup freeRide{"SetLevelDatafm",
                                  "NewfreeModeLevels",
                                  &GameManager::NewfreeModeLevels,
                                  &GameManager::activeLevel,
                                  &GameManager::levelNo,
                                  false,
                                  true,
                                  false};
  setUpLevel(*this, freeRide, n, store().getInt(keys::NewFreeModeBike), 300.f);
}

// ---------------------------------------------------------------------------------------------
// Settings, music and buttons

void GameManager::setSounds(rl::Slider* slider) {
  if (!slider) {
    log().error("GameManager.setSounds: no slider given");
    return;
  }
  prefs().setFloat(&_playerPrefsController::soundsVol, slider->value);
  rl::engine().module<rl::AudioSystem>().masterVolume = prefs().getFloat(&_playerPrefsController::soundsVol);
}

void GameManager::setSenstivity(rl::Slider* slider) {
  if (!slider) {
    log().error("GameManager.setSenstivity: no slider given");
    return;
  }
  prefs().setFloat(&_playerPrefsController::_senstivity, slider->value);
}

void GameManager::_ChangeMusic() {
  if (MusicList.empty()) return;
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
  rl::kits::VehicleManager* manager = rl::kits::VehicleManager::instance.get();
  if (!manager) manager = rl::engine().findObjectOfType<rl::kits::VehicleManager>();
  if (!manager) {
    log().error("GameManager.resetPlayer: no VehicleManager in the scene");
    return;
  }
  manager->resetVehicle();
}

void GameManager::_playSound(rl::AudioClip* clip) {
  if (rl::AudioSource* source = _audio.get()) source->playOneShot(clip, 1.f);
}

// ---------------------------------------------------------------------------------------------
// Intro, mission box and countdown

rl::Routine GameManager::LevelAnims() {
  if (!levelStats) co_return;
  startRoutine("Typer", Typer(levelStats->missionText));

  if (levelStats && !levelStats->animScene.empty()) {
    const std::vector<rl::Ref<rl::GameObject>> scenes = levelStats->animScene;
    const std::vector<float> times = levelStats->scenesTime;
    if (times.size() < scenes.size())
      log().error("LevelStats '" + levelStats->gameObject()->name() + "': scenesTime has " +
                  std::to_string(times.size()) + " entries for " + std::to_string(scenes.size()) +
                  " animScene objects; the missing ones last 0 s");
    for (size_t i = 0; i < scenes.size(); ++i) {
      setShown(scenes[i], true);
      co_await rl::seconds(i < times.size() ? times[i] : 0.0);
      setShown(scenes[i], false);
    }
    // Only the career and free-ride setups set activeLevel; in the other modes there is nothing to hide.
    if (rl::GameObject* level = activeLevel.get())
      if (rl::GameObject* first = level->child(0)) first->setActive(false);
  }

  if (levelStats)
    if (rl::GameObject* ok = levelStats->okbtn.get())
      if (auto* button = ok->get<rl::Button>()) button->interactable = true;
  setShown(pauseButton, true);
}

namespace {
// One character of UTF-8 text: the lead byte and its continuation bytes, so a typed letter is never
// split into half a character.
size_t charLength(const std::string& s, size_t i) {
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}
}  // namespace

rl::Routine GameManager::Typer(std::string instruction) {
  setShown(missionInstructionBox, true);
  co_await rl::seconds(0.04);
  for (size_t i = 0; i < instruction.size();) {
    const size_t n = charLength(instruction, i);
    if (rl::Text* text = missionText.get()) {
      if (auto* sound = text->gameObject()->get<rl::AudioSource>()) sound->play();
      text->text += instruction.substr(i, n);
    }
    i += n;
    co_await rl::seconds(0.04);
  }
}

void GameManager::DeactiveMissionDialog() {
  setShown(vhcCanvaslevel, true);
  setShown(missionInstructionBox, false);
  setShown(Pressuehorn, true);
  StartLevel();
  StartTimer();
  startRoutine("IntroCountDown", IntroCountDown());
}

void GameManager::StartLevel() {
  if (levelStats) targetTime = levelStats->time;
}

void GameManager::StartTimer() {
  if (!levelStats || levelStats->unlimttedTime) return;
  if (Timer* t = timerRef.get()) t->StartTimer(targetTime);
}

rl::Routine GameManager::IntroCountDown() {
  setShown(VhcControls_, false);
  if (rl::Camera* cam = Vhc_Camera.get()) cam->setEnabled(false);
  if (rl::GameObject* intro = IntroCamera.get()) {
    if (rl::GameObject* player = activePlayer.get()) intro->setParent(player);
    intro->setActive(true);
  }

  for (size_t k = 0; k < 4; ++k) {
    TurnOFF_All();
    if (k < BigImages.size()) setShown(BigImages[k], true);
    if (k < SmallImages.size()) setShown(SmallImages[k], true);
    rl::AudioSource* voice = Voice.get();
    if (voice && k < CountSounds.size()) {
      voice->clip = CountSounds[k];
      voice->play();
    }
    co_await rl::seconds(2.0);
  }

  setShown(IntroCamera, false);
  if (rl::Camera* cam = Vhc_Camera.get()) cam->setEnabled(true);
  TurnOFF_All();
  setShown(VhcControls_, true);
  StartTheGame = true;
}

void GameManager::TurnOFF_All() {
  for (size_t i = 0; i < BigImages.size(); ++i) {
    setShown(BigImages[i], false);
    if (i < SmallImages.size()) setShown(SmallImages[i], false);
  }
}

void GameManager::countDownFunction() {
  if (store().getInt(keys::TimeTrialMode) != 1) return;
  GamewinTrigger* finish = rl::engine().findObjectOfType<GamewinTrigger>();
  if (!finish || !finish->countdownStop) return;

  countdownTime -= rl::engine().time.deltaTime;
  rl::Text* text = countdownTimeText.get();
  if (text) text->text = rl::plainInt(rl::roundToInt(countdownTime));
  if (countdownTime <= 10 && text) {
    text->text = rl::plainInt(rl::roundToInt(countdownTime));
    text->color = rl::Color(1, 0, 0, 1);
  }
  if (countdownTime <= 0) {
    // Time is frozen from here on, so this repeats every frame until the scene changes.
    if (GameManager* gm = instance.get()) setShown(gm->LevelFail_Panel, true);
    setShown(gameplay1audio, false);
    setShown(gameplay2audio, false);
    hidePlayerAudio();
    rl::engine().time.timeScale = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Win and loss reports

void GameManager::UpdateObjective() {
  showNumber(timeText, rl::roundToInt(timePlayingGame));
  setShown(vhcCanvaslevel, false);
  if (UIManager* ui = uiManager())
    startRoutine("GameOverUI", ui->GameOverUI(true, 6.f));
  else
    log().error("GameManager.UpdateObjective: no UIManager in the scene");
}

void GameManager::UpdateObjectivett() {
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

  const bool ramp = store().getInt(keys::RampMode) == 1;
  const bool hurdle = store().getInt(keys::HurdleMode) == 1;
  if (!ramp && !hurdle)
    startRoutine("GameOverUItt", ui->GameOverUItt(true, 6.f));
  else if (ramp)
    startRoutine("GameOverUIrm", ui->GameOverUIrm(true, 6.f));
  else
    startRoutine("GameOverUIHm", ui->GameOverUIHm(true, 6.f));
}

void GameManager::ReducePlayerHealth(float damage) {
  playerHealth -= damage;
  if (rl::Slider* s = HealthSlider.get()) s->setValue(playerHealth);
  if (playerHealth <= 0 && deadOnce) {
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
  if (rl::GameObject* player = rl::engine().findWithTag("Player")) player->setActive(false);
  if (UIManager* ui = uiManager())
    startRoutine("GameOverUI", ui->GameOverUI(false, 1.f));
  else
    log().error("GameManager.callLevelFailed: no UIManager in the scene");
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
