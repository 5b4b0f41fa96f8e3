/*
 * Runs the menu from scene objects wired into the public references and from buttons bound to the
 * public methods. awake() publishes the instance and clears the ground-mode flags; start() then
 * unfreezes time, lets the Next...Mission methods reopen a level list after a game, and passes the
 * saved level numbers to the lists. A mode choice swaps panels and writes flags to the store,
 * which is how the choice reaches the next scene. The load routines share asyncLevelLoad, and
 * fixedUpdate() copies its progress to the bar.
 */
#pragma once
// The controller of the "MainMenu" scene: owns its panels, writes the mode flags and level numbers the
// gameplay scenes read, runs the level lists and the garage, keeps the coin and gem counters current
// and starts the scene loads.
//
// One class, one file per concern: main_menu_script.cpp (start-up, panel moves, mode choices, the
// race fee), main_menu_levels.cpp (the level lists), main_menu_garage.cpp, main_menu_loading.cpp
// (scene loads), main_menu_settings.cpp (sound, settings, exit, store links) and
// main_menu_registration.cpp (the reflection table).
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/value.h"
#include "game/progress/player_prefs_controller.h"

namespace rl {
class Text;
class Image;
class Slider;
class AudioSource;
class AudioClip;
class Material;
class Texture;
}  // namespace rl

namespace game {

// Panel references may be left unset: show() tests what get() returns and skips an empty one
// without a log line, so a panel that fails to appear may simply not be wired in the scene.
class MainMenuScript : public rl::Component {
 public:
  // Set in awake() only while it is empty, so a second menu that wakes while the first is still
  // held does not take its place.
  static rl::Ref<MainMenuScript> instance;

  rl::Ref<_playerPrefsController> Data;
  // Built anew on every call, so it works with whatever Data refers to at that moment. Values are
  // addressed by member pointer, as in prefs().getInt(&_playerPrefsController::firstTime).
  Settings prefs() const { return {*this, "MainMenuScript", Data.get()}; }

