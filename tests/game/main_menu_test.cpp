// The main menu controller: start-up, return to the level lists, mode choices, entry fees, level lists,
// garage and scene loads, on a small menu scene built in code.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/frontend/main_menu_script.h"
#include "game/progress/player_prefs_controller.h"
#include "kits/analytics/analytics.h"

namespace {

using game::MainMenuScript;
using M = MainMenuScript;
using Obj = rl::Ref<rl::GameObject> M::*;

constexpr int kUntouched = 7;  // a flag value no operation writes

// Builds a menu with its panels, lists and buttons in code. The engine and its key-value store
// outlive a menu object, so close() followed by open() acts as a later visit that sees what the
// earlier one stored. Many parts start in the state opposite to the one a test expects, so that a
// change is visible.
class Menu : public ::testing::Test {
 protected:
  Menu() {
    e.setBuildList({"Consent", "MainMenu", "GamePlay", "GamePlayFly"});
    // This asset holds the key names under which the menu stores its values, so the tests read the
    // same strings. Two of them are easily mixed up: choosing a level on the career list writes
    // "careerChosen", while confirming it writes "careerSelected".
    auto a = std::make_unique<game::_playerPrefsController>();
    a->_selectedLevelNo = "careerSelected";
    a->_selectLevelNo = "careerChosen";
    a->_unlockedLevelNo = "careerUnlocked";
    a->selectedGun = "gunSelected";
    a->gun = "gun";
    a->car = "car";
    a->soundsVol = "vol";
    a->_senstivity = "sens";
    a->firstTime = "first";
    data = static_cast<game::_playerPrefsController*>(e.addAsset(std::move(a)));
  }

