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

// Set by the first menu to wake; a later one does not replace it while this still refers to an
// object.
rl::Ref<MainMenuScript> MainMenuScript::instance;

// ---------------------------------------------------------------------------------------------
// Helpers shared by the menu's operations

void MainMenuScript::show(const rl::Ref<rl::GameObject>& obj, bool on) {
  // An unset reference is skipped without a log line, so a panel missing from the scene does not
  // stop the steps after it.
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
  // Null has two causes: an index outside the list, which is logged, and a slot that is in range
  // but unset, which is not. Callers have to test the result in both cases.
  if (i < 0 || size_t(i) >= list.size()) {
    log().warning("MainMenuScript '" + gameObject()->name() + "': " + field + " has no entry " +
                  std::to_string(i) + " (" + std::to_string(list.size()) + " entries)");
    return nullptr;
  }
  return list[size_t(i)].get();
}

void MainMenuScript::showOnly(const std::vector<rl::Ref<rl::GameObject>>& list, int i, const char* field) {
  // The others go off before entry i comes on. An index out of range, -1 for one, matches no k, so
  // the whole list is hidden and entry logs the miss.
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

// The name passed along is the one the routine is started under; the Routine object itself is
// handed over and not kept here.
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
// Panel moves

void MainMenuScript::PlayButton() {
  PlayClickSound();
  show(MainMenu, false);
  show(modeselectuin, true);
  showCoins(coinstextms);
}

// Opens the garage without picking a level. If no return flag is set, selectGun then leads to the
// mode panel and not into a load.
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
  // Turns off the two pictures LevelSelectionActiveTrue turned on; a list shorter than 2 logs a
  // warning for each missing entry.
  for (int i : {0, 1})
    if (rl::GameObject* g = entry(hoverimages, i, "hoverimages")) g->setActive(false);
  show(LevelSelection, false);
  // Hiding a panel that is not open changes nothing, so the one handler serves both the career
  // list and the multiplayer panel.
  show(multiplayermode, false);
  show(modeselectuin, true);
}

void MainMenuScript::onLevelselectionttBackClick() {
  // Closes TimeLevels, the panel OnClickTimeTrial opens.
  show(TimeLevels, false);
  show(modeselectuin, true);
}

void MainMenuScript::backTogunselection() {
  show(LevelSelection, false);
  show(BikeSelection, true);
}

void MainMenuScript::BackToMode() {
  // Three panels are closed without asking which one is open, so of these four only the garage is
  // left on.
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
  // Career has no flag of its own: it is the state with all five at 0.
  setModeFlags(0, 0, 0, 0, 0);
}

void MainMenuScript::OnClickTimeTrial() {
  show(modeselectuin, false);
  show(TimeLevels, true);
  showCoins(coinstt);
  // The flag is written when the list opens; OnClickPlayFromNewTimeTrial writes the same set again
  // on confirming.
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
  // Ramp and hurdle share one coin counter, coinsrm.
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
  // LevelMode at 1 marks the multiplayer choice; the modes with level lists write it as 0.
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
  // The callback is passed by name, so renaming OffImage means changing this string and the one in
  // OnImageTT.
  invoke("OffImage", 3.f);
}

void MainMenuScript::OnImageTT() {
  show(ImageForTimeText, true);
  invoke("OffImage", 3.f);
}

void MainMenuScript::OffImage() {
  // Hides both texts, as either caller may have set the timer.
  show(ImageForFreeText, false);
  show(ImageForTimeText, false);
}

// ---------------------------------------------------------------------------------------------
// Multiplayer entry fee

// A versus screen left open is a race already paid for: its fee buttons stay on the panel beside
// it, and a second press would charge again for the one race.
bool MainMenuScript::raceAlreadyPaid() const {
  // Any one of the three versus screens counts. activeSelf looks at the object's own switch, so a
  // screen whose parent is hidden still counts as paid; destroyed objects are skipped.
  for (const rl::Ref<rl::GameObject>* p : {&easymode, &difficultmode, &hardmode})
    if (const rl::GameObject* g = p->get(); g && !g->destroyed() && g->activeSelf()) return true;
  return false;
}

// The three tiers differ in the fee, the versus screen shown and whether the first play button opens.
struct MainMenuScript::RaceTier {
  int fee;
  rl::Ref<rl::GameObject> MainMenuScript::*versus;
  bool opensPlayButton;
};

const MainMenuScript::RaceTier MainMenuScript::kRaceTiers[] = {
    {1000, &MainMenuScript::easymode, true},
    {2000, &MainMenuScript::difficultmode, false},
    {3000, &MainMenuScript::hardmode, false},
};

void MainMenuScript::payRaceFee(int tier) {
  if (raceAlreadyPaid()) return;
  const RaceTier& r = kRaceTiers[tier];
  const int coins = store().getInt(keys::TotalCoins);
  if (coins < r.fee) {
    show(notEnoughCoins1, true);
    return;
  }
  store().setInt(keys::TotalCoins, coins - r.fee);
  if (r.opensPlayButton)
    if (rl::GameObject* g = entry(playButton, 0, "playButton"))
      if (rl::Button* b = g->get<rl::Button>()) b->interactable = true;
  show(this->*r.versus, true);
  store().setInt(keys::TimeTrialMode, 0);
  store().setInt(keys::MM, tier);  // the race reads its difficulty from the tier
}

void MainMenuScript::EasySelectionActiveTrue() {
  payRaceFee(0);
}

void MainMenuScript::mediumSelectionActiveTrue() {
  payRaceFee(1);
}

void MainMenuScript::hardSelectionActiveTrue() {
  payRaceFee(2);
}

void MainMenuScript::loadGamePlay() {
  // Loading shows no panel of its own, unlike Loadingfm and Loadingfly, so the caller opens it
  // first.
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
  // No ads manager counts as no ad ready. The test of Instance has to stand first, as the call
  // goes through it.
  const bool ready = AdsManager::Instance && AdsManager::Instance->RewardedAdReady();
  // One value and its opposite drive the two offers, so one is shown and the other hidden.
  show(videoIsAvailable, ready);
  show(videoIsNotAvailable, !ready);
}

void MainMenuScript::DeactiveCutScene() {
  show(_cutScene, false);
  show(_cam, true);
  // The children are switched off one by one as well, so showing the cut-scene object again would
  // not bring them back.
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

}  // namespace game