  // ---- panels
  rl::Ref<rl::GameObject> MainMenu;
  rl::Ref<rl::GameObject> modeselectuin;
  rl::Ref<rl::GameObject> multiplayermode;
  rl::Ref<rl::GameObject> BikeSelection;
  rl::Ref<rl::GameObject> FlyBikeSelection;
  rl::Ref<rl::GameObject> LevelSelection;
  // NextTtMission opens this panel on the return from a game, while OnClickTimeTrial opens
  // TimeLevels. Ramp and flying have the same split, with RampLevels and FlyLevels on the
  // mode-choice side.
  rl::Ref<rl::GameObject> LevelSelectionTT;
  rl::Ref<rl::GameObject> LevelSelectionRM;
  rl::Ref<rl::GameObject> LevelSelectionHM;
  rl::Ref<rl::GameObject> LevelSelectionFly;
  rl::Ref<rl::GameObject> TimeLevels;
  rl::Ref<rl::GameObject> RampLevels;
  rl::Ref<rl::GameObject> FlyLevels;
  rl::Ref<rl::GameObject> NextBtn;
  rl::Ref<rl::GameObject> PreviousBtn;
  rl::Ref<rl::GameObject> NextBtnTT;
  rl::Ref<rl::GameObject> PreviousBtnTT;
  rl::Ref<rl::GameObject> NextBtnRM;
  rl::Ref<rl::GameObject> PreviousRM;
  rl::Ref<rl::GameObject> NextBtnHM;
  rl::Ref<rl::GameObject> PreviousHM;
  rl::Ref<rl::GameObject> NextBtnFly;
  rl::Ref<rl::GameObject> PreviousBtnFly;
  // Four of the five Next...Mission methods hide this before they test their return flag, so it is
  // closed at start-up even when no level list is reopened.
  rl::Ref<rl::GameObject> _loading;
  // Loading() does not show this panel, so loadGamePlay() does it first; Loadingfm() and
  // Loadingfly() show it themselves.
  rl::Ref<rl::GameObject> LoadingDailog;
  rl::Ref<rl::GameObject> settings;
  rl::Ref<rl::GameObject> exit;
  rl::Ref<rl::GameObject> dailyReward;
  rl::Ref<rl::GameObject> avatarSelection;
  rl::Ref<rl::GameObject> MissionPanel;
  // The three versus screens double as the record of a paid race: raceAlreadyPaid() looks for one
  // that is active. Hiding them therefore lets the next press of a fee button charge again.
  rl::Ref<rl::GameObject> easymode;
  rl::Ref<rl::GameObject> difficultmode;
  rl::Ref<rl::GameObject> hardmode;
  // Entry 0 becomes clickable only after the 1000-coin tier has been paid; the other two tiers
  // leave this array alone.
  std::vector<rl::Ref<rl::GameObject>> playButton;
  rl::Ref<rl::GameObject> notEnoughCoins;
  // Shown by payRaceFee() when the balance is below the fee. With 999 coins the first tier is
  // refused; with exactly 1000 it is accepted and leaves 0.
  rl::Ref<rl::GameObject> notEnoughCoins1;
  rl::Ref<rl::GameObject> videoIsAvailable;
  rl::Ref<rl::GameObject> videoIsNotAvailable;
  rl::Ref<rl::GameObject> ImageForHurdle;
  rl::Ref<rl::GameObject> ImageForMulti;
  rl::Ref<rl::GameObject> ImageForTime;
  rl::Ref<rl::GameObject> ImageForFree;
  // OffImage() hides this text and ImageForFreeText together, whichever of the two was shown.
  rl::Ref<rl::GameObject> ImageForTimeText;
  rl::Ref<rl::GameObject> ImageForFreeText;
  rl::Ref<rl::GameObject> _cutScene;
  rl::Ref<rl::GameObject> _cam;
  // Entries 0 and 1 go on with the career list and off again on the way back. An array with fewer
  // than two entries gives a warning from entry() and is otherwise harmless.
  std::vector<rl::Ref<rl::GameObject>> hoverimages;

  // ---- settings, sound
  rl::Ref<rl::Slider> soundsVol;
  rl::Ref<rl::Slider> SenstivityVol;
  rl::Ref<rl::AudioSource> myAudio;  // fetched at start-up
  rl::Ref<rl::AudioSource> _audio;
  rl::Ref<rl::AudioSource> givereward;
  std::string storePageUrl;      // the game's own page of the app store (rate us)
  std::string developerPageUrl;  // the maker's page of the app store (more games)

  // ---- counters
  rl::Ref<rl::Text> CurrencyText;
  rl::Ref<rl::Text> coinstextms;
  rl::Ref<rl::Text> coinstextbs;
  rl::Ref<rl::Text> gemsText;
  rl::Ref<rl::Text> coinstextFM;
  rl::Ref<rl::Text> gemsTextFM;
  rl::Ref<rl::Text> coinstextlevels;
  rl::Ref<rl::Text> coinstt;
  // Written for both the ramp and the hurdle choice, so a change to this text affects both modes.
  rl::Ref<rl::Text> coinsrm;
  // Filled by OnClickFlyMode, whereas coinstextFM is filled by NextFlyMission and
  // VehicleSelectionActiveFMTrue; the two are separate texts.
  rl::Ref<rl::Text> coinsfm;
  rl::Ref<rl::Text> coinstextmps;

  // ---- declared for content, read by no code
  rl::Ref<rl::GameObject> selectBtn;
  rl::Ref<rl::GameObject> PrevselectBtn;
  rl::Ref<rl::GameObject> _dailyRewardPopUp;
  rl::Ref<rl::GameObject> _container;
  rl::Ref<rl::GameObject> _containerNewPos;
  rl::Ref<rl::GameObject> _containerOldPos;
  rl::Ref<rl::Text> coinFbs;
  rl::Ref<rl::GameObject> FreeLevels;

