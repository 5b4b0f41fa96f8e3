/*
 * Plays out the end of a ride: the win and loss routines, the buttons that lead on from the result
 * screens, pause, the banner controller and the reward panels. The fixture builds the controllers,
 * panels and counters for each test and keeps raw pointers to them, while the engine owns the
 * objects. A result test sets stored progress, starts a UIManager routine on the GameManager, lets
 * frames run past its delay, then compares panels, stored totals and sent events. A result freezes
 * game time when it shows, so a test that needs a further delay must restore the time scale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/rate_us_script.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/gamewin_trigger.h"
#include "game/gameplay/level_complete_stats.h"
#include "game/gameplay/level_stats.h"
#include "game/gameplay/stars_animations.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/player_prefs_controller.h"
#include "kits/adsdk/adsdk.h"
#include "kits/analytics/analytics.h"

namespace {

using game::GameManager;
using game::UIManager;

// Hidden by default, so that a visible panel is the tested code's doing. Pass shown for objects
// that a test expects to be switched off, such as Next and the victory effect.
rl::GameObject* panel(rl::Engine& e, const char* name, bool shown = false) {
  rl::GameObject* g = e.create(name);
  g->setActive(shown);
  return g;
}

// A gameplay scene cut down to what the result screens touch: the two controllers, a level with its
// reward, the win/loss panels, counters, a finish volume, the ad controller and the rate-us prompt.
class Results : public ::testing::Test {
 protected:
  Results() {
    e.setBuildList({"MainMenu", "GamePlay"});
    auto a = std::make_unique<game::_playerPrefsController>();
    // The career keys take their names from this asset, while the other modes use fixed names such
    // as UnlockedLevelNott, so career tests must read and write the names given here.
    a->_selectedLevelNo = "careerSelected";
    a->_unlockedLevelNo = "careerUnlocked";
    a->selectedGun = "gunSelected";
    a->soundsVol = "vol";
    a->_senstivity = "sens";
    data = static_cast<game::_playerPrefsController*>(e.addAsset(std::move(a)));

    rl::GameObject* adsObj = e.create("Ads");
    ads = adsObj->add<game::AdsManager>();
    ads->bannerId = "ca-app-pub-1000000000000001/1000000001";

    rl::GameObject* level = e.create("Level");
    stats = level->add<game::LevelStats>();
    stats->levelReward = 250;

    canvas = panel(e, "VhcCanvas");
    rl::GameObject* gmObj = e.create("GameManager");
    gmObj->setActive(false);
    gmObj->add<rl::AudioSource>();
    gm = gmObj->add<GameManager>();
    gm->Data = data;
    gm->vhcCanvaslevel = canvas;
    gm->coinsText = e.create("Coins")->add<rl::Text>();
    gm->gemsText = e.create("Gems")->add<rl::Text>();
    gmObj->setActive(true);
    gm->levelStats = stats;

    rl::GameObject* uiObj = e.create("UIManager");
    ui = uiObj->add<UIManager>();
    ui->Data = data;
    ui->WinDialouge = panel(e, "Win");
    ui->WinDialougett = panel(e, "WinTT");
    ui->WinDialougerm = panel(e, "WinRM");
    ui->WinDialougeHm = panel(e, "WinHM");
    ui->LoseDialouge = panel(e, "Lose");
    ui->LoadingDialouge = panel(e, "Loading");
    ui->PauseDialouge = panel(e, "Pause");
    ui->Next = panel(e, "Next", true);
    ui->levelreward = e.create("Reward")->add<rl::Text>();
    ui->levelrewardTT = e.create("RewardTT")->add<rl::Text>();
    ui->levelrewardRM = e.create("RewardRM")->add<rl::Text>();
    ui->levelrewardHM = e.create("RewardHM")->add<rl::Text>();
    ui->winAud = static_cast<rl::AudioClip*>(e.addAsset(std::make_unique<rl::AudioClip>()));
    ui->winAud->setName("win");
    music = e.create("Music")->add<rl::AudioSource>();
    ui->stopAudios = {music};

    rl::GameObject* finishObj = e.create("Finish");
    finish = finishObj->add<game::GamewinTrigger>();
    finish->victoryEffect = panel(e, "Victory", true);

    rl::GameObject* rateObj = e.create("RateUs");
    rateUs = rateObj->add<game::RateUsScript>();
    rateUs->rateUsPanel = panel(e, "RatePanel");
    // Drops whatever the setup logged, so a log check sees only the test's own messages.
    e.platform.log.clear();
  }

  rl::ProgressStore& store() { return e.store(); }
  // Keeps the stored selection and levelNo in step, since a win uses both: the event takes its
  // number from levelNo, while the last-level check goes by the stored keys.
  void career(int selected, int unlocked) {
    store().setInt("careerSelected", selected);
    store().setInt("careerUnlocked", unlocked);
    gm->levelNo = selected;
  }
  // Starts a result routine on the GameManager, as its win and loss reports do, and lets game time run.
  void result(rl::Routine (UIManager::*routine)(bool, float), bool win, float delay = 6.f) {
    // The routine runs up to its first wait here, so what it does before the delay, such as hiding
    // the banner, is done when this returns.
    gm->startRoutine("GameOverUI", (ui->*routine)(win, delay));
  }
  // Counts frames, not game time, so it also ends when the time scale is 0. The cast rounds down
  // and the 2 extra frames carry the run past s: at 0.125 s a frame, 6.1 s becomes 48 + 2 = 50
  // frames, or 6.25 s.
  void runSeconds(float s) { e.frames(int(s / e.time.frameDuration) + 2); }
  bool eventSent(const std::string& text) { return e.module<rl::kits::Analytics>().received(text); }
  size_t eventCount(const std::string& text) {
    size_t n = 0;
    for (auto& ev : e.module<rl::kits::Analytics>().events) n += ev.text == text;
    return n;
  }
  rl::kits::AdNetwork& net() { return e.module<rl::kits::AdNetwork>(); }

  // Each test gets its own engine and with it an empty store, so totals that a test does not set
  // begin at 0.
  rl::Engine e;
  game::_playerPrefsController* data = nullptr;
  game::AdsManager* ads = nullptr;
  game::LevelStats* stats = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  rl::GameObject* canvas = nullptr;
  rl::AudioSource* music = nullptr;
  game::GamewinTrigger* finish = nullptr;
  game::RateUsScript* rateUs = nullptr;
};

TEST_F(Results, CareerWinWaitsItsDelayThenPaysShowsAndFreezes) {
  career(5, 5);
  store().setInt("TotalCoins", 100);
  store().setInt("TotalGems", 7);
  ads->ShowBanner();
  result(&UIManager::GameOverUI, true);
  EXPECT_FALSE(net().bannerVisible());  // hidden at once, before the delay

  // Still short of the 6 s default delay, so nothing may be paid or shown yet.
  runSeconds(5.9f);
  EXPECT_FALSE(ui->WinDialouge->activeSelf());
  EXPECT_EQ(store().getInt("TotalCoins"), 100);

  runSeconds(0.2f);
  EXPECT_TRUE(ui->WinDialouge->activeSelf());
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_FALSE(finish->victoryEffect->activeSelf());
  // The 100 stored coins plus the level's reward of 250; gems rise by 50, from 7 to 57. The reward
  // label shows the 250 alone, the counters show the new totals.
  EXPECT_EQ(store().getInt("TotalCoins"), 350);
  EXPECT_EQ(store().getInt("TotalGems"), 57);
  EXPECT_EQ(ui->levelreward->text, "250");
  EXPECT_EQ(gm->coinsText->text, "350");
  EXPECT_EQ(gm->gemsText->text, "57");
  EXPECT_TRUE(e.module<rl::AudioSystem>().wasPlayed("win"));
  EXPECT_TRUE(eventSent("Single Player Level 5 Won"));
  EXPECT_TRUE(music->mute);
  EXPECT_EQ(e.time.timeScale, 0.f);
  EXPECT_FALSE(rateUs->rateUsPanel->activeSelf());
}

struct CareerCase {
  int selected, unlocked;
  bool nextShown;
  int unlockedAfter;
  bool ratePrompt;
};

class CareerWins : public Results, public ::testing::WithParamInterface<CareerCase> {};

// The rate-us prompt depends on the level played, not on an unlock: 6 played with 8 open unlocks
// nothing yet still prompts, while 3 played at 3 does both. The reward is paid in each case, the
// replay included.
TEST_P(CareerWins, LastLevelUnlockAndRatePrompt) {
  const CareerCase c = GetParam();
  career(c.selected, c.unlocked);
  result(&UIManager::GameOverUI, true);
  runSeconds(6.1f);
  EXPECT_EQ(ui->Next->activeSelf(), c.nextShown);
  EXPECT_EQ(store().getInt("careerUnlocked"), c.unlockedAfter);
  EXPECT_EQ(rateUs->rateUsPanel->activeSelf(), c.ratePrompt);
  EXPECT_EQ(store().getInt("TotalCoins"), 250);
}

INSTANTIATE_TEST_SUITE_P(Table, CareerWins,
                         ::testing::Values(CareerCase{20, 20, false, 20,
                                                      false},  // last level: nothing unlocked
                                           CareerCase{19, 19, true, 20, false},  // first win of 19 opens 20
                                           CareerCase{4, 9, true, 9, false},     // a replay unlocks nothing
                                           CareerCase{3, 3, true, 4, true}, CareerCase{6, 8, true, 8, true}));

// Level 3 would normally raise the prompt; with its controller gone the win must still run to the
// end and open level 4.
TEST_F(Results, NoRatePromptWithoutTheController) {
  career(3, 3);
  rateUs->gameObject()->setActive(false);
  e.destroy(rateUs->gameObject());
  e.frame();
  result(&UIManager::GameOverUI, true);
  runSeconds(6.1f);
  EXPECT_TRUE(ui->WinDialouge->activeSelf());
  EXPECT_EQ(store().getInt("careerUnlocked"), 4);
}

struct FamilyCase {
  const char* name;
  // Pointing at the mode's own routine lets one test body serve the three modes, which differ in
  // keys, win panel, last level and event text.
  rl::Routine (UIManager::*routine)(bool, float);
  const char* selectedKey;
  const char* unlockedKey;
  int last;
  const char* prefix;
};

class FamilyWins : public Results, public ::testing::WithParamInterface<FamilyCase> {
 protected:
  rl::GameObject* winPanel(const FamilyCase& c) {
    std::string n = c.name;
    // A name other than tt or rm falls through to the hurdle panel, so a further mode would need
    // its own branch.
    return n == "tt"   ? ui->WinDialougett.get()
           : n == "rm" ? ui->WinDialougerm.get()
                       : ui->WinDialougeHm.get();
  }
};

TEST_P(FamilyWins, LastLevelHidesNextElseUnlocksTheNewestLevel) {
  const FamilyCase c = GetParam();
  // At the last level, whichever level was played.
  store().setInt(c.selectedKey, 3);
  // The stored unlocked level is what hides Next here: level 3 is played while 20, 15 or 10 is
  // already open, and that value must not rise any further.
  store().setInt(c.unlockedKey, c.last);
  result(c.routine, true);
  runSeconds(6.1f);
  EXPECT_TRUE(winPanel(c)->activeSelf());
  EXPECT_FALSE(ui->Next->activeSelf());
  EXPECT_EQ(store().getInt(c.unlockedKey), c.last);
  EXPECT_TRUE(eventSent(std::string(c.prefix) + "3 Won"));
  EXPECT_EQ(store().getInt("TotalCoins"), 250);
}

TEST_P(FamilyWins, WinningTheNewestLevelUnlocksOneMore) {
  const FamilyCase c = GetParam();
  store().setInt(c.selectedKey, 4);
  store().setInt(c.unlockedKey, 4);
  result(c.routine, true);
  runSeconds(6.1f);
  EXPECT_TRUE(ui->Next->activeSelf());
  EXPECT_EQ(store().getInt(c.unlockedKey), 5);
}

INSTANTIATE_TEST_SUITE_P(Table, FamilyWins,
                         ::testing::Values(FamilyCase{"tt", &UIManager::GameOverUItt,
                                                      "SelectedLevelNoTimeTrial", "UnlockedLevelNott", 20,
                                                      "Time Trial Level "},
                                           FamilyCase{"rm", &UIManager::GameOverUIrm, "SelectedLevelNoRamp",
                                                      "UnlockedLevelNoRm", 15, "Ramp Level "},
                                           FamilyCase{"hm", &UIManager::GameOverUIHm, "LevelsHurdleMode",
                                                      "UnlockedLevelHurdleMode", 10, "Hurdle Level "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Results, LossShowsTheLossPanelAndPaysNothing) {
  career(7, 7);
  result(&UIManager::GameOverUI, false, 1.f);
  runSeconds(1.1f);
  EXPECT_TRUE(ui->LoseDialouge->activeSelf());
  EXPECT_FALSE(ui->WinDialouge->activeSelf());
  EXPECT_EQ(store().getInt("TotalCoins"), 0);
  EXPECT_EQ(store().getInt("careerUnlocked"), 7);
  EXPECT_TRUE(eventSent("Single Player Level 7 lost"));
  EXPECT_EQ(e.time.timeScale, 0.f);
}

TEST_F(Results, OnlyTheFirstResultOfASceneCounts) {
  career(2, 2);
  result(&UIManager::GameOverUI, true);
  // Both wins wait out the same 6 s. One of them settles the scene and the other adds nothing, so
  // coins stop at 250, gems at 50 and the unlocked level at 3 instead of doubling up.
  result(&UIManager::GameOverUI, true);
  runSeconds(6.1f);
  canvas->setActive(false);
  result(&UIManager::GameOverUI, false, 2.f);  // a late loss after the win
  // The win left the time scale at 0 and the delay runs in game time, so without this the late
  // loss would never come due and the checks below would prove nothing.
  e.time.timeScale = 1;
  runSeconds(2.1f);
  EXPECT_EQ(store().getInt("TotalCoins"), 250);
  EXPECT_EQ(store().getInt("TotalGems"), 50);
  EXPECT_EQ(store().getInt("careerUnlocked"), 3);
  EXPECT_EQ(eventCount("Single Player Level 2 Won"), 1u);
  EXPECT_FALSE(ui->LoseDialouge->activeSelf());
  EXPECT_TRUE(canvas->activeSelf());  // still brought back after the late routine's delay
}

TEST_F(Results, FreeRideWinUsesTheCareerKeys) {
  store().setInt("FreeMode", 1);
  career(20, 20);
  // With 20 stored and 2 here, the hidden Next must come from the stored career level and the
  // number in the event from levelNo.
  gm->levelNo = 2;  // the free-ride level, 0-based
  result(&UIManager::GameOverUI, true);
  runSeconds(6.1f);
  EXPECT_FALSE(ui->Next->activeSelf());
  EXPECT_TRUE(eventSent("Single Player Level 2 Won"));
}

TEST_F(Results, AResultWithoutAFinishVolumeStillShows) {
  // A result switches off the finish volume's effect, so it has to cope with a scene that has no
  // such volume.
  e.destroy(finish->gameObject());
  e.frame();
  career(1, 1);
  result(&UIManager::GameOverUI, false, 2.f);
  runSeconds(2.1f);
  EXPECT_TRUE(ui->LoseDialouge->activeSelf());
}

// ---- the way on

TEST_F(Results, FreeRideNextLevelGoesOnWithTheNextVehicle) {
  struct Case {
    int bike, level, unlocked;
    int bikeAfter, unlockedAfter;
  };
  // In the first row level 4 is the newest open one, so moving on to 5 opens 5. In the second,
  // bike 0 becomes 1 and level 2 becomes 3, while 6 stays the newest.
  const Case cases[] = {{1, 4, 4, 0, 5},   // last of two vehicles wraps to the first
                        {0, 2, 6, 1, 6}};  // an older level opens nothing
  gm->vehicles = {e.create("Bike0"), e.create("Bike1")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bike);
    store().setInt("FreeMode", 1);
    store().setInt("NewFreeModeBike", c.bike);
    store().setInt("LevelsNewFreeMode", c.level);
    store().setInt("UnlockedLevelFreeMode", c.unlocked);
    store().setInt("careerSelected", 9);
    ui->NextLevel();
    EXPECT_EQ(store().getInt("NewFreeModeBike"), c.bikeAfter);
    EXPECT_EQ(store().getInt("LevelsNewFreeMode"), c.level + 1);
    EXPECT_EQ(store().getInt("UnlockedLevelFreeMode"), c.unlockedAfter);
    // The career selection moves on as well, even in free ride.
    EXPECT_EQ(store().getInt("careerSelected"), 10);
    EXPECT_TRUE(ui->LoseDialouge->activeSelf());
    EXPECT_TRUE(ui->LoadingDialouge->activeSelf());
    EXPECT_TRUE(eventSent("Free Mode level " + std::to_string(c.level + 1) + "Completed"));
    // Free ride loads GamePlay again straight away, where the other modes return to MainMenu; the
    // ASSERT guards the access that follows.
    ASSERT_TRUE(ui->asyncOperation);
    EXPECT_EQ(ui->asyncOperation->scene, "GamePlay");
  }
}

TEST_F(Results, NextLevelReturnsToTheModesLevelList) {
  struct Case {
    const char* op;
    const char* raised;  // level key raised by one
    const char* flag;    // the one return flag left at 1
  };
  const Case cases[] = {{"NextLevel", "careerSelected", "ShowLevelCareer"},
                        {"NextLeveltt", "SelectedLevelNoTimeTrial", "ShowLevelTimeTrial"},
                        {"NextLevelrm", "SelectedLevelNoRamp", "ShowLevelRampMode"},
                        {"NextLevelHm", "LevelsHurdleMode", "ShowLevelHurdleMode"}};
  const char* flags[] = {"ShowLevelCareer", "ShowLevelTimeTrial", "ShowLevelRampMode", "ShowLevelHurdleMode",
                         "ShowLevelFlyMode"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    // Raising all the flags first means the single 1 left afterwards proves the others were
    // cleared. ShowLevelFlyMode has no row of its own and must end at 0 each time.
    for (const char* f : flags) store().setInt(f, 1);
    store().setInt(c.raised, 4);
    // Calling by name means the ops in the table have to stay registered. NextLevel takes its
    // career path here because FreeMode is absent and reads as 0.
    ui->classInfo().op(c.op)->call(*ui, {});  // as the panel's button does
    EXPECT_EQ(store().getInt(c.raised), 5);
    for (const char* f : flags) EXPECT_EQ(store().getInt(f), std::string(f) == c.flag) << f;
    EXPECT_EQ(e.lastRequestedScene(), "MainMenu");
  }
}

TEST_F(Results, MenuClearsEveryReturnFlagAndShowsTheBanner) {
  store().setInt("ShowLevelRampMode", 1);
  ui->Menu();
  EXPECT_EQ(store().getInt("ShowLevelRampMode"), 0);
  EXPECT_TRUE(net().bannerVisible());
  EXPECT_EQ(e.lastRequestedScene(), "MainMenu");
}

TEST_F(Results, PauseAndResume) {
  rl::GameObject* player = e.create("Bike");
  player->tag = "Player";
  // No field of the UIManager points to this object, so Pause and Resume have to find it through
  // the scene; its name, its parent and the Player tag are all part of the setup.
  rl::GameObject* sources = e.create("All Audio Sources", player);
  ads->ShowBanner();

  ui->Pause();
  EXPECT_EQ(e.time.timeScale, 0.f);
  EXPECT_TRUE(music->mute);
  EXPECT_FALSE(sources->activeSelf());
  EXPECT_TRUE(ui->PauseDialouge->activeSelf());
  EXPECT_FALSE(net().bannerVisible());

  ui->Resume();
  EXPECT_EQ(e.time.timeScale, 1.f);
  EXPECT_FALSE(music->mute);
  EXPECT_TRUE(sources->activeSelf());
  EXPECT_FALSE(ui->PauseDialouge->activeSelf());
  EXPECT_TRUE(net().bannerVisible());
  EXPECT_EQ(net().liveBanners(), 1);  // every show replaces the banner
}

TEST_F(Results, ControlsShowAndHideTogether) {
  ui->Controls = {e.create("Gas"), e.create("Brake")};
  ui->DisableAllControls();
  for (auto& c : ui->Controls) EXPECT_FALSE(c->activeSelf());
  ui->EnableAllControls();
  for (auto& c : ui->Controls) EXPECT_TRUE(c->activeSelf());
}

// ---- the ad controller

TEST_F(Results, TheFirstAdControllerServesAndEveryOneOutlivesScenes) {
  EXPECT_EQ(game::AdsManager::Instance.get(), ads);
  EXPECT_EQ(ads->gameObject()->realm(), rl::Realm::Persistent);
  rl::GameObject* again = e.create("Ads again");
  rl::Ref<game::AdsManager> second(again->add<game::AdsManager>());
  e.frame();
  EXPECT_EQ(game::AdsManager::Instance.get(), ads);
  ASSERT_TRUE(second);  // kept too, though nobody reaches it
  EXPECT_EQ(again->realm(), rl::Realm::Persistent);
}

TEST_F(Results, TestModeBannersUseTheTestUnit) {
  ads->TestMode = true;
  ads->ShowBanner();
  ASSERT_TRUE(ads->bannerView);
  EXPECT_EQ(ads->bannerView->unitId(), game::AdsManager::kTestBannerUnit);
  ads->HideBanner();
  EXPECT_FALSE(net().bannerVisible());
  // Hiding and destroying are separate steps: the first only takes the banner off the screen, and
  // the live count is checked after the second.
  ads->DestroyBannerAd();
  EXPECT_EQ(net().liveBanners(), 0);
}

TEST_F(Results, ABannerWithoutAUnitIsReported) {
  ads->bannerId.clear();
  ads->ShowBanner();
  EXPECT_FALSE(net().bannerVisible());
  EXPECT_TRUE(e.platform.log.contains("no ad unit id"));
}

// ---- rewards on the level-complete panels

TEST(Stars, ThresholdsAtSixtyAndOneTwenty) {
  // Both limits are exclusive: below 60 s gives 3 stars, strictly between 60 and 120 s gives 2,
  // and the rest gives 1. Exactly 60 belongs to that rest.
  const std::pair<float, int> cases[] = {{59.9f, 3},  {60.f, 1},  {60.1f, 2},
                                         {119.9f, 2}, {120.f, 1}, {300.f, 1}};
  for (auto [t, n] : cases) EXPECT_EQ(game::StarsAnimations::starsFor(t), n) << t;
}

TEST_F(Results, StarsAppearHalfASecondApartInRealTimeWhileFrozen) {
  gm->timePlayingGame = 30;
  // A duration of 0.125 s is exact in binary, and four such frames make half a second. With the
  // time scale at 0, a wait in game time would never end, so the stars must count real time.
  e.time.frameDuration = 0.125f;
  e.time.timeScale = 0;
  rl::GameObject* panelObj = panel(e, "Complete");
  auto* stars = panelObj->add<game::StarsAnimations>();
  for (int i = 0; i < 3; ++i) stars->star.push_back(panel(e, "Star"));
  panelObj->setActive(true);
  auto shown = [&] {
    int n = 0;
    for (auto& s : stars->star) n += s->activeSelf();
    return n;
  };
  // Pairs of total frames and stars shown. Star k is visible by frame 4k + 1, so 5, 9 and 13
  // frames show 1, 2 and 3, and no more follow by frame 40. The loop runs only the difference from
  // the previous total.
  const std::pair<int, int> afterFrames[] = {{3, 0}, {5, 1}, {9, 2}, {13, 3}, {40, 3}};
  int done = 0;
  for (auto [frames, n] : afterFrames) {
    e.frames(frames - done);
    done = frames;
    EXPECT_EQ(shown(), n) << frames;
  }
}

TEST_F(Results, StarsPanelButtons) {
  rl::GameObject* panelObj = panel(e, "Complete");
  auto* stars = panelObj->add<game::StarsAnimations>();
  // Each button starts in the state opposite to the one expected, so every check needs a change
  // made by the panel.
  stars->nextButton = panel(e, "Next0", true);
  stars->nextButton1 = panel(e, "Next1");
  stars->nextButton2 = panel(e, "Next2", true);
  stars->Home = panel(e, "Home", true);
  stars->Restart = panel(e, "Restart", true);
  store().setInt("FreeMode", 1);
  // Set together with FreeMode, so the test pins their joint effect, not which key moves which
  // button.
  store().setInt("SelectedLevelNoTimeTrial", 20);
  panelObj->setActive(true);
  e.frame();
  EXPECT_FALSE(stars->nextButton->activeSelf());
  EXPECT_TRUE(stars->nextButton1->activeSelf());
  EXPECT_FALSE(stars->nextButton2->activeSelf());
  EXPECT_FALSE(stars->Home->activeSelf());
  EXPECT_FALSE(stars->Restart->activeSelf());
}

TEST_F(Results, LevelCompleteBonusIsSmallWheneverAFlyingLevelIsSelected) {
  // The flying level's number does not scale the bonus: 1 and 14 both give 100, and 0 gives 1000.
  // From 10 coins the totals become 110 and 1010.
  const std::pair<int, int> cases[] = {{0, 1000}, {1, 100}, {14, 100}};
  for (auto [flying, bonus] : cases) {
    SCOPED_TRACE(flying);
    store().setInt("SelectedFlyingLevel", flying);
    store().setInt("TotalCoins", 10);
    rl::GameObject* panelObj = panel(e, "Complete");
    auto* lc = panelObj->add<game::LevelCompleteStats>();
    for (int i = 0; i < 4; ++i) lc->Stars.push_back(panel(e, "Star"));
    lc->levelCOin_text = e.create("Bonus")->add<rl::Text>();
    lc->CareerReward = panel(e, "CareerReward");
    panelObj->setActive(true);
    e.frame();
    EXPECT_EQ(store().getInt("TotalCoins"), 10 + bonus);
    EXPECT_EQ(lc->levelCOin_text->text, std::to_string(bonus));
    EXPECT_TRUE(lc->Stars[2]->activeSelf());
    EXPECT_FALSE(lc->Stars[3]->activeSelf());
    EXPECT_TRUE(lc->CareerReward->activeSelf());
    // Payment belongs to the component's one start, not to each activation; tied to activation, it
    // would add the bonus again on every reopening.
    panelObj->setActive(false);
    panelObj->setActive(true);  // shown again: no second bonus
    e.frame();
    EXPECT_EQ(store().getInt("TotalCoins"), 10 + bonus);
  }
}

}  // namespace