  // Builds the menu object (awake runs) and, unless asked not to, plays its first frame (start-up runs).
  MainMenuScript* open(bool firstFrame = true) {
    root = e.create("Menu");
    // Inactive until the fields are wired, since activating it runs awake, which already needs
    // them: the lock images, for example, are handled there.
    root->setActive(false);
    root->add<rl::AudioSource>();
    m = root->add<MainMenuScript>();
    m->Data = data;

    // Parts become children of the menu object unless a parent is given, so close() removes them
    // with it.
    auto obj = [&](const std::string& name, bool shown, rl::GameObject* parent = nullptr) {
      rl::GameObject* g = e.create(name, parent ? parent : root);
      g->setActive(shown);
      return g;
    };
    struct P {
      Obj field;
      const char* name;
      bool shown;
    };
    // The start states oppose the expected outcome. Next buttons start hidden and previous ones
    // shown, because opening a list must swap them; the loading panel and the lock images start
    // shown so that hiding them can be seen.
    for (const P& p : std::vector<P>{{&M::MainMenu, "MainMenu", true},
                                     {&M::modeselectuin, "ModeSelection", false},
                                     {&M::multiplayermode, "Multiplayer", false},
                                     {&M::BikeSelection, "Garage", false},
                                     {&M::FlyBikeSelection, "PlaneGarage", false},
                                     {&M::LevelSelection, "CareerList", false},
                                     {&M::LevelSelectionTT, "TimeTrialList", false},
                                     {&M::LevelSelectionRM, "RampList", false},
                                     {&M::LevelSelectionHM, "HurdleList", false},
                                     {&M::LevelSelectionFly, "FlyList", false},
                                     {&M::TimeLevels, "TimeLevels", false},
                                     {&M::RampLevels, "RampLevels", false},
                                     {&M::FlyLevels, "FlyLevels", false},
                                     {&M::NextBtn, "Next", false},
                                     {&M::PreviousBtn, "Previous", true},
                                     {&M::NextBtnTT, "NextTT", false},
                                     {&M::PreviousBtnTT, "PreviousTT", true},
                                     {&M::NextBtnRM, "NextRM", false},
                                     {&M::PreviousRM, "PreviousRM", true},
                                     {&M::NextBtnHM, "NextHM", false},
                                     {&M::PreviousHM, "PreviousHM", true},
                                     {&M::NextBtnFly, "NextFly", false},
                                     {&M::PreviousBtnFly, "PreviousFly", true},
                                     {&M::_loading, "Loading", true},
                                     {&M::LoadingDailog, "LoadingDialog", false},
                                     {&M::settings, "Settings", false},
                                     {&M::notEnoughCoins1, "NotEnough", false},
                                     {&M::easymode, "Easy", false},
                                     {&M::difficultmode, "Medium", false},
                                     {&M::hardmode, "Hard", false},
                                     {&M::ImageForTime, "TimeLock", true},
                                     {&M::ImageForFree, "FreeLock", true},
                                     {&M::PlayButtontt, "PlayTT", false},
                                     {&M::PlayButtonrm, "PlayRM", false},
                                     {&M::PlayButtonfly, "PlayFly", false},
                                     {&M::PlayButtonfree, "PlayFree", false},
                                     {&M::PlayButtonHurdle, "PlayHurdle", false},
                                     {&M::_buyCar, "BuyPlane", false},
                                     {&M::_selectCar, "SelectPlane", false},
                                     {&M::priceBg1, "PlanePriceBg", false},
                                     {&M::ButtonWheel1, "Wheel1", true},
                                     {&M::ButtonWheel2, "Wheel2", true},
                                     {&M::ButtonWheel3, "Wheel3", true},
                                     {&M::ButtonRim1, "Rim1", true},
                                     {&M::ButtonRim2, "Rim2", true},
                                     {&M::ButtonRim3, "Rim3", true}})
      m->*p.field = obj(p.name, p.shown);

    rl::GameObject* confirm = obj("SelectLevel", true);
    confirm->add<rl::Button>();
    m->_selectLevelButton = confirm;
    rl::GameObject* play = obj("PlayEasy", true);
    play->add<rl::Button>()->interactable = false;
    m->playButton = {play};

    m->CurrencyText = obj("Coins", true)->add<rl::Text>();
    m->coinstextbs = obj("GarageCoins", true)->add<rl::Text>();
    m->_price1 = obj("PlanePrice", true)->add<rl::Text>();
    m->_levelsDescriptionText = obj("Description", true)->add<rl::Text>();
    m->soundsVol = obj("VolumeSlider", true)->add<rl::Slider>();
    m->SenstivityVol = obj("SensitivitySlider", true)->add<rl::Slider>();
    m->LoadingFiller = obj("Filler", true)->add<rl::Image>();
    m->LoadingFiller->fillAmount = 0;

    // Level buttons: label (with a text), decoration, lock marker, untouched, badge. The markers start
    // shown so a refresh can be seen.
    auto list = [&](const std::string& name, int buttons) {
      rl::GameObject* c = obj(name, true);
      for (int i = 0; i < buttons; ++i) {
        rl::GameObject* b = obj(name + "/" + std::to_string(i), true, c);
        obj("Label", true, b)->add<rl::Text>();
        for (const char* part : {"Decoration", "Lock", "Spare", "Badge"}) obj(part, true, b);
      }
      return c;
    };
    // Created shown, so a selection has to hide the others and not merely show its own.
    auto highlights = [&](const std::string& name, int n) {
      std::vector<rl::Ref<rl::GameObject>> out;
      for (int i = 0; i < n; ++i) out.push_back(obj(name + std::to_string(i), true));
      return out;
    };
    m->_Levels = list("Career", 6);  // child 0, then levels 1 to 5
    m->_Levelstt = list("TimeTrial", 6);
    m->_LevelsRm = list("Ramp", 6);
    // In the lists above child n is level n. From here on levels count from 0 behind a leading
    // child, so level 0 sits at child 1.
    m->_Levelsfm = list("Flying", 4);  // child 0, then levels 0 to 2
    m->_LevelsFree = list("FreeRide", 4);
    m->_LevelsHm = list("Hurdle", 4);
    // No highlight stands for child 0, so career level n lights entry n - 1: level 4 lights
    // hoverImg[3].
    m->hoverImg = highlights("CareerHover", 5);
    m->hoverImg1 = highlights("TimeTrialHover", 5);
    m->hoverImg2 = highlights("RampHover", 5);
    m->hoverImg3 = highlights("FlyingHover", 3);
    m->hoverImg4 = highlights("FreeRideHover", 3);
    m->hoverImg5 = highlights("HurdleHover", 3);
    m->_levelsDescription = {"", "L1", "L2", "L3", "L4", "L5"};

    m->_guns = highlights("Vehicle", 6);
    m->FlyingCars = highlights("Plane", 3);
    m->Carprice = {0, 1500, 3000};
    m->islocked1 = {false, false, false};
    for (int i = 0; i < 5; ++i)
      m->textures.push_back(static_cast<rl::Texture*>(e.addAsset(std::make_unique<rl::Texture>())));
    m->tyrematerial = static_cast<rl::Material*>(e.addAsset(std::make_unique<rl::Material>()));
    m->rimmaterial = static_cast<rl::Material*>(e.addAsset(std::make_unique<rl::Material>()));

    root->setActive(true);
    if (firstFrame) e.frame();
    return m;
  }

  // Closes the menu scene's object; the next open() is the next visit of the menu.
  void close() {
    // The frame completes the destruction; the store stays as it is. Until the next open() both
    // root and m point to a destroyed object and must not be used.
    e.destroy(root);
    e.frame();
  }

  // Reads the object's own flag, so a panel counts as shown even inside a hidden parent.
  bool shown(Obj field) const { return (m->*field)->activeSelf(); }
  int stored(const char* key) { return e.store().getInt(key); }
  // True when a routine of that name runs on the menu (it is stopped by asking).
  bool runs(const char* routine) {
    // The engine's routine count drops if a routine of that name was running. A second question
    // about the same routine would therefore answer no, so the tests ask it last.
    const size_t before = e.routineCount();
    m->stopRoutine(routine);
    return e.routineCount() < before;
  }

