#include "game/frontend/main_menu_script.h"

#include "engine/audio.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/progress/keys.h"
#include "game/support.h"
#include "kits/analytics/analytics.h"

namespace game {

rl::Ref<MainMenuScript> MainMenuScript::instance;

namespace {
void setListenerVolume(float v) {
  rl::engine().module<rl::AudioSystem>().masterVolume = v;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers shared by the menu's operations

void MainMenuScript::show(const rl::Ref<rl::GameObject>& obj, bool on) {
  if (rl::GameObject* g = obj.get()) g->setActive(on);
}

void MainMenuScript::showCoins(const rl::Ref<rl::Text>& text) {
  if (rl::Text* t = text.get()) t->text = rl::plainInt(store().getInt(keys::TotalCoins));
}

void MainMenuScript::showGems(const rl::Ref<rl::Text>& text) {
  if (rl::Text* t = text.get()) t->text = rl::plainInt(store().getInt(keys::TotalGems));
}

rl::GameObject* MainMenuScript::entry(const std::vector<rl::Ref<rl::GameObject>>& list, int i,
                                      const char* field) {
  if (i < 0 || size_t(i) >= list.size()) {
    log().warning("MainMenuScript '" + gameObject()->name() + "': " + field + " has no entry " +
                  std::to_string(i) + " (" + std::to_string(list.size()) + " entries)");
    return nullptr;
  }
  return list[size_t(i)].get();
}

void MainMenuScript::showOnly(const std::vector<rl::Ref<rl::GameObject>>& list, int i, const char* field) {
  for (size_t k = 0; k < list.size(); ++k)
    if (k != size_t(i)) show(list[k], false);
  if (rl::GameObject* g = entry(list, i, field)) g->setActive(true);
}

void MainMenuScript::hideAll(const std::vector<rl::Ref<rl::GameObject>>& list) {
  for (const auto& g : list) show(g, false);
}

void MainMenuScript::setModeFlags(int level, int timeTrial, int ramp, int hurdle, int freeRide) {
  store().setInt(keys::LevelMode, level);
  store().setInt(keys::TimeTrialMode, timeTrial);
  store().setInt(keys::RampMode, ramp);
  store().setInt(keys::HurdleMode, hurdle);
  store().setInt(keys::FreeMode, freeRide);
}

void MainMenuScript::startLoad(const char* routine, rl::Routine r) {
  startRoutine(routine, std::move(r));
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void MainMenuScript::awake() {
  if (!instance) instance = this;
  showCoins(CurrencyText);
  // A menu visit starts with no ground mode chosen; the multiplayer and flying flags are left as the
  // last scene wrote them.
  for (const char* key :
       {"selectedCar", keys::FreeMode, keys::TimeTrialMode, keys::HurdleMode, keys::RampMode})
    store().setInt(key, 0);
  log().error("FLying Mode Pref" + rl::plainInt(store().getInt(keys::FlyingMode)));
  UnlockMode();
}

void MainMenuScript::start() {
  // A gameplay scene may have left the game frozen on a result screen.
  engine().time.timeScale = 1.f;

  NextMission();
  NextTtMission();
  NextFlyMission();
  NextRmMission();
  NextHurdleMission();

  showCoins(CurrencyText);
  show(_selectLevelButton, false);

  _activeLevelSelection();
  _activeLevelSelectiontt();
  _activeLevelSelectionrm();
  _activeLevelSelectionfly();
  _activeLevelSelectionFreemode();
  _activeLevelSelectionHurdle();

  _selectThelevel(prefs().getInt(&_playerPrefsController::_selectedLevelNo));
  _selectThelevelTimeTrial(store().getInt(keys::SelectedLevelNoTimeTrial));
  _selectThelevelRamp(store().getInt(keys::SelectedLevelNoRamp));
  _selectThelevelFlyMode(store().getInt(keys::SelectedFlyingLevel));
  _selectThelevelFreeMode(store().getInt(keys::LevelsNewFreeMode));
  _selectThelevelHurdleMode(store().getInt(keys::LevelsHurdleMode));

  myAudio = gameObject()->get<rl::AudioSource>();

  if (prefs().getInt(&_playerPrefsController::firstTime) == 0) {
    prefs().setFloat(&_playerPrefsController::soundsVol, 1.f);
    prefs().setFloat(&_playerPrefsController::_senstivity, 1.f);
    prefs().setInt(&_playerPrefsController::firstTime, 1);
    store().setInt(keys::TotalCoins, 500);  // the starting balance
  }
  showCoins(CurrencyText);

  // The menu always opens at full volume; the stored volume comes back when the settings close.
  if (rl::Slider* s = soundsVol.get()) s->setValue(1.f);
  setListenerVolume(1.f);
  if (rl::Slider* s = SenstivityVol.get())
    s->setValue(prefs().getFloat(&_playerPrefsController::_senstivity));

  engine().platform.sleepTimeout = rl::Platform::NeverSleep;
}

// ---------------------------------------------------------------------------------------------
// Return to a level list after a game

void MainMenuScript::NextMission() {
  showCoins(coinstextbs);
  showCoins(coinstextlevels);
  if (store().getInt(keys::ShowLevelCareer) != 1) return;
  store().setInt(keys::ShowLevelCareer, 0);
  show(MainMenu, false);
  show(LevelSelection, true);
  show(NextBtn, true);
  show(PreviousBtn, false);
}

void MainMenuScript::NextTtMission() {
  showCoins(coinstt);
  show(_loading, false);
  if (store().getInt(keys::ShowLevelTimeTrial) != 1) return;
  store().setInt(keys::ShowLevelTimeTrial, 0);
  show(MainMenu, false);
  show(LevelSelectionTT, true);
  show(NextBtnTT, true);
  show(PreviousBtnTT, false);
}

void MainMenuScript::NextFlyMission() {
  showCoins(coinstextFM);
  showGems(gemsTextFM);
  show(_loading, false);
  if (store().getInt(keys::ShowLevelFlyMode) != 1) return;
  if (rl::GameObject* plane = entry(FlyingCars, 0, "FlyingCars")) plane->setActive(true);
  if (rl::GameObject* vehicle = entry(_guns, 0, "_guns")) vehicle->setActive(false);
  store().setInt(keys::ShowLevelFlyMode, 0);
  show(MainMenu, false);
  show(LevelSelectionFly, true);
  show(BikeSelection, false);
  show(NextBtnFly, true);
  show(PreviousBtnFly, false);
}

void MainMenuScript::NextRmMission() {
  showCoins(coinsrm);
  show(_loading, false);
  if (store().getInt(keys::ShowLevelRampMode) != 1) return;
  store().setInt(keys::ShowLevelRampMode, 0);
  show(MainMenu, false);
  show(LevelSelectionRM, true);
  show(NextBtnRM, true);
  show(PreviousRM, false);
}

void MainMenuScript::NextHurdleMission() {
  show(_loading, false);
  const int flag = store().getInt(keys::ShowLevelHurdleMode);
  log().info("Pref of Hurdle mode after complete " + rl::plainInt(flag));
  if (flag != 1) return;
  store().setInt(keys::ShowLevelHurdleMode, 0);
  show(MainMenu, false);
  show(LevelSelectionHM, true);
  show(NextBtnHM, true);
  show(PreviousHM, false);
}

void MainMenuScript::UnlockMode() {
  if (store().getInt(keys::UnlockLevelHurdle) == 1) show(ImageForHurdle, false);
  if (store().getInt(keys::UnlockLevelFree) == 1) show(ImageForFree, false);
  if (store().getInt(keys::UnlockLevelMulti) == 1) show(ImageForMulti, false);
  if (store().getInt(keys::UnlockLevelTime) == 1) show(ImageForTime, false);
}

// ---------------------------------------------------------------------------------------------
// Sound, settings, exit and the small panels

void MainMenuScript::PlayClickSound() {
  if (rl::AudioSource* a = myAudio.get()) a->play();
}

void MainMenuScript::_playSound(rl::AudioClip* clip) {
  if (!clip) {
    log().error("MainMenuScript '" + gameObject()->name() + "'._playSound: no clip given");
    return;
  }
  if (rl::AudioSource* a = _audio.get()) a->playOneShot(clip, 1.f);
}

void MainMenuScript::settingsEnable() {
  show(settings, true);
}

void MainMenuScript::_disableSettings() {
  show(settings, false);
  setListenerVolume(prefs().getFloat(&_playerPrefsController::soundsVol));
}

void MainMenuScript::setSounds(rl::Slider* s) {
  if (!s) {
    log().error("MainMenuScript '" + gameObject()->name() + "'.setSounds: no slider given");
    return;
  }
  prefs().setFloat(&_playerPrefsController::soundsVol, s->value);
  setListenerVolume(prefs().getFloat(&_playerPrefsController::soundsVol));
}

void MainMenuScript::setSenstivity(rl::Slider* s) {
  if (!s) {
    log().error("MainMenuScript '" + gameObject()->name() + "'.setSenstivity: no slider given");
    return;
  }
  prefs().setFloat(&_playerPrefsController::_senstivity, s->value);
  // The listener follows the stored volume here too, so moving either slider keeps it current.
  setListenerVolume(prefs().getFloat(&_playerPrefsController::soundsVol));
}

void MainMenuScript::_exit() {
  show(exit, true);
}

void MainMenuScript::_yes() {
  engine().platform.quit();
}

void MainMenuScript::_no(rl::GameObject* panel) {
  if (panel) panel->setActive(false);
}

void MainMenuScript::DailyRewardActiveTrue() {
  show(dailyReward, true);
}

void MainMenuScript::AvatarSelectionActiveTrue() {
  show(avatarSelection, true);
}

void MainMenuScript::AvatarSelectionActivefalse() {
  show(avatarSelection, false);
}

void MainMenuScript::MoreGamesButton() {
  PlayClickSound();
  if (developerPageUrl.empty()) {
    MissingRef(*this, "MainMenuScript", "developerPageUrl", "MORE GAMES opens nothing");
    return;
  }
  engine().platform.openUrl(developerPageUrl);
}

void MainMenuScript::RateUsButton() {
  PlayClickSound();
  if (storePageUrl.empty()) {
    MissingRef(*this, "MainMenuScript", "storePageUrl", "RATE US opens nothing");
    return;
  }
  engine().platform.openUrl(storePageUrl);
}

// ---------------------------------------------------------------------------------------------
// Panel moves

void MainMenuScript::PlayButton() {
  PlayClickSound();
  show(MainMenu, false);
  show(modeselectuin, true);
  showCoins(coinstextms);
}

void MainMenuScript::VehicleSelectionActiveTrue() {
  show(MainMenu, false);
  show(BikeSelection, true);
  showCoins(coinstextbs);
  showGems(gemsText);
}

void MainMenuScript::VehicleSelectionActiveFMTrue() {
  // The plane garage itself is opened by the scene's own binding on the same button.
  show(MainMenu, false);
  showCoins(coinstextFM);
  showGems(gemsTextFM);
}

void MainMenuScript::backLevelSelectionActiveTrue() {
  for (int i : {0, 1})
    if (rl::GameObject* g = entry(hoverimages, i, "hoverimages")) g->setActive(false);
  show(LevelSelection, false);
  show(multiplayermode, false);
  show(modeselectuin, true);
}

void MainMenuScript::onLevelselectionttBackClick() {
  show(TimeLevels, false);
  show(modeselectuin, true);
}

void MainMenuScript::backTogunselection() {
  show(LevelSelection, false);
  show(BikeSelection, true);
}

void MainMenuScript::BackToMode() {
  show(MissionPanel, false);
  show(modeselectuin, false);
  show(MainMenu, false);
  show(BikeSelection, true);
}

// ---------------------------------------------------------------------------------------------
// Mode choices

void MainMenuScript::LevelSelectionActiveTrue() {
  show(modeselectuin, false);
  show(LevelSelection, true);
  for (int i : {0, 1})
    if (rl::GameObject* g = entry(hoverimages, i, "hoverimages")) g->setActive(true);
  showCoins(coinstextlevels);
  setModeFlags(0, 0, 0, 0, 0);
}

void MainMenuScript::OnClickTimeTrial() {
  show(modeselectuin, false);
  show(TimeLevels, true);
  showCoins(coinstt);
  setModeFlags(0, 1, 0, 0, 0);
}

void MainMenuScript::OnClickRampMode() {
  show(modeselectuin, false);
  show(RampLevels, true);
  showCoins(coinsrm);
  setModeFlags(0, 0, 1, 0, 0);
  log().info("PlayerPref of Ramp " + rl::plainInt(store().getInt(keys::RampMode)));
  log().info("Enter into Ramp mode");
}

void MainMenuScript::OnClickHurdleMode() {
  // The hurdle list itself is opened by the scene's own binding on the same button.
  show(modeselectuin, false);
  showCoins(coinsrm);
  setModeFlags(0, 0, 0, 1, 0);
  log().info("Enter into Hurlde mode");
}

void MainMenuScript::OnClickFlyMode() {
  show(modeselectuin, false);
  show(FlyLevels, true);
  showCoins(coinsfm);
  store().setInt(keys::LevelMode, 0);
  store().setInt(keys::TimeTrialMode, 0);
  store().setInt(keys::FreeMode, 0);
  store().setInt(keys::FlyMode, 1);
}

void MainMenuScript::MultiplayerSelectionActiveTrue() {
  show(modeselectuin, false);
  show(multiplayermode, true);
  showCoins(coinstextmps);
  setModeFlags(1, 0, 0, 0, 0);
}

void MainMenuScript::OnClickFreeMode() {
  // Free ride goes straight into the game with the stored level and the vehicle last chosen.
  store().setInt(keys::TimeTrialMode, 0);
  store().setInt(keys::FreeMode, 1);
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start,
                             "Free Mode " + rl::plainInt(store().getInt(keys::LevelsNewFreeMode)) + " Start");
  startLoad("Loadingfm", Loadingfm("GamePlay"));
}

void MainMenuScript::OnImageFree() {
  show(ImageForFreeText, true);
  invoke("OffImage", 3.f);
}

void MainMenuScript::OnImageTT() {
  show(ImageForTimeText, true);
  invoke("OffImage", 3.f);
}

void MainMenuScript::OffImage() {
  show(ImageForFreeText, false);
  show(ImageForTimeText, false);
}

// ---------------------------------------------------------------------------------------------
// Multiplayer entry fee

// A versus screen left open is a race already paid for: its fee buttons stay on the panel beside
// it, and a second press would charge again for the one race.
bool MainMenuScript::raceAlreadyPaid() const {
  for (const rl::Ref<rl::GameObject>* p : {&easymode, &difficultmode, &hardmode})
    if (const rl::GameObject* g = p->get(); g && !g->destroyed() && g->activeSelf()) return true;
  return false;
}

void MainMenuScript::EasySelectionActiveTrue() {
  if (raceAlreadyPaid()) return;
  const int coins = store().getInt(keys::TotalCoins);
  if (coins < 1000) {
    show(notEnoughCoins1, true);
    return;
  }
  store().setInt(keys::TotalCoins, coins - 1000);
  if (rl::GameObject* g = entry(playButton, 0, "playButton"))
    if (rl::Button* b = g->get<rl::Button>()) b->interactable = true;
  show(easymode, true);
  store().setInt(keys::TimeTrialMode, 0);
  store().setInt(keys::MM, 0);
}

void MainMenuScript::mediumSelectionActiveTrue() {
  if (raceAlreadyPaid()) return;
  const int coins = store().getInt(keys::TotalCoins);
  if (coins < 2000) {
    show(notEnoughCoins1, true);
    return;
  }
  show(difficultmode, true);
  store().setInt(keys::TimeTrialMode, 0);
  store().setInt(keys::TotalCoins, coins - 2000);
  store().setInt(keys::MM, 1);
}

void MainMenuScript::hardSelectionActiveTrue() {
  if (raceAlreadyPaid()) return;
  const int coins = store().getInt(keys::TotalCoins);
  if (coins < 3000) {
    show(notEnoughCoins1, true);
    return;
  }
  show(hardmode, true);
  store().setInt(keys::TimeTrialMode, 0);
  store().setInt(keys::TotalCoins, coins - 3000);
  store().setInt(keys::MM, 2);
}

void MainMenuScript::loadGamePlay() {
  show(LoadingDailog, true);
  startLoad("Loading", Loading("GamePlay"));
}

// ---------------------------------------------------------------------------------------------
// Rewards and the cut-scene

void MainMenuScript::OnRewardedComplete() {
  if (rl::AudioSource* a = givereward.get()) a->play();
  show(videoIsNotAvailable, false);
  show(videoIsAvailable, false);
  store().addInt(keys::TotalCoins, 500);
  showCoins(CurrencyText);
}

void MainMenuScript::ShowVideoOffer() {
  const bool ready = AdsManager::Instance && AdsManager::Instance->RewardedAdReady();
  show(videoIsAvailable, ready);
  show(videoIsNotAvailable, !ready);
}

void MainMenuScript::DeactiveCutScene() {
  show(_cutScene, false);
  show(_cam, true);
  if (rl::GameObject* cut = _cutScene.get())
    for (const auto& child : cut->children()) child->setActive(false);
}

rl::Routine MainMenuScript::ActivedailyReward() {
  // A short pause that nothing waits on: the calendar itself opens through DailyRewardActiveTrue.
  co_await rl::seconds(0.3);
}

// Scene buttons are bound to these; the menu has nothing to do for them.
void MainMenuScript::activeCutScene() {}     // the cut-scene is only ever closed, by DeactiveCutScene
void MainMenuScript::getFreeCoins() {}       // coins for a video are paid by OnRewardedComplete
void MainMenuScript::_moveContainer() {}     // the level containers stay where the scene puts them
void MainMenuScript::moveBack() {}           // the level containers stay where the scene puts them
void MainMenuScript::OnPlayClick() {}        // play goes through PlayButton
void MainMenuScript::NextBikeTT() {}         // the time trial moves on from its result screen
void MainMenuScript::showrewardedvideo() {}  // the rewarded-video button shows the ad itself

// ---------------------------------------------------------------------------------------------
// Registration

namespace {
using M = MainMenuScript;
const auto reg =
    rl::Reflect<M, rl::Component>("MainMenuScript")
        .staticField("instance", &M::instance)
        .field("Data", &M::Data)
        // panels
        .field("MainMenu", &M::MainMenu)
        .field("modeselectuin", &M::modeselectuin)
        .field("multiplayermode", &M::multiplayermode)
        .field("BikeSelection", &M::BikeSelection)
        .field("FlyBikeSelection", &M::FlyBikeSelection)
        .field("LevelSelection", &M::LevelSelection)
        .field("LevelSelectionTT", &M::LevelSelectionTT)
        .field("LevelSelectionRM", &M::LevelSelectionRM)
        .field("LevelSelectionHM", &M::LevelSelectionHM)
        .field("LevelSelectionFly", &M::LevelSelectionFly)
        .field("TimeLevels", &M::TimeLevels)
        .field("RampLevels", &M::RampLevels)
        .field("FlyLevels", &M::FlyLevels)
        .field("NextBtn", &M::NextBtn)
        .field("PreviousBtn", &M::PreviousBtn)
        .field("NextBtnTT", &M::NextBtnTT)
        .field("PreviousBtnTT", &M::PreviousBtnTT)
        .field("NextBtnRM", &M::NextBtnRM)
        .field("PreviousRM", &M::PreviousRM)
        .field("NextBtnHM", &M::NextBtnHM)
        .field("PreviousHM", &M::PreviousHM)
        .field("NextBtnFly", &M::NextBtnFly)
        .field("PreviousBtnFly", &M::PreviousBtnFly)
        .field("_loading", &M::_loading)
        .field("LoadingDailog", &M::LoadingDailog)
        .field("settings", &M::settings)
        .field("exit", &M::exit)
        .field("dailyReward", &M::dailyReward)
        .field("avatarSelection", &M::avatarSelection)
        .field("MissionPanel", &M::MissionPanel)
        .field("easymode", &M::easymode)
        .field("difficultmode", &M::difficultmode)
        .field("hardmode", &M::hardmode)
        .field("playButton", &M::playButton)
        .field("notEnoughCoins", &M::notEnoughCoins)
        .field("notEnoughCoins1", &M::notEnoughCoins1)
        .field("videoIsAvailable", &M::videoIsAvailable)
        .field("videoIsNotAvailable", &M::videoIsNotAvailable)
        .field("ImageForHurdle", &M::ImageForHurdle)
        .field("ImageForMulti", &M::ImageForMulti)
        .field("ImageForTime", &M::ImageForTime)
        .field("ImageForFree", &M::ImageForFree)
        .field("ImageForTimeText", &M::ImageForTimeText)
        .field("ImageForFreeText", &M::ImageForFreeText)
        .field("_cutScene", &M::_cutScene)
        .field("_cam", &M::_cam)
        .field("hoverimages", &M::hoverimages)
        // settings, sound
        .field("soundsVol", &M::soundsVol)
        .field("SenstivityVol", &M::SenstivityVol)
        .field("myAudio", &M::myAudio)
        .field("_audio", &M::_audio)
        .field("givereward", &M::givereward)
        .field("storePageUrl", &M::storePageUrl)
        .field("developerPageUrl", &M::developerPageUrl)
        // counters
        .field("CurrencyText", &M::CurrencyText)
        .field("coinstextms", &M::coinstextms)
        .field("coinstextbs", &M::coinstextbs)
        .field("gemsText", &M::gemsText)
        .field("coinstextFM", &M::coinstextFM)
        .field("gemsTextFM", &M::gemsTextFM)
        .field("coinstextlevels", &M::coinstextlevels)
        .field("coinstt", &M::coinstt)
        .field("coinsrm", &M::coinsrm)
        .field("coinsfm", &M::coinsfm)
        .field("coinstextmps", &M::coinstextmps)
        // declared for content
        .field("selectBtn", &M::selectBtn)
        .field("PrevselectBtn", &M::PrevselectBtn)
        .field("_dailyRewardPopUp", &M::_dailyRewardPopUp)
        .field("_container", &M::_container)
        .field("_containerNewPos", &M::_containerNewPos)
        .field("_containerOldPos", &M::_containerOldPos)
        .field("coinFbs", &M::coinFbs)
        .field("FreeLevels", &M::FreeLevels)
        // level lists
        .field("_Levels", &M::_Levels)
        .field("_Levelstt", &M::_Levelstt)
        .field("_LevelsRm", &M::_LevelsRm)
        .field("_Levelsfm", &M::_Levelsfm)
        .field("_LevelsFree", &M::_LevelsFree)
        .field("_LevelsHm", &M::_LevelsHm)
        .field("hoverImg", &M::hoverImg)
        .field("hoverImg1", &M::hoverImg1)
        .field("hoverImg2", &M::hoverImg2)
        .field("hoverImg3", &M::hoverImg3)
        .field("hoverImg4", &M::hoverImg4)
        .field("hoverImg5", &M::hoverImg5)
        .field("_selectLevelButton", &M::_selectLevelButton)
        .field("PlayButtontt", &M::PlayButtontt)
        .field("PlayButtonrm", &M::PlayButtonrm)
        .field("PlayButtonfly", &M::PlayButtonfly)
        .field("PlayButtonfree", &M::PlayButtonfree)
        .field("PlayButtonHurdle", &M::PlayButtonHurdle)
        .field("_levelsDescription", &M::_levelsDescription)
        .field("_levelsDescriptionText", &M::_levelsDescriptionText)
        .field("unlockedLevelColor", &M::unlockedLevelColor)
        .field("lockedLevelColor", &M::lockedLevelColor)
        // garage
        .field("_guns", &M::_guns)
        .field("counter", &M::counter)
        .field("FlyingCars", &M::FlyingCars)
        .field("counter1", &M::counter1)
        .field("_description", &M::_description)
        .field("_Descriptiontxt", &M::_Descriptiontxt)
        .field("power", &M::power)
        .field("damage", &M::damage)
        .field("range", &M::range)
        .field("grip", &M::grip)
        .field("powerVal", &M::powerVal)
        .field("damageVal", &M::damageVal)
        .field("rangeVal", &M::rangeVal)
        .field("gripVal", &M::gripVal)
        .field("Carprice", &M::Carprice)
        .field("_price1", &M::_price1)
        .field("islocked", &M::islocked)
        .field("islocked1", &M::islocked1)
        .field("_buyGun", &M::_buyGun)
        .field("_selectGun", &M::_selectGun)
        .field("priceBg", &M::priceBg)
        .field("_buyCar", &M::_buyCar)
        .field("_selectCar", &M::_selectCar)
        .field("priceBg1", &M::priceBg1)
        .field("tireSelection", &M::tireSelection)
        .field("rimSelection", &M::rimSelection)
        .field("colorsPanel", &M::colorsPanel)
        .field("tyrematerial", &M::tyrematerial)
        .field("rimmaterial", &M::rimmaterial)
        .field("textures", &M::textures)
        .field("ButtonWheel1", &M::ButtonWheel1)
        .field("ButtonWheel2", &M::ButtonWheel2)
        .field("ButtonWheel3", &M::ButtonWheel3)
        .field("ButtonRim1", &M::ButtonRim1)
        .field("ButtonRim2", &M::ButtonRim2)
        .field("ButtonRim3", &M::ButtonRim3)
        .field("colors", &M::colors)
        .field("bikeBodyColors", &M::bikeBodyColors)
        // loading
        .field("LoadingFiller", &M::LoadingFiller)
        // return to a level list
        .op("NextMission", &M::NextMission)
        .op("NextTtMission", &M::NextTtMission)
        .op("NextRmMission", &M::NextRmMission)
        .op("NextHurdleMission", &M::NextHurdleMission)
        .op("NextFlyMission", &M::NextFlyMission)
        .op("UnlockMode", &M::UnlockMode)
        // sound, settings, exit
        .op("PlayClickSound", &M::PlayClickSound)
        .op("_playSound", &M::_playSound)
        .op("settingsEnable", &M::settingsEnable)
        .op("_disableSettings", &M::_disableSettings)
        .op("setSounds", &M::setSounds)
        .op("setSenstivity", &M::setSenstivity)
        .op("_exit", &M::_exit)
        .op("_yes", &M::_yes)
        .op("_no", &M::_no)
        .op("DailyRewardActiveTrue", &M::DailyRewardActiveTrue)
        .op("AvatarSelectionActiveTrue", &M::AvatarSelectionActiveTrue)
        .op("AvatarSelectionActivefalse", &M::AvatarSelectionActivefalse)
        .op("MoreGamesButton", &M::MoreGamesButton)
        .op("RateUsButton", &M::RateUsButton)
        // panel moves
        .op("PlayButton", &M::PlayButton)
        .op("VehicleSelectionActiveTrue", &M::VehicleSelectionActiveTrue)
        .op("VehicleSelectionActiveFMTrue", &M::VehicleSelectionActiveFMTrue)
        .op("backLevelSelectionActiveTrue", &M::backLevelSelectionActiveTrue)
        .op("onLevelselectionttBackClick", &M::onLevelselectionttBackClick)
        .op("backTogunselection", &M::backTogunselection)
        .op("BackToMode", &M::BackToMode)
        // mode choices
        .op("LevelSelectionActiveTrue", &M::LevelSelectionActiveTrue)
        .op("OnClickTimeTrial", &M::OnClickTimeTrial)
        .op("OnClickRampMode", &M::OnClickRampMode)
        .op("OnClickHurdleMode", &M::OnClickHurdleMode)
        .op("OnClickFlyMode", &M::OnClickFlyMode)
        .op("OnClickFreeMode", &M::OnClickFreeMode)
        .op("MultiplayerSelectionActiveTrue", &M::MultiplayerSelectionActiveTrue)
        .op("OnImageFree", &M::OnImageFree)
        .op("OnImageTT", &M::OnImageTT)
        .op("OffImage", &M::OffImage)
        // multiplayer
        .op("EasySelectionActiveTrue", &M::EasySelectionActiveTrue)
        .op("mediumSelectionActiveTrue", &M::mediumSelectionActiveTrue)
        .op("hardSelectionActiveTrue", &M::hardSelectionActiveTrue)
        .op("loadGamePlay", &M::loadGamePlay)
        // rewards, cut-scene
        .op("OnRewardedComplete", &M::OnRewardedComplete)
        .op("ShowVideoOffer", &M::ShowVideoOffer)
        .op("DeactiveCutScene", &M::DeactiveCutScene)
        .op("ActivedailyReward", &M::ActivedailyReward)
        .op("activeCutScene", &M::activeCutScene)
        .op("getFreeCoins", &M::getFreeCoins)
        .op("_moveContainer", &M::_moveContainer)
        .op("moveBack", &M::moveBack)
        .op("OnPlayClick", &M::OnPlayClick)
        .op("NextBikeTT", &M::NextBikeTT)
        .op("showrewardedvideo", &M::showrewardedvideo)
        // level lists
        .op("_activeLevelSelection", &M::_activeLevelSelection)
        .op("_activeLevelSelectiontt", &M::_activeLevelSelectiontt)
        .op("_activeLevelSelectionrm", &M::_activeLevelSelectionrm)
        .op("_activeLevelSelectionfly", &M::_activeLevelSelectionfly)
        .op("_activeLevelSelectionFreemode", &M::_activeLevelSelectionFreemode)
        .op("_activeLevelSelectionHurdle", &M::_activeLevelSelectionHurdle)
        .op("_selectThelevel", &M::_selectThelevel)
        .op("_selectThelevelTimeTrial", &M::_selectThelevelTimeTrial)
        .op("_selectThelevelRamp", &M::_selectThelevelRamp)
        .op("_selectThelevelFlyMode", &M::_selectThelevelFlyMode)
        .op("_selectThelevelFreeMode", &M::_selectThelevelFreeMode)
        .op("_selectThelevelHurdleMode", &M::_selectThelevelHurdleMode)
        .op("setInteractabletrueforunlockedlevels", &M::setInteractabletrueforunlockedlevels)
        .op("setInteractabletrueforunlockedFlylevels", &M::setInteractabletrueforunlockedFlylevels)
        .op("selectMissionLevelMoveTonxt", &M::selectMissionLevelMoveTonxt)
        .op("selectLevelMoveTonxt", &M::selectLevelMoveTonxt)
        .op("OnClickPlayFromNewTimeTrial", &M::OnClickPlayFromNewTimeTrial)
        .op("OnClickPlayFromNewRampMode", &M::OnClickPlayFromNewRampMode)
        .op("OnClickPlayFromNewHurdleMode", &M::OnClickPlayFromNewHurdleMode)
        .op("OnClickPlayFromNewFlyMode", &M::OnClickPlayFromNewFlyMode)
        .op("OnClickPlayFromTimeTrial", &M::OnClickPlayFromTimeTrial)
        .op("OnClickPlayFromRamp", &M::OnClickPlayFromRamp)
        .op("OnClickPlayFromHurdle", &M::OnClickPlayFromHurdle)
        .op("OnClickPlayFlyMode", &M::OnClickPlayFlyMode)
        .op("NextBike", &M::NextBike)
        .op("LevelSelectionSuccess", &M::LevelSelectionSuccess)
        // garage
        .op("_nextGun", &M::_nextGun)
        .op("_previousGun", &M::_previousGun)
        .op("_nextCar", &M::_nextCar)
        .op("_previousCar", &M::_previousCar)
        .op("updategunstats", &M::updategunstats)
        .op("_checkLockedUnLocked", &M::_checkLockedUnLocked)
        .op("_checkCarLockedUnLocked", &M::_checkCarLockedUnLocked)
        .op("gunUnlocked", &M::gunUnlocked)
        .op("carUnlocked", &M::carUnlocked)
        .op("PurchaseCar", &M::PurchaseCar)
        .op("selectGun", &M::selectGun)
        .op("selectFlyCar", &M::selectFlyCar)
        .op("rotateGun", &M::rotateGun)
        .op("onCar", &M::onCar)
        .op("backToMain", &M::backToMain)
        .op("BackToMain", &M::BackToMain)
        .op("OnClickTires", &M::OnClickTires)
        .op("OnClickRims", &M::OnClickRims)
        .op("OnColorsButtonClick", &M::OnColorsButtonClick)
        .op("onTire1ClickChange", &M::onTire1ClickChange)
        .op("onTire1ClickChangeRim", &M::onTire1ClickChangeRim)
        .op("onTire1ClickBuy", &M::onTire1ClickBuy)
        .op("onTire2ClickBuy", &M::onTire2ClickBuy)
        .op("onTire3ClickBuy", &M::onTire3ClickBuy)
        .op("onTire1ClickBuyRim", &M::onTire1ClickBuyRim)
        .op("onTire2ClickBuyRim", &M::onTire2ClickBuyRim)
        .op("onTire3ClickBuyRim", &M::onTire3ClickBuyRim)
        .op("OnChangeColorClick", &M::OnChangeColorClick)
        // scene loads
        .op("Loading", &M::Loading)
        .op("Loadingtt", &M::Loadingtt)
        .op("Loadingrm", &M::Loadingrm)
        .op("Loadingfm", &M::Loadingfm)
        .op("Loadingfly", &M::Loadingfly);
}  // namespace

}  // namespace game