  // ---- level lists
  rl::Ref<rl::GameObject> _Levels;
  rl::Ref<rl::GameObject> _Levelstt;
  rl::Ref<rl::GameObject> _LevelsRm;
  rl::Ref<rl::GameObject> _Levelsfm;
  rl::Ref<rl::GameObject> _LevelsFree;
  rl::Ref<rl::GameObject> _LevelsHm;
  std::vector<rl::Ref<rl::GameObject>> hoverImg;
  std::vector<rl::Ref<rl::GameObject>> hoverImg1;
  std::vector<rl::Ref<rl::GameObject>> hoverImg2;
  std::vector<rl::Ref<rl::GameObject>> hoverImg3;
  std::vector<rl::Ref<rl::GameObject>> hoverImg4;
  std::vector<rl::Ref<rl::GameObject>> hoverImg5;
  rl::Ref<rl::GameObject> _selectLevelButton;
  rl::Ref<rl::GameObject> PlayButtontt;
  rl::Ref<rl::GameObject> PlayButtonrm;
  rl::Ref<rl::GameObject> PlayButtonfly;
  rl::Ref<rl::GameObject> PlayButtonfree;
  rl::Ref<rl::GameObject> PlayButtonHurdle;
  std::vector<std::string> _levelsDescription;
  rl::Ref<rl::Text> _levelsDescriptionText;
  rl::Color unlockedLevelColor{1, 1, 1, 1};
  rl::Color lockedLevelColor{1, 1, 1, 1};

  // ---- garage
  std::vector<rl::Ref<rl::GameObject>> _guns;
  int counter = 0;
  std::vector<rl::Ref<rl::GameObject>> FlyingCars;
  int counter1 = 0;
  std::vector<std::string> _description;
  rl::Ref<rl::Text> _Descriptiontxt;
  rl::Ref<rl::Image> power;
  rl::Ref<rl::Image> damage;
  rl::Ref<rl::Image> range;
  rl::Ref<rl::Image> grip;
  std::vector<float> powerVal;
  std::vector<float> damageVal;
  std::vector<float> rangeVal;
  std::vector<float> gripVal;
  std::vector<int> Carprice;
  rl::Ref<rl::Text> _price1;
  std::vector<bool> islocked;
  std::vector<bool> islocked1;
  rl::Ref<rl::GameObject> _buyGun;
  rl::Ref<rl::GameObject> _selectGun;
  rl::Ref<rl::GameObject> priceBg;
  rl::Ref<rl::GameObject> _buyCar;
  rl::Ref<rl::GameObject> _selectCar;
  rl::Ref<rl::GameObject> priceBg1;
  rl::Ref<rl::GameObject> tireSelection;
  rl::Ref<rl::GameObject> rimSelection;
  rl::Ref<rl::GameObject> colorsPanel;
  rl::Ref<rl::Material> tyrematerial;
  rl::Ref<rl::Material> rimmaterial;
  std::vector<rl::Ref<rl::Texture>> textures;
  rl::Ref<rl::GameObject> ButtonWheel1;
  rl::Ref<rl::GameObject> ButtonWheel2;
  rl::Ref<rl::GameObject> ButtonWheel3;
  rl::Ref<rl::GameObject> ButtonRim1;
  rl::Ref<rl::GameObject> ButtonRim2;
  rl::Ref<rl::GameObject> ButtonRim3;
  std::vector<rl::Ref<rl::Material>> colors;
  std::vector<rl::Color> bikeBodyColors;

  // ---- loading
  std::shared_ptr<rl::AsyncLoad> asyncLevelLoad;  // the load in progress, or none
  // Follows asyncLevelLoad->progress in fixedUpdate(), which returns early until a load exists. If
  // this is unset during a load, an info line is logged on each call instead.
  rl::Ref<rl::Image> LoadingFiller;

  // ---- lifecycle
  void awake() override;
  // Order matters here. The first-run defaults are written before the sensitivity slider is read,
  // so a new player gets 1 and not an unset value, and the coin counter is drawn again afterwards
  // because the starting 500 coins arrive after the first showCoins().
  void start() override;
  void fixedUpdate() override;