  rl::Engine e;
  game::_playerPrefsController* data = nullptr;
  rl::GameObject* root = nullptr;
  MainMenuScript* m = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Creation and start-up

using MainMenuStart = Menu;

// Plays no frame, so what is seen is the work of awake alone. The keys are set to 1 first, which
// tells a cleared key from one left as it was.
TEST_F(MainMenuStart, CreationClearsGroundModesKeepsMultiplayerAndFlyingAndHidesUnlockedLocks) {
  for (const char* k :
       {"LevelMode", "FlyingMode", "TimeTrialMode", "RampMode", "HurdleMode", "FreeMode", "selectedCar"})
    e.store().setInt(k, 1);
  e.store().setInt("UnlockLevelTime", 1);
  open(/*firstFrame=*/false);  // start-up writes "LevelMode" again when it re-selects the career level
  EXPECT_EQ(M::instance.get(), m);
  for (const char* k : {"TimeTrialMode", "RampMode", "HurdleMode", "FreeMode", "selectedCar"})
    EXPECT_EQ(stored(k), 0) << k;
  EXPECT_EQ(stored("LevelMode"), 1);
  EXPECT_EQ(stored("FlyingMode"), 1);
  bool logged = false;
  for (const auto& l : e.platform.log.entries())
    logged |= l.level == rl::LogEntry::Error && l.text == "FLying Mode Pref1";
  EXPECT_TRUE(logged);
  EXPECT_FALSE(shown(&M::ImageForTime));
  EXPECT_TRUE(shown(&M::ImageForFree));
}

// The "first" key decides: while it is unset, start-up writes a balance of 500, volume 1 and
// sensitivity 1 and sets the key to 1. On the second visit it is already 1, so the 1234 coins
// stay.
TEST_F(MainMenuStart, FirstStartSetsStartingValuesAndASecondStartKeepsCoins) {
  e.store().setInt("TotalCoins", 77);  // replaced by the starting balance
  e.time.timeScale = 0;
  open();
  EXPECT_EQ(stored("TotalCoins"), 500);
  EXPECT_EQ(m->CurrencyText->text, "500");
  EXPECT_FLOAT_EQ(e.store().getFloat("vol"), 1.f);
  EXPECT_FLOAT_EQ(e.store().getFloat("sens"), 1.f);
  EXPECT_EQ(stored("first"), 1);
  EXPECT_EQ(e.time.timeScale, 1.f);
  EXPECT_EQ(e.platform.sleepTimeout, rl::Platform::NeverSleep);
  EXPECT_EQ(m->myAudio.get(), root->get<rl::AudioSource>());

  e.store().setInt("TotalCoins", 1234);
  close();
  EXPECT_FALSE(M::instance);
  open();
  EXPECT_EQ(M::instance.get(), m);
  EXPECT_EQ(stored("TotalCoins"), 1234);
  EXPECT_EQ(m->CurrencyText->text, "1234");
}

TEST_F(MainMenuStart, StoredVolumeIsNotAppliedUntilTheSettingsClose) {
  // Marks the first start as done; otherwise start-up would replace the stored 0.3 and 0.7 with 1.
  e.store().setInt("first", 1);
  e.store().setFloat("vol", 0.3f);
  e.store().setFloat("sens", 0.7f);
  open();
  EXPECT_FLOAT_EQ(m->soundsVol->value, 1.f);
  EXPECT_FLOAT_EQ(e.module<rl::AudioSystem>().masterVolume, 1.f);
  EXPECT_FLOAT_EQ(m->SenstivityVol->value, 0.7f);
  EXPECT_FLOAT_EQ(e.store().getFloat("vol"), 0.3f);
  // Closing the settings is what carries the stored volume to the audio system, which until then
  // plays at 1.
  m->_disableSettings();
  EXPECT_FLOAT_EQ(e.module<rl::AudioSystem>().masterVolume, 0.3f);
}

TEST_F(MainMenuStart, SlidersStoreTheirValueAndTheListenerFollowsTheStoredVolume) {
  open();
  m->soundsVol->setValue(0.4f);
  m->setSounds(m->soundsVol.get());
  EXPECT_FLOAT_EQ(e.store().getFloat("vol"), 0.4f);
  EXPECT_FLOAT_EQ(e.module<rl::AudioSystem>().masterVolume, 0.4f);
  m->SenstivityVol->setValue(0.2f);
  m->setSenstivity(m->SenstivityVol.get());
  EXPECT_FLOAT_EQ(e.store().getFloat("sens"), 0.2f);
  EXPECT_FLOAT_EQ(e.module<rl::AudioSystem>().masterVolume, 0.4f);
}

// Start-up reads the flag, so it is stored before open(). The matching list then replaces the main
// panel at its first page, with next shown and previous hidden, and the flag goes to 0; a second
// visit with the same store shows the main panel.
TEST_F(MainMenuStart, ReturnFlagOpensItsListOnceAndIsConsumed) {
  struct Row {
    const char* flag;
    Obj list, next, previous;
  };
  for (const Row& r : {Row{"ShowLevelCareer", &M::LevelSelection, &M::NextBtn, &M::PreviousBtn},
                       Row{"ShowLevelTimeTrial", &M::LevelSelectionTT, &M::NextBtnTT, &M::PreviousBtnTT},
                       Row{"ShowLevelRampMode", &M::LevelSelectionRM, &M::NextBtnRM, &M::PreviousRM},
                       Row{"ShowLevelHurdleMode", &M::LevelSelectionHM, &M::NextBtnHM, &M::PreviousHM},
                       Row{"ShowLevelFlyMode", &M::LevelSelectionFly, &M::NextBtnFly, &M::PreviousBtnFly}}) {
    SCOPED_TRACE(r.flag);
    e.store().setInt(r.flag, 1);
    open();
    EXPECT_EQ(stored(r.flag), 0);
    EXPECT_FALSE(shown(&M::MainMenu));
    EXPECT_TRUE(shown(r.list));
    EXPECT_TRUE(shown(r.next));
    EXPECT_FALSE(shown(r.previous));
    EXPECT_FALSE(shown(&M::_loading));
    close();
    open();  // the next visit shows the main panel
    EXPECT_TRUE(shown(&M::MainMenu));
    EXPECT_FALSE(shown(r.list));
    close();
  }
}

// ---------------------------------------------------------------------------------------------
// Mode choices and the multiplayer entry fee

using MainMenuModes = Menu;

// A column gives the value expected in the store, U meaning the key still holds the 7 written
// before the call. Flying leaves the ramp and hurdle keys alone; free ride leaves these and the
// level key alone and keeps the mode selection open. Multiplayer is the row that expects 1 in
// "LevelMode".
TEST_F(MainMenuModes, EachChoiceWritesItsFlagsAndShowsItsPanel) {
  struct Row {
    const char* op;
    void (M::*fn)();
    int level, timeTrial, ramp, hurdle, freeRide;  // kUntouched: not written
    Obj panel;                                     // nullptr: shows none
    bool leavesModeSelection;
  };
  const int U = kUntouched;
  const Row rows[] = {
      {"career", &M::LevelSelectionActiveTrue, 0, 0, 0, 0, 0, &M::LevelSelection, true},
      {"time trial", &M::OnClickTimeTrial, 0, 1, 0, 0, 0, &M::TimeLevels, true},
      {"ramp", &M::OnClickRampMode, 0, 0, 1, 0, 0, &M::RampLevels, true},
      {"hurdle", &M::OnClickHurdleMode, 0, 0, 0, 1, 0, nullptr, true},
      {"flying", &M::OnClickFlyMode, 0, 0, U, U, 0, &M::FlyLevels, true},
      {"multiplayer", &M::MultiplayerSelectionActiveTrue, 1, 0, 0, 0, 0, &M::multiplayermode, true},
      {"free ride", &M::OnClickFreeMode, U, 0, U, U, 1, nullptr, false},
  };
  open();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.op);
    for (const char* k : {"LevelMode", "TimeTrialMode", "RampMode", "HurdleMode", "FreeMode", "FlyMode"})
      e.store().setInt(k, U);
    m->modeselectuin->setActive(true);
    std::invoke(r.fn, m);  // not (m->*r.fn)(): GCC's vptr check misreads that form
    EXPECT_EQ(stored("LevelMode"), r.level);
    EXPECT_EQ(stored("TimeTrialMode"), r.timeTrial);
    EXPECT_EQ(stored("RampMode"), r.ramp);
    EXPECT_EQ(stored("HurdleMode"), r.hurdle);
    EXPECT_EQ(stored("FreeMode"), r.freeRide);
    EXPECT_EQ(stored("FlyMode"), r.fn == &M::OnClickFlyMode ? 1 : U);
    EXPECT_EQ(shown(&M::modeselectuin), !r.leavesModeSelection);
    // Panels are not hidden between rows, but no two rows share one, so a panel shown by an
    // earlier row cannot satisfy a later check.
    if (r.panel) {
      EXPECT_TRUE(shown(r.panel));
    }
  }
}

// The level in the report is counted from 0, so a fresh store gives "Free Mode 0 Start". The
// loading dialog shows within the call itself; the scene request is checked one frame later.
TEST_F(MainMenuModes, FreeRideReportsTheStoredZeroBasedLevelAndLoadsAtOnce) {
  open();
  m->OnClickFreeMode();
  EXPECT_TRUE(e.module<rl::kits::Analytics>().received("Free Mode 0 Start"));
  EXPECT_TRUE(shown(&M::LoadingDailog));
  e.frame();
  EXPECT_EQ(e.lastRequestedScene(), "GamePlay");
  EXPECT_TRUE(runs("Loadingfm"));
}

// The fee is taken when the coins are at least the fee: 1000 of 1000 leaves 0, and 2500 at the
// medium fee of 2000 leaves 500. With 999 or 2999 the balance, the two keys and the panel stay as
// they were and the notice opens instead. A paid entry stores its number in "MM": 0 for easy, 1
// for medium.
TEST_F(MainMenuModes, EntryFeePassesAtExactlyTheFeeAndFailsBelowIt) {
  struct Row {
    void (M::*fn)();
    int coins;
    bool pays;
    int fee, mm;
    Obj panel;
  };
  const Row rows[] = {
      {&M::EasySelectionActiveTrue, 1000, true, 1000, 0, &M::easymode},
      {&M::EasySelectionActiveTrue, 999, false, 1000, 0, &M::easymode},
      {&M::mediumSelectionActiveTrue, 2500, true, 2000, 1, &M::difficultmode},
      {&M::hardSelectionActiveTrue, 2999, false, 3000, 2, &M::hardmode},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.coins);
    e.store().setInt("first", 1);
    open();
    // Set after start-up, which on a first start would write its own balance.
    e.store().setInt("TotalCoins", r.coins);
    e.store().setInt("TimeTrialMode", kUntouched);
    e.store().setInt("MM", kUntouched);
    std::invoke(r.fn, m);  // not (m->*r.fn)(): GCC's vptr check misreads that form
    EXPECT_EQ(stored("TotalCoins"), r.pays ? r.coins - r.fee : r.coins);
    EXPECT_EQ(shown(r.panel), r.pays);
    EXPECT_EQ(shown(&M::notEnoughCoins1), !r.pays);
    EXPECT_EQ(stored("TimeTrialMode"), r.pays ? 0 : kUntouched);
    EXPECT_EQ(stored("MM"), r.pays ? r.mm : kUntouched);
    if (r.fn == &M::EasySelectionActiveTrue) {
      EXPECT_EQ(m->playButton[0]->get<rl::Button>()->interactable, r.pays);
    }
    close();
  }
}