  // ---- return to a level list
  void NextMission();
  // The return flag is used up: a value of 1 is written back to 0 before the panels change, so the
  // list opens for one visit only. start() calls all five methods in turn and none closes
  // another's list, so only one flag should be 1 at a time.
  void NextTtMission();
  void NextRmMission();
  void NextHurdleMission();
  // Besides opening its list, this turns on the first plane and turns off the first vehicle, but
  // only when the return flag was set.
  void NextFlyMission();
  // Only hides covers whose unlock flag is 1 and never shows one, so a locked mode depends on the
  // scene having its cover active. It runs from awake().
  void UnlockMode();

  // ---- sound, settings, exit
  void PlayClickSound();
  void _playSound(rl::AudioClip* clip);
  void settingsEnable();
  void _disableSettings();
  void setSounds(rl::Slider* s);
  void setSenstivity(rl::Slider* s);
  void _exit();
  void _yes();
  void _no(rl::GameObject* panel);
  void DailyRewardActiveTrue();
  void AvatarSelectionActiveTrue();
  void AvatarSelectionActivefalse();
  void MoreGamesButton();
  void RateUsButton();

  // ---- panel moves
  void PlayButton();
  void VehicleSelectionActiveTrue();
  void VehicleSelectionActiveFMTrue();
  // Closes both the career list and the multiplayer panel, so it serves as the way back from
  // either.
  void backLevelSelectionActiveTrue();
  void onLevelselectionttBackClick();
  void backTogunselection();
  // Ends in the garage panel, BikeSelection, and closes the mode choice along with the others.
  void BackToMode();

  // ---- mode choices
  void LevelSelectionActiveTrue();
  void OnClickTimeTrial();
  void OnClickRampMode();
  void OnClickHurdleMode();
  void OnClickFlyMode();
  void OnClickFreeMode();
  void MultiplayerSelectionActiveTrue();
  void OnImageFree();
  void OnImageTT();
  // Reached through invoke("OffImage", 3.f), by its name as a string, so a rename has to change
  // those calls too.
  void OffImage();

  // ---- multiplayer
  void EasySelectionActiveTrue();
  void mediumSelectionActiveTrue();
  void hardSelectionActiveTrue();
  void loadGamePlay();

  // ---- rewards, cut-scene
  void OnRewardedComplete();
  // The free-coins offer: videoIsAvailable while the ad controller has a rewarded ad to show, else
  // videoIsNotAvailable. The offer's watch button asks for the video; its reward comes back here.
  void ShowVideoOffer();
  // Switches off the cut-scene's children one by one as well as the parent, so activating
  // _cutScene again would not by itself bring them back.
  void DeactiveCutScene();
  rl::Routine ActivedailyReward();

  // ---- button targets that do nothing
  void activeCutScene();
  void getFreeCoins();
  void _moveContainer();
  void moveBack();
  void OnPlayClick();
  void NextBikeTT();
  void showrewardedvideo();

  // ---- level lists
  void _activeLevelSelection();
  void _activeLevelSelectiontt();
  void _activeLevelSelectionrm();
  void _activeLevelSelectionfly();
  void _activeLevelSelectionFreemode();
  void _activeLevelSelectionHurdle();
  // start() passes the saved level number here, and likewise to the five methods below, after the
  // _activeLevelSelection group has run.
  void _selectThelevel(int level);
  void _selectThelevelTimeTrial(int level);
  void _selectThelevelRamp(int level);
  void _selectThelevelFlyMode(int level);
  void _selectThelevelFreeMode(int level);
  void _selectThelevelHurdleMode(int level);
  void setInteractabletrueforunlockedlevels();
  void setInteractabletrueforunlockedFlylevels();
  void selectMissionLevelMoveTonxt();
  void selectLevelMoveTonxt();
  void OnClickPlayFromNewTimeTrial();
  void OnClickPlayFromNewRampMode();
  void OnClickPlayFromNewHurdleMode();
  void OnClickPlayFromNewFlyMode();
  void OnClickPlayFromTimeTrial();
  void OnClickPlayFromRamp();
  void OnClickPlayFromHurdle();
  void OnClickPlayFlyMode();
  void NextBike();
  void LevelSelectionSuccess();