// ---------------------------------------------------------------------------------------------
// Level lists

using MainMenuLevels = Menu;

// On a fresh store the refresh hides decoration and lock marker on every level, although the
// stored unlocked counts are 1. The 0-based lists are refreshed from child 1 on, so their child 0
// keeps its markers shown.
TEST_F(MainMenuLevels, FreshInstallShowsNoLocksAndStoresLevelOne) {
  open();
  for (const char* k : {"careerUnlocked", "UnlockedLevelNott", "SelectedLevelNoTimeTrial",
                        "UnlockedLevelNoRm", "SelectedLevelNoRamp"})
    EXPECT_EQ(stored(k), 1) << k;
  EXPECT_FALSE(e.store().hasKey("UnlockedFlyingLevels"));
  struct Row {
    Obj list;
    size_t first;  // child 0 stands before the first level of the 0-based lists
  };
  for (const Row& r : {Row{&M::_Levels, 0}, Row{&M::_Levelstt, 0}, Row{&M::_LevelsRm, 0},
                       Row{&M::_Levelsfm, 1}, Row{&M::_LevelsFree, 1}, Row{&M::_LevelsHm, 1}}) {
    rl::GameObject* c = (m->*r.list).get();
    SCOPED_TRACE(c->name());
    for (size_t i = 0; i < c->childCount(); ++i) {
      const bool refreshed = i >= r.first;
      EXPECT_EQ(c->child(i)->child(1)->activeSelf(), !refreshed) << i;
      EXPECT_EQ(c->child(i)->child(2)->activeSelf(), !refreshed) << i;
      EXPECT_TRUE(c->child(i)->child(3)->activeSelf());
    }
  }
  EXPECT_TRUE(shown(&M::PlayButtonfly));  // flying level 0 is open
  // Level 1 is closed: the play button goes, but the choice is stored all the same.
  m->_selectThelevelFlyMode(1);
  EXPECT_FALSE(shown(&M::PlayButtonfly));
  EXPECT_EQ(stored("SelectedFlyingLevel"), 1);
}

// Career levels start at 1, so 0 is raised to 1 and not stored as it is. Highlight 0, text "L1"
// and key value 1 then belong to the same level.
TEST_F(MainMenuLevels, CareerChoiceOfZeroStoresOneAndHighlightsTheFirstLevel) {
  open();
  m->_selectThelevel(0);
  EXPECT_EQ(stored("careerChosen"), 1);
  for (size_t i = 0; i < m->hoverImg.size(); ++i) EXPECT_EQ(m->hoverImg[i]->activeSelf(), i == 0) << i;
  EXPECT_EQ(m->_levelsDescriptionText->text, "L1");
  EXPECT_TRUE(shown(&M::_selectLevelButton));
  EXPECT_TRUE(m->_selectLevelButton->get<rl::Button>()->interactable);
  EXPECT_EQ(stored("LevelMode"), 0);
}

// The career confirm looks at the lock marker, not at the unlocked count: level 4 can be confirmed
// with a count of 1 because the refresh hid its marker. The time trial list differs and compares
// with its stored count.
TEST_F(MainMenuLevels, CareerConfirmsAnyLevelUnlessItsLockMarkerShows) {
  open();
  m->_selectThelevel(4);  // only level 1 unlocked
  EXPECT_EQ(stored("careerChosen"), 4);
  EXPECT_TRUE(m->_selectLevelButton->get<rl::Button>()->interactable);
  for (size_t i = 0; i < m->hoverImg.size(); ++i) EXPECT_EQ(m->hoverImg[i]->activeSelf(), i == 3) << i;
  m->_Levels->child(4)->child(2)->setActive(true);
  m->_selectThelevel(4);
  EXPECT_FALSE(m->_selectLevelButton->get<rl::Button>()->interactable);
  // Hiding the list leaves the marker's own flag on, so the menu has to judge by whether the
  // marker is really visible, parents included.
  m->_Levels->setActive(false);  // a marker inside a hidden list is not on screen
  m->_selectThelevel(4);
  EXPECT_TRUE(m->_selectLevelButton->get<rl::Button>()->interactable);
}

// With 4 unlocked, level 5 is one above the limit. The choice is stored but the play button is
// hidden, and neither the call for unlocked levels nor a new visit brings it back while 5 stays
// selected.
TEST_F(MainMenuLevels, TimeTrialLevelAboveTheUnlockedCountCannotBeConfirmedButStaysSelected) {
  e.store().setInt("UnlockedLevelNott", 4);
  open();
  EXPECT_TRUE(shown(&M::PlayButtontt));
  m->_selectThelevelTimeTrial(5);
  EXPECT_FALSE(shown(&M::PlayButtontt));
  EXPECT_EQ(stored("SelectedLevelNoTimeTrial"), 5);
  m->setInteractabletrueforunlockedlevels();
  EXPECT_FALSE(shown(&M::PlayButtontt));
  close();
  open();  // the next visit re-selects 5 with the same result
  EXPECT_FALSE(shown(&M::PlayButtontt));
  EXPECT_EQ(stored("SelectedLevelNoTimeTrial"), 5);
}

// Confirming stores which list to return to, writes the mode keys and swaps the list for the
// garage; no scene is requested yet. Flying leaves the five mode keys at 7, opens the plane garage
// and sets "FlyingMode" to 1.
TEST_F(MainMenuLevels, ConfirmWritesFlagsSetsTheReturnFlagAndOpensTheGarage) {
  struct Row {
    void (M::*fn)();
    const char* returnFlag;
    int level, timeTrial, ramp, hurdle, freeRide;
    Obj list, garage;
  };
  const int U = kUntouched;
  const Row rows[] = {
      {&M::selectMissionLevelMoveTonxt, "ShowLevelCareer", 0, 0, 0, 0, 0, &M::LevelSelection,
       &M::BikeSelection},
      {&M::OnClickPlayFromNewTimeTrial, "ShowLevelTimeTrial", 0, 1, 0, 0, 0, &M::LevelSelectionTT,
       &M::BikeSelection},
      {&M::OnClickPlayFromNewRampMode, "ShowLevelRampMode", 0, 0, 1, 0, 0, &M::LevelSelectionRM,
       &M::BikeSelection},
      {&M::OnClickPlayFromNewHurdleMode, "ShowLevelHurdleMode", 0, 0, 0, 1, 0, &M::LevelSelectionHM,
       &M::BikeSelection},
      {&M::OnClickPlayFromNewFlyMode, "ShowLevelFlyMode", U, U, U, U, U, &M::LevelSelectionFly,
       &M::FlyBikeSelection},
  };
  open();
  m->_selectThelevel(3);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.returnFlag);
    // Four rows open the same garage, so it is hidden again along with the other resets; otherwise
    // the first row would satisfy the later checks.
    for (const char* k : {"LevelMode", "TimeTrialMode", "RampMode", "HurdleMode", "FreeMode"})
      e.store().setInt(k, U);
    (m->*r.list)->setActive(true);
    (m->*r.garage)->setActive(false);
    std::invoke(r.fn, m);  // not (m->*r.fn)(): GCC's vptr check misreads that form
    EXPECT_EQ(stored(r.returnFlag), 1);
    EXPECT_EQ(stored("LevelMode"), r.level);
    EXPECT_EQ(stored("TimeTrialMode"), r.timeTrial);
    EXPECT_EQ(stored("RampMode"), r.ramp);
    EXPECT_EQ(stored("HurdleMode"), r.hurdle);
    EXPECT_EQ(stored("FreeMode"), r.freeRide);
    EXPECT_FALSE(shown(r.list));
    EXPECT_TRUE(shown(r.garage));
  }
  EXPECT_EQ(stored("careerSelected"), 3);
  EXPECT_EQ(stored("FlyingMode"), 1);
  EXPECT_TRUE(e.lastRequestedScene().empty());
}

// The level goes from 2 to 3 and the career return flag is set. The frame gives a load started by
// the call time to show up before its absence is checked.
TEST_F(MainMenuLevels, NextBikeAdvancesTheCareerLevelWithoutLoading) {
  e.store().setInt("careerSelected", 2);
  open();
  m->NextBike();
  EXPECT_EQ(stored("careerSelected"), 3);
  EXPECT_EQ(stored("ShowLevelCareer"), 1);
  e.frame();
  EXPECT_TRUE(e.lastRequestedScene().empty());
}

// ---------------------------------------------------------------------------------------------
// Garage

using MainMenuGarage = Menu;