  // ---- garage
  void _nextGun();
  void _previousGun(int ignored);
  void _nextCar();
  void _previousCar();
  void updategunstats(int gun);
  void _checkLockedUnLocked();
  void _checkCarLockedUnLocked();
  void gunUnlocked(bool locked, bool showBuy, bool showSelect, bool showPriceBg);
  void carUnlocked(bool locked, bool showBuy, bool showSelect, bool showPriceBg);
  void PurchaseCar();
  void selectGun();
  void selectFlyCar();
  void rotateGun();
  void onCar();
  void backToMain();
  void BackToMain();
  void OnClickTires();
  void OnClickRims();
  void OnColorsButtonClick();
  void onTire1ClickChange(int t);
  void onTire1ClickChangeRim(int t);
  void onTire1ClickBuy();
  void onTire2ClickBuy();
  void onTire3ClickBuy();
  void onTire1ClickBuyRim();
  void onTire2ClickBuyRim();
  void onTire3ClickBuyRim();
  void OnChangeColorClick(int c);

  // ---- scene loads
  rl::Routine Loading(std::string scene);
  // The shared coroutine holds asyncLevelLoad by reference, so this component must outlive the
  // routine; the scene name is held by value. A second load replaces the pointer that the progress
  // bar reads.
  rl::Routine Loadingtt(std::string scene);
  rl::Routine Loadingrm(std::string scene);
  // Not a coroutine itself: the loading panel is shown as soon as this is called, and the returned
  // routine does the rest.
  rl::Routine Loadingfm(std::string scene);
  rl::Routine Loadingfly(std::string scene);

 private:
  struct LevelList;  // what differs between the five lists other than the career's
  static const LevelList kTimeTrialList, kRampList, kFlyingList, kFreeRideList, kHurdleList;

  void show(const rl::Ref<rl::GameObject>& obj, bool on);
  void showCoins(const rl::Ref<rl::Text>& text);
  void showGems(const rl::Ref<rl::Text>& text);
  // An entry of a content array, or none (with a warning naming the field) when the index is outside.
  rl::GameObject* entry(const std::vector<rl::Ref<rl::GameObject>>& list, int i, const char* field);
  // Hides the other entries before looking up entry i. With three entries and i = -1, the cast
  // matches no index, so all three are hidden and entry() logs a warning.
  void showOnly(const std::vector<rl::Ref<rl::GameObject>>& list, int i, const char* field);
  void hideAll(const std::vector<rl::Ref<rl::GameObject>>& list);
  // Writes all five flags on each call so that an earlier choice among them cannot linger. For
  // example (0, 0, 1, 0, 0) is ramp, (1, 0, 0, 0, 0) is multiplayer, and the career is all zeros.
  void setModeFlags(int level, int timeTrial, int ramp, int hurdle, int freeRide);
  bool raceAlreadyPaid() const;
  struct RaceTier;
  // The index is also the number stored under keys::MM for the race to read, so reordering the
  // rows changes the difficulty as well as the fee.
  static const RaceTier kRaceTiers[3];  // easy, medium, hard
  // Checks for a paid race, then the balance, and only then writes. With 2500 coins, tier 1 leaves
  // 500, shows difficultmode and stores 1, while tier 2 shows notEnoughCoins1 and charges nothing.
  // The tier is not range-checked, so callers must pass 0 to 2.
  void payRaceFee(int tier);
  static void setListenerVolume(float v);
  void startLoad(const char* routine, rl::Routine r);

  void refreshList(const LevelList& l);
  void selectInList(const LevelList& l, int level);
  void buyWithGems(int price, const rl::Ref<rl::GameObject>& buyButton);
  void putTexture(const rl::Ref<rl::Material>& material, int t, const char* op);
};

}  // namespace game