// Six vehicles and three planes are numbered from 0 and have separate counters. A step past either
// end lands on the opposite one: from 5 to 0 for the vehicles, or from 0 to 2 for the planes.
TEST_F(MainMenuGarage, BrowsingWrapsAround) {
  struct Row {
    const char* what;
    std::function<void(M&)> step;
    int startGun, startCar;
    std::vector<rl::Ref<rl::GameObject>> M::*list;
    int shows;
  };
  const Row rows[] = {
      {"previous vehicle from 0", [](M& s) { s._previousGun(3); }, 0, 0, &M::_guns, 5},
      {"next vehicle from 5", [](M& s) { s._nextGun(); }, 5, 0, &M::_guns, 0},
      {"previous plane from 0", [](M& s) { s._previousCar(); }, 0, 0, &M::FlyingCars, 2},
      {"next plane from 2", [](M& s) { s._nextCar(); }, 0, 2, &M::FlyingCars, 0},
  };
  open();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    m->counter = r.startGun;
    m->counter1 = r.startCar;
    r.step(*m);
    const auto& list = m->*r.list;
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->activeSelf(), int(i) == r.shows) << i;
    EXPECT_EQ(r.list == &M::_guns ? m->counter : m->counter1, r.shows);
  }
}

// counter1 picks the plane for both the lock check and the purchase. One coin short, 1499, leaves
// balance and key as they were; exactly 1500 leaves 0 coins, stores the string "true" under "car1"
// and swaps the buy button for the select button.
TEST_F(MainMenuGarage, PlaneBoughtWithExactlyItsPriceIsOwned) {
  e.store().setInt("first", 1);
  open();
  m->counter1 = 1;
  // Works out the lock state of the plane in counter1 and updates button, price and lock entry to
  // match; it has to run again after counter1 changes, as it does below.
  m->_checkCarLockedUnLocked();
  EXPECT_TRUE(shown(&M::_buyCar));
  EXPECT_EQ(m->_price1->text, "1500");
  EXPECT_TRUE(m->islocked1[1]);

  e.store().setInt("TotalCoins", 1499);
  m->PurchaseCar();
  EXPECT_TRUE(shown(&M::notEnoughCoins1));
  EXPECT_EQ(stored("TotalCoins"), 1499);
  EXPECT_FALSE(e.store().hasKey("car1"));

  e.store().setInt("TotalCoins", 1500);
  m->PurchaseCar();
  EXPECT_EQ(stored("TotalCoins"), 0);
  EXPECT_EQ(e.store().getString("car1"), "true");
  EXPECT_EQ(m->coinstextbs->text, "0");
  EXPECT_FALSE(shown(&M::_buyCar));
  EXPECT_TRUE(shown(&M::_selectCar));
  EXPECT_FALSE(shown(&M::priceBg1));
  EXPECT_FALSE(m->islocked1[1]);

  m->counter1 = 0;  // the first plane is owned without a key
  m->_checkCarLockedUnLocked();
  EXPECT_FALSE(shown(&M::_buyCar));
}

// The price comes out of "TotalGems", a balance apart from the coins, and a successful purchase
// hides its button. The rim prices do not follow the numbering: rim 3 costs 400 and rim 2 costs
// 600.
TEST_F(MainMenuGarage, TyresAndRimsCostTheirGems) {
  struct Row {
    void (M::*fn)();
    int price;
    Obj button;
  };
  const Row rows[] = {
      {&M::onTire1ClickBuy, 200, &M::ButtonWheel1},  {&M::onTire2ClickBuy, 400, &M::ButtonWheel2},
      {&M::onTire3ClickBuy, 600, &M::ButtonWheel3},  {&M::onTire1ClickBuyRim, 200, &M::ButtonRim1},
      {&M::onTire3ClickBuyRim, 400, &M::ButtonRim3}, {&M::onTire2ClickBuyRim, 600, &M::ButtonRim2}};
  open();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.price);
    m->notEnoughCoins1->setActive(false);
    e.store().setInt("TotalGems", r.price - 1);
    std::invoke(r.fn, m);  // not (m->*r.fn)(): GCC's vptr check misreads that form
    EXPECT_EQ(stored("TotalGems"), r.price - 1);
    EXPECT_TRUE(shown(&M::notEnoughCoins1));
    EXPECT_TRUE(shown(r.button));

    m->notEnoughCoins1->setActive(false);
    e.store().setInt("TotalGems", r.price);
    std::invoke(r.fn, m);  // not (m->*r.fn)(): GCC's vptr check misreads that form
    EXPECT_EQ(stored("TotalGems"), 0);
    EXPECT_FALSE(shown(&M::notEnoughCoins1));
    EXPECT_FALSE(shown(r.button));
  }
}

// Texture 0 exists but is refused like 5, which lies one past the end of the five textures.
TEST_F(MainMenuGarage, OnlyTexturesOneToFourGoOn) {
  open();
  struct Row {
    int t;
    bool changes;
  };
  for (const Row& r : {Row{0, false}, Row{5, false}, Row{1, true}, Row{4, true}}) {
    SCOPED_TRACE(r.t);
    // Cleared so that a refused number is seen to leave the material as it was, not holding the
    // texture of an earlier row.
    m->tyrematerial->mainTexture = nullptr;
    m->rimmaterial->mainTexture = nullptr;
    m->onTire1ClickChange(r.t);
    m->onTire1ClickChangeRim(r.t);
    const rl::Texture* want = r.changes ? m->textures[size_t(r.t)].get() : nullptr;
    EXPECT_EQ(m->tyrematerial->mainTexture.get(), want);
    EXPECT_EQ(m->rimmaterial->mainTexture.get(), want);
  }
}

// The return flag doubles as the record of the confirmed mode: selectGun() starts "Loadingtt" for
// career and time trial and "Loadingrm" for ramp and hurdle. With no flag set it leaves the garage
// for the mode selection and starts no load. The vehicle in counter is stored under two keys in
// either case.
TEST_F(MainMenuGarage, SelectStartsTheLoadOfTheConfirmedModeOrReturnsToTheModeSelection) {
  struct Row {
    const char* flag;  // nullptr: no flag set
    Obj list;
    const char* routine;
  };
  const Row rows[] = {{"ShowLevelCareer", &M::LevelSelection, "Loadingtt"},
                      {"ShowLevelTimeTrial", &M::LevelSelectionTT, "Loadingtt"},
                      {"ShowLevelRampMode", &M::LevelSelectionRM, "Loadingrm"},
                      {"ShowLevelHurdleMode", &M::LevelSelectionHM, "Loadingrm"},
                      {nullptr, nullptr, nullptr}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flag ? r.flag : "no flag");
    open();
    if (r.flag) {
      // Flags are set after start-up, as the confirm of a level list does.
      e.store().setInt(r.flag, 1);
      (m->*r.list)->setActive(true);
    }
    m->modeselectuin->setActive(true);
    m->BikeSelection->setActive(true);
    m->_loading->setActive(false);
    m->counter = 3;
    // The engine keeps the last requested scene across visits, so the row with no flag compares
    // with the value from before its own call.
    const std::string before = e.lastRequestedScene();
    m->selectGun();
    EXPECT_EQ(stored("NewFreeModeBike"), 3);
    EXPECT_EQ(stored("gunSelected"), 3);
    e.frame();
    if (r.flag) {
      EXPECT_FALSE(shown(&M::modeselectuin));
      EXPECT_FALSE(shown(r.list));
      EXPECT_TRUE(shown(&M::_loading));
      ASSERT_NE(m->asyncLevelLoad, nullptr);
      EXPECT_EQ(m->asyncLevelLoad->scene, "GamePlay");
      EXPECT_EQ(e.lastRequestedScene(), "GamePlay");
      EXPECT_TRUE(runs(r.routine));
    } else {
      EXPECT_FALSE(shown(&M::BikeSelection));
      EXPECT_TRUE(shown(&M::modeselectuin));
      EXPECT_EQ(e.lastRequestedScene(), before);
      EXPECT_EQ(m->asyncLevelLoad, nullptr);
    }
    // Left at 1, the flag would make the next visit open its list and mix two modes.
    if (r.flag) e.store().setInt(r.flag, 0);
    close();
  }
}

// The plane garage has its own path: it stores counter1 under "FlyingModeCar" and asks for
// "GamePlayFly" instead of "GamePlay", with no return flag set here.
TEST_F(MainMenuGarage, PlaneSelectStoresThePlaneAndLoadsTheFlyingScene) {
  open();
  m->counter1 = 2;
  m->selectFlyCar();
  EXPECT_EQ(stored("FlyingModeCar"), 2);
  EXPECT_TRUE(shown(&M::_loading));
  EXPECT_TRUE(shown(&M::LoadingDailog));
  e.frame();
  EXPECT_EQ(e.lastRequestedScene(), "GamePlayFly");
}

// ---------------------------------------------------------------------------------------------
// Loading

using MainMenuLoading = Menu;

// The load object is there as soon as loadGamePlay() returns, and the bar is updated as frames
// pass. It may trail the reported progress but not exceed it. With the bar taken away during the
// load, the frames go on and the log entry appears.
TEST_F(MainMenuLoading, ProgressBarFollowsTheLoadAndAMissingBarIsLogged) {
  open();
  m->loadGamePlay();
  ASSERT_NE(m->asyncLevelLoad, nullptr);
  EXPECT_EQ(m->asyncLevelLoad->scene, "GamePlay");
  EXPECT_TRUE(shown(&M::LoadingDailog));
  e.frames(3);
  EXPECT_GT(m->LoadingFiller->fillAmount, 0.f);
  EXPECT_LE(m->LoadingFiller->fillAmount, m->asyncLevelLoad->progress);
  EXPECT_FALSE(e.platform.log.contains("Async not loaded!"));
  m->LoadingFiller = nullptr;
  e.frames(2);
  EXPECT_TRUE(e.platform.log.contains("Async not loaded!"));
}

}  // namespace
