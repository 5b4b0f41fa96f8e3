/*
 * Drives the game manager, and with it the level timer, the result dialogs, the time-trial clock,
 * the mission texts and the start camera, in scenes assembled in code. Ground builds a gameplay
 * scene under an inactive root; a test then writes mode flags and level numbers to the store or
 * changes fields, and calls play(), which makes the manager choose a mode and set up its level.
 * Anything the setup reads must therefore be in place before play(). Delayed effects are checked
 * by stepping fixed frames up to and past the moment they are due. Each test and parameter case
 * has its own engine and store.
 */
#include "game/gameplay/game_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/gameplay/gamewin_trigger.h"
#include "game/gameplay/level_stats.h"
#include "game/gameplay/mission_text.h"
#include "game/gameplay/start321_anim_script.h"
#include "game/gameplay/timer.h"
#include "game/gameplay/ui_manager.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/vehicle_controller.h"

namespace {

using game::GameManager;
using game::LevelStats;
using game::UIManager;

// A "GamePlay" scene built in code: every container holds level objects with LevelStats, a "Start"
// pose, an "End" parent for the finish marker, an OK button and a first child "Intro". The scene
// root stays inactive until play(), so the store and the fields can be prepared first.
class Ground : public ::testing::Test {
 protected:
  Ground() {
    // Every wait in these tests is measured in frames of this length. before() and after() use the
    // same 0.01 as their margin, so they must change together with it.
    e.time.frameDuration = 0.01f;
    // Known starting values: the coins and gems reappear in the text checks, and Health 3 lets the
    // dispatch test tell a career start, which resets it to 0, from the modes that leave it alone.
    e.store().setInt("TotalCoins", 500);
    e.store().setInt("TotalGems", 40);
    e.store().setInt("Health", 3);

    // These strings are the names of store keys, not values. The manager reads the career level
    // from whichever key _selectedLevelNo names, so the tests store that level under "lvSelected".
    auto prefs = std::make_unique<game::_playerPrefsController>();
    prefs->setName("Prefs");
    prefs->_selectedLevelNo = "lvSelected";
    prefs->_unlockedLevelNo = "lvUnlocked";
    prefs->selectedGun = "gunSelected";
    prefs->soundsVol = "volume";
    prefs->_senstivity = "sensitivity";
    data = static_cast<game::_playerPrefsController*>(e.addAsset(std::move(prefs)));
    sky2 = material("Sky2");
    sky3 = material("Sky3");
    skyFree = material("SkyFree");

    // The template for the finish marker. Its clone is named "Skid(Clone)", the name the setup
    // test searches for, and the child "Dust" shows whether a mode hides the marker's children.
    auto skid = std::make_unique<rl::GameObject>("Skid");
    skid->adoptChildForClone(std::make_unique<rl::GameObject>("Dust"));
    e.addTemplate(std::move(skid));

    root = e.create("GamePlay");
    root->setActive(false);

    rl::GameObject* uiObj = obj("UI");
    ui = uiObj->add<UIManager>();
    ui->Data = data;
    ui->Next = obj("Next");
    ui->WinDialouge = obj("Win", nullptr, false);
    ui->WinDialougett = obj("WinTT", nullptr, false);
    ui->WinDialougerm = obj("WinRM", nullptr, false);
    ui->WinDialougeHm = obj("WinHM", nullptr, false);
    ui->LoseDialouge = obj("Lose", nullptr, false);
    ui->Controls = {obj("Gas"), obj("Brake")};

    rl::GameObject* host = obj("GameManager");
    host->add<rl::AudioSource>();
    timer = host->add<game::Timer>();
    // 77 matches no time used in the tests, so a slider still at 77 proves that the timer never
    // wrote to it.
    timer->timeSlider = slider("TimeSlider", 0, 300, 77);
    gm = host->add<GameManager>();
    buildManager();
  }

  // ---- building blocks
  rl::GameObject* obj(std::string name, rl::GameObject* parent = nullptr, bool active = true) {
    // Without a parent the object goes under the scene root, and so stays out of the active
    // hierarchy until play(), even when it is active itself.
    rl::GameObject* g = e.create(std::move(name), parent ? parent : root);
    g->setActive(active);
    return g;
  }
  rl::Text* text(std::string name) { return obj(std::move(name))->add<rl::Text>(); }
  rl::Slider* slider(std::string name, float lo, float hi, float v) {
    auto* s = obj(std::move(name))->add<rl::Slider>();
    s->minValue = lo;
    s->maxValue = hi;
    s->value = v;
    return s;
  }
  rl::Material* material(std::string name) {
    auto m = std::make_unique<rl::Material>();
    m->setName(std::move(name));
    return static_cast<rl::Material*>(e.addAsset(std::move(m)));
  }
  rl::AudioClip* clip(std::string name) {
    auto c = std::make_unique<rl::AudioClip>();
    c->setName(std::move(name));
    c->length = 0.1f;
    return static_cast<rl::AudioClip*>(e.addAsset(std::move(c)));
  }
  // Builds `count` inactive levels that can be told apart: level k has its start pose at x = k and
  // the speed 50 + k, so a test can see from the placed vehicle which level was used.
  rl::GameObject* container(std::string name, int count) {
    rl::GameObject* c = obj(name);
    for (int k = 0; k < count; ++k) {
      rl::GameObject* level = obj(name + "_" + std::to_string(k), c, false);
      // Must stay the first child: after the cut scenes the manager hides the career level's child
      // 0, whatever it is called. Cut-scene objects that tests add later come after it.
      obj("Intro", level);
      rl::GameObject* start = obj("Start", level);
      start->setPosition({float(k), 0, 10});
      start->setEulerAngles({0, 90, 0});
      auto* ok = obj("Ok", level)->add<rl::Button>();
      // Starts disabled, so a clickable button later shows that the intro has finished or was
      // skipped.
      ok->interactable = false;
      auto* stats = level->add<LevelStats>();
      stats->time = 120;
      stats->speedVal = 50.f + float(k);
      stats->levelReward = 100;
      stats->PlayerPosition = start;
      stats->okbtn = ok->gameObject();
      stats->endPos = obj("End", level);
    }
    return c;
  }

  // Fills the manager's fields while the root is inactive. The container sizes matter to the
  // tests: the career has 20 levels, so number 21 is the first one missing, while the time trial
  // has 21, so that its level past the 210-second range still exists.
  void buildManager() {
    gm->Data = data;
    gm->Levels = container("Career", 20);
    gm->timeTrialLevels = container("TimeTrial", 21);
    gm->RampModeLevels = container("Ramp", 15);
    gm->HurdleLevels = container("Hurdle", 10);
    gm->NewfreeModeLevels = container("Free", 3);
    gm->freeModeLevels = obj("OldFree");
    gm->MultiplayerTrack = obj("Track", nullptr, false);
    gm->MultiplayerTrack1 = obj("Track1", nullptr, false);
    gm->multiPlayerMode = obj("Race", nullptr, false);
    gm->levelMode = obj("LevelModeStuff");
    gm->fxCamera = obj("FxCamera");
    for (int i = 0; i < 2; ++i) {
      // Vehicles are scene roots, so "the root of the Player" is the vehicle itself.
      rl::GameObject* v = e.create("Bike" + std::to_string(i));
      // Vehicles start hidden and away from every start pose. An active vehicle was thus chosen by
      // the manager, and one still at (5, 0, 0) was never placed.
      v->setActive(false);
      v->tag = "Player";
      v->setPosition({5, 0, 0});
      v->add<rl::kits::VehicleController>();
      obj("All Audio Sources", v);
      gm->vehicles.push_back(v);
    }
    gm->SkidAnimation = e.findTemplate("Skid");

    gm->levelNumber = obj("LevelNumber", nullptr, false);
    gm->levelnotxt = text("LevelNo");
    gm->levelnotxt1 = text("LevelNo1");
    gm->countdownimg = obj("CountdownImg", nullptr, false);
    gm->countdownTimeText = text("CountdownTime");
    gm->timeBase = obj("TimeBase", nullptr, false);
    // The range reaches below zero because health is shown as it is, without stopping at 0: the
    // missile test expects the bar at -5 and then -20.
    gm->HealthSlider = slider("Health", -100, 100, 10);
    gm->healthImage1 = obj("Life1", nullptr, false);
    gm->healthImage2 = obj("Life2", nullptr, false);
    gm->healthImage3 = obj("Life3", nullptr, false);
    gm->pauseButton = obj("Pause", nullptr, false);
    gm->missionInstructionBox = obj("MissionBox", nullptr, false);
    gm->missionText = text("MissionText");
    // The typing sound: it plays once per letter, so the number of plays counts the letters typed.
    gm->missionText->gameObject()->add<rl::AudioSource>()->clip = clip("Type");
    gm->coinsText = text("Coins");
    gm->gemsText = text("Gems");
    gm->currencyText = text("Currency");
    gm->timeText = text("Time");
    gm->timeText1 = text("Time1");
    gm->timeTextRamp = text("TimeRamp");
    gm->timeTextHurdle = text("TimeHurdle");
    gm->soundsVol = slider("Volume", 0, 1, 1);
    gm->SenstivityVol = slider("Sensitivity", 0, 1, 1);
    gm->LevelFail_Panel = obj("LevelFail", nullptr, false);
    for (int k = 0; k < 4; ++k) {
      // The countdown pictures start visible, so the enable test can see that the manager hides
      // all of them.
      gm->BigImages.push_back(obj("Big" + std::to_string(k)));
      gm->SmallImages.push_back(obj("Small" + std::to_string(k)));
      gm->CountSounds.push_back(clip("Count" + std::to_string(k)));
    }
    gm->vhcCanvaslevel = obj("Driving", nullptr, false);
    gm->VhcControls_ = obj("Touch");
    gm->Pressuehorn = obj("Horn", nullptr, false);
    gm->levelnoui = obj("LevelNoUi");
    gm->gems = obj("GemsUi");
    gm->startEndRefrence = obj("StartEnd");
    gm->IntroCamera = obj("IntroCam", nullptr, false);
    gm->Vhc_Camera = obj("VhcCam")->add<rl::Camera>();
    gm->Voice = obj("Voice")->add<rl::AudioSource>();
    gm->MusicPlayer = obj("Music", nullptr, false)->add<rl::AudioSource>();
    gm->gameplay1audio = obj("Audio1");
    gm->gameplay2audio = obj("Audio2", nullptr, false);
    gm->SnowParticle = obj("Snow", nullptr, false);
    gm->RainParticle = obj("Rain", nullptr, false);
    // Three separate fields, two of which differ only in the case of one letter. Each gets its own
    // material, so a mix-up between skybox3 and Skybox3 shows in the sky checks.
    gm->skybox2 = sky2;
    gm->skybox3 = sky3;
    gm->Skybox3 = skyFree;
  }

  // Writes all five mode flags. Tests that do not call it leave the keys absent, which reads as
  // zero everywhere and so runs a career level.
  void flags(int levelMode, int timeTrial, int ramp, int hurdle, int free) {
    e.store().setInt("LevelMode", levelMode);
    e.store().setInt("TimeTrialMode", timeTrial);
    e.store().setInt("RampMode", ramp);
    e.store().setInt("HurdleMode", hurdle);
    e.store().setInt("FreeMode", free);
  }
  // Activating the root runs the manager's enable and setup within this call; many tests check the
  // result without running a frame.
  void play() { root->setActive(true); }
  // Runs frames until the game time reaches t (seconds since launch). Waits end on a frame boundary,
  // so timings are checked one frame before and one frame after the moment they name.
  // A frozen game (results, the fail panel) never gets there: stop when time stands still.
  void runUntil(double t) {
    while (e.time.gameTime + 1e-6 < t && e.time.timeScale > 0) e.frame();
  }
  // Steps to one frame short of t: for t = 1.0 it stops at 0.99. If the game time is already past
  // that, no frame runs.
  void before(double t) { runUntil(t - 0.01); }
  // Stops one frame past t, at 1.01 for t = 1.0, so an effect due at t has run whichever side of
  // the frame boundary it falls on.
  void after(double t) { runUntil(t + 0.01); }
  // Looks at the whole hierarchy, unlike activeSelf(): an active object under a hidden parent
  // counts as not shown, and an empty reference gives false.
  static bool shown(const rl::Ref<rl::GameObject>& g) { return g && g->activeInHierarchy(); }
  bool sent(const std::string& event) { return e.module<rl::kits::Analytics>().received(event); }
  rl::Material* sky() { return e.module<rl::RenderSettings>().skybox.get(); }
  // Counts every start of the clip since the engine was made, whichever source played it.
  size_t timesPlayed(const std::string& clipName) {
    auto& played = e.module<rl::AudioSystem>().played;
    return size_t(std::count(played.begin(), played.end(), clipName));
  }

  rl::Engine e;
  rl::GameObject* root = nullptr;
  game::_playerPrefsController* data = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  game::Timer* timer = nullptr;
  rl::Material *sky2 = nullptr, *sky3 = nullptr, *skyFree = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Mode dispatch

enum class Mode { Career, Race, TimeTrial, Ramp, Hurdle, Free, None };

// The five flags as stored before play(), the mode expected to run, and the flags expected
// afterwards.
struct DispatchCase {
  const char* name;
  int levelMode, timeTrial, ramp, hurdle, free;
  Mode runs;
  std::vector<int> flagsAfter;  // LevelMode, TimeTrialMode, RampMode, HurdleMode, FreeMode
};

class Dispatch : public Ground, public ::testing::WithParamInterface<DispatchCase> {};

// All modes have a level number stored at once, so only the flags decide. The numbering differs
// between modes: career, time trial and ramp count from 1 (4 means child 3), while hurdle and free
// ride count from 0 (1 means child 1).
TEST_P(Dispatch, PicksTheModeAndWritesTheOtherFlagsBack) {
  const DispatchCase& c = GetParam();
  flags(c.levelMode, c.timeTrial, c.ramp, c.hurdle, c.free);
  // Opponent setting 2 makes a race write "Hard"; any other mode must leave AiDifficulty
  // unwritten.
  e.store().setInt("MM", 2);
  e.store().setInt("lvSelected", 4);
  e.store().setInt("SelectedLevelNoTimeTrial", 3);
  e.store().setInt("SelectedLevelNoRamp", 2);
  e.store().setInt("LevelsHurdleMode", 0);
  e.store().setInt("LevelsNewFreeMode", 1);
  play();

  const bool career = c.runs == Mode::Career, freeRide = c.runs == Mode::Free;
  // Career and free ride share activeLevel; the other level modes have a field each. Code that
  // reads activeLevel therefore finds nothing in a time trial, ramp or hurdle level.
  EXPECT_EQ(gm->activeLevel.get(), career     ? gm->Levels->child(3)
                                   : freeRide ? gm->NewfreeModeLevels->child(1)
                                              : nullptr);
  EXPECT_EQ(gm->activeLeveltt.get(), c.runs == Mode::TimeTrial ? gm->timeTrialLevels->child(2) : nullptr);
  EXPECT_EQ(gm->activeLevelrm.get(), c.runs == Mode::Ramp ? gm->RampModeLevels->child(1) : nullptr);
  EXPECT_EQ(gm->activeLevelHm.get(), c.runs == Mode::Hurdle ? gm->HurdleLevels->child(0) : nullptr);
  EXPECT_EQ(shown(gm->multiPlayerMode), c.runs == Mode::Race);
  EXPECT_EQ(e.store().getString("AiDifficulty"), c.runs == Mode::Race ? "Hard" : "");
  EXPECT_EQ(e.store().getInt("Health"), career ? 0 : 3);  // only a career level starts with all lives

  const char* keys[] = {"LevelMode", "TimeTrialMode", "RampMode", "HurdleMode", "FreeMode"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(e.store().getInt(keys[i]), c.flagsAfter[i]) << keys[i];
}

// The order of precedence is race, time trial, ramp, hurdle, free ride, then career. The race
// leaves the other flags as they were, whereas a winning time trial, ramp or hurdle clears the
// lower ones. A value of 2 is treated unevenly: TimeTrialMode 2 is written back to 0 and a career
// level runs, but LevelMode 2 or RampMode 2 stays and nothing runs.
INSTANTIATE_TEST_SUITE_P(
    Flags, Dispatch,
    ::testing::Values(DispatchCase{"AllZero", 0, 0, 0, 0, 0, Mode::Career, {0, 0, 0, 0, 0}},
                      DispatchCase{"TimeTrialTwoIsCareer", 0, 2, 0, 0, 0, Mode::Career, {0, 0, 0, 0, 0}},
                      DispatchCase{"RaceWinsOverAll", 1, 1, 1, 1, 1, Mode::Race, {1, 1, 1, 1, 1}},
                      DispatchCase{"TimeTrialOverRamp", 0, 1, 1, 0, 0, Mode::TimeTrial, {0, 1, 0, 0, 0}},
                      DispatchCase{"RampOverHurdle", 0, 0, 1, 1, 1, Mode::Ramp, {0, 0, 1, 0, 0}},
                      DispatchCase{"HurdleOverFree", 0, 0, 0, 1, 1, Mode::Hurdle, {0, 0, 0, 1, 0}},
                      DispatchCase{"Free", 0, 0, 0, 0, 1, Mode::Free, {0, 0, 0, 0, 1}},
                      DispatchCase{"LevelModeTwoRunsNothing", 2, 0, 0, 0, 0, Mode::None, {2, 0, 0, 0, 0}},
                      DispatchCase{"RampTwoRunsNothing", 0, 0, 2, 0, 0, Mode::None, {0, 0, 2, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// MM is the stored choice of opponents: 0, 1 and 2 stand for one, two and three. An empty
// `opponents` marks a value for which no race is prepared.
struct RaceCase {
  int mm;
  std::optional<int> opponents;
  const char* difficulty;
};

class Race : public Ground, public ::testing::WithParamInterface<RaceCase> {};

// Checks in two parts. The tracks, the event, the audio and the hidden controls are the same for
// every MM; the race object, the music and the stored settings appear only when MM is known. With
// MM 3 the race screen is set up but the race itself is not.
TEST_P(Race, WritesTheRaceSettingsForTheOpponentCount) {
  const RaceCase& c = GetParam();
  flags(1, 0, 0, 0, 0);
  e.store().setInt("MM", c.mm);
  gm->MusicList = {clip("Tune")};
  play();

  EXPECT_TRUE(shown(gm->MultiplayerTrack) && shown(gm->MultiplayerTrack1));
  EXPECT_TRUE(sent("Multi Player Mode  Start"));
  EXPECT_FALSE(shown(gm->vhcCanvaslevel) || shown(gm->gameplay1audio) || shown(gm->healthImage1));
  EXPECT_TRUE(shown(gm->gameplay2audio) && shown(gm->pauseButton));
  EXPECT_FALSE(shown(ui->Controls[0]) || shown(ui->Controls[1]));
  // A race has no level object, so there are no level stats and no mission box; code that runs in
  // every mode must allow for both being empty.
  EXPECT_FALSE(gm->activeLevel || gm->levelStats || shown(gm->missionInstructionBox));

  const bool known = c.opponents.has_value();
  EXPECT_EQ(shown(gm->multiPlayerMode), known);
  EXPECT_EQ(shown(gm->fxCamera), !known);
  EXPECT_EQ(shown(gm->levelnoui), !known);
  EXPECT_EQ(gm->MusicPlayer->gameObject()->activeSelf(), known);
  // Tests for the key and not its value, since reading an absent number gives 0 and would not show
  // whether anything was written.
  EXPECT_EQ(e.store().hasKey("Opponents"), known);
  if (!known) return;
  EXPECT_EQ(e.store().getInt("Opponents"), *c.opponents);
  EXPECT_EQ(e.store().getString("AiDifficulty"), c.difficulty);
  EXPECT_EQ(e.store().getString("PlayerVehicle"), "1");
  EXPECT_EQ(e.store().getInt("Laps"), 1);
}

INSTANTIATE_TEST_SUITE_P(MM, Race,
                         ::testing::Values(RaceCase{0, 1, "Medium"}, RaceCase{1, 2, "Medium"},
                                           RaceCase{2, 3, "Hard"}, RaceCase{3, std::nullopt, ""}));

// ---------------------------------------------------------------------------------------------
// Level setup

struct SetupCase {
  // One row per level mode: the flags that select it, the key and number of the level, and what
  // the setup is expected to leave behind. `child` is stated apart from `n` because some modes
  // count levels from 1 and others from 0.
  const char* name;
  std::vector<int> flags;  // LevelMode, TimeTrialMode, RampMode, HurdleMode, FreeMode
  const char* levelKey;
  int n;
  const char* container;
  int child;
  const char* shownNumber;  // nullptr: the number texts are left alone
  const char* event;
  int vehicle;                 // expected index into vehicles
  std::optional<float> speed;  // nullopt: the level's speedVal
  bool intro, marker, markerChildHidden;
  const char* skyName;  // nullptr: no sky set
};

class Setup : public Ground, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(Setup, ActivatesTheLevelAndPlacesTheVehicle) {
  const SetupCase& c = GetParam();
  flags(c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4]);
  e.store().setInt(c.levelKey, c.n);
  // The two vehicle keys hold different indexes on purpose: free ride must take vehicle 0 from
  // NewFreeModeBike and the other modes vehicle 1 from the key named in Data, so reading the wrong
  // key picks the wrong vehicle.
  e.store().setInt("gunSelected", 1);
  e.store().setInt("NewFreeModeBike", 0);
  // A marker text: free ride must leave both number texts as the scene had them.
  gm->levelnotxt->text = gm->levelnotxt1->text = "content";
  play();

  rl::GameObject* level = e.find(std::string("GamePlay/") + c.container)->child(size_t(c.child));
  ASSERT_TRUE(level->activeInHierarchy());
  EXPECT_EQ(gm->levelStats.get(), level->get<LevelStats>());
  EXPECT_TRUE(sent(c.event));
  EXPECT_EQ(gm->levelnotxt->text, c.shownNumber ? c.shownNumber : "content");
  EXPECT_EQ(gm->levelnotxt1->text, gm->levelnotxt->text);

  ASSERT_EQ(gm->activePlayer.get(), gm->vehicles[size_t(c.vehicle)].get());
  rl::GameObject* player = gm->activePlayer.get();
  EXPECT_TRUE(player->activeInHierarchy());
  // The level's speedVal applies unless the row names a speed. Career child 3 gives 50 + 3 = 53,
  // while free ride ignores its level's 51 and uses 300.
  EXPECT_FLOAT_EQ(player->get<rl::kits::VehicleController>()->speed,
                  c.speed.value_or(gm->levelStats->speedVal));
  rl::GameObject* start = level->findChild("Start");
  EXPECT_NEAR(glm::distance(player->position(), start->position()), 0, 1e-4);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; only
  // its size counts.
  EXPECT_NEAR(std::abs(glm::dot(player->rotation(), start->rotation())), 1, 1e-5);

  // The first respawn point sits 2 m above the placed vehicle.
  ASSERT_TRUE(gm->CheckPoint);
  EXPECT_EQ(gm->CheckPoint->name(), "DefaultPoint");
  EXPECT_NEAR(glm::distance(gm->CheckPoint->position(), start->position() + glm::vec3(0, 2, 0)), 0, 1e-4);

  EXPECT_EQ(shown(gm->missionInstructionBox), c.intro);
  // The marker is cloned under the level's own "End", so a marker placed in another level or at
  // the scene root is not found here.
  rl::GameObject* marker = level->findChild("End/Skid(Clone)");
  EXPECT_EQ(marker != nullptr, c.marker);
  if (marker) {
    EXPECT_EQ(marker->findChild("Dust")->activeSelf(), !c.markerChildHidden);
  }
  // Compares the material itself. nullptr means the mode must not set a sky at all.
  EXPECT_EQ(sky(), c.skyName ? e.asset<rl::Material>(c.skyName) : nullptr);
}

// In the hurdle row the stored number 0 is shown to the player as "1" but reported in the event as
// 0; a change to one must not shift the other. Of the modes with a marker, only the time trial
// hides its children, and free ride has neither marker nor mission box.
INSTANTIATE_TEST_SUITE_P(Modes, Setup,
                         ::testing::Values(SetupCase{"Career",
                                                     {0, 0, 0, 0, 0},
                                                     "lvSelected",
                                                     4,
                                                     "Career",
                                                     3,
                                                     "4",
                                                     "Single Player Level 4 Start",
                                                     1,
                                                     std::nullopt,
                                                     true,
                                                     true,
                                                     false,
                                                     nullptr},
                                           SetupCase{"TimeTrial",
                                                     {0, 1, 0, 0, 0},
                                                     "SelectedLevelNoTimeTrial",
                                                     3,
                                                     "TimeTrial",
                                                     2,
                                                     "3",
                                                     "Time Trial Level 3 Start",
                                                     1,
                                                     std::nullopt,
                                                     true,
                                                     true,
                                                     true,
                                                     nullptr},
                                           SetupCase{"Ramp",
                                                     {0, 0, 1, 0, 0},
                                                     "SelectedLevelNoRamp",
                                                     2,
                                                     "Ramp",
                                                     1,
                                                     "2",
                                                     "Ramp Level 2 Start",
                                                     1,
                                                     std::nullopt,
                                                     true,
                                                     true,
                                                     false,
                                                     nullptr},
                                           SetupCase{"HurdleFirstShowsOne",
                                                     {0, 0, 0, 1, 0},
                                                     "LevelsHurdleMode",
                                                     0,
                                                     "Hurdle",
                                                     0,
                                                     "1",
                                                     "Hurdle Level 0 Start",
                                                     1,
                                                     std::nullopt,
                                                     true,
                                                     true,
                                                     false,
                                                     "Sky2"},
                                           SetupCase{"Free",
                                                     {0, 0, 0, 0, 1},
                                                     "LevelsNewFreeMode",
                                                     1,
                                                     "Free",
                                                     1,
                                                     nullptr,
                                                     "Free Mode   Start",
                                                     0,
                                                     300.f,
                                                     false,
                                                     false,
                                                     false,
                                                     "SkyFree"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ground, CareerHidesItsOtherLevelsAndShowsTheTimerUnlessUnlimited) {
  e.store().setInt("lvSelected", 2);
  gm->Levels->child(0)->setActive(true);  // a level left on in the content
  // Set on child 1 because stored level 2 is the second child. The flag keeps the timer display
  // hidden.
  gm->Levels->child(1)->get<LevelStats>()->unlimttedTime = true;
  play();
  EXPECT_FALSE(gm->Levels->child(0)->activeSelf());
  EXPECT_TRUE(gm->Levels->child(1)->activeSelf());
  EXPECT_FALSE(shown(gm->timeBase));
}

// An empty start pose is allowed: the vehicle is still chosen and shown, but stays at the (5, 0,
// 0) given in buildManager(). The level is limited in time, so the timer display appears.
TEST_F(Ground, VehicleKeepsItsScenePoseWithoutAStartPose) {
  e.store().setInt("lvSelected", 1);
  gm->Levels->child(0)->get<LevelStats>()->PlayerPosition = nullptr;
  play();
  EXPECT_EQ(gm->activePlayer->position(), glm::vec3(5, 0, 0));
  EXPECT_TRUE(shown(gm->timeBase));
}

// Level 21 would be child 20 of a container whose last index is 19. The number is checked before
// use, and the setup stops with a log entry, leaving neither a level nor a vehicle. Later code can
// thus meet an empty activePlayer.
TEST_F(Ground, ALevelNumberPastTheContainerIsReportedAndStartsNothing) {
  e.store().setInt("lvSelected", 21);
  play();
  EXPECT_FALSE(gm->activeLevel);
  EXPECT_FALSE(gm->activePlayer);
  EXPECT_TRUE(e.platform.log.contains("level 21 has no object under 'Career' (20 levels)"));
}

struct CountdownCase {
  int n;
  float expected;
  const char* text;
};

class TimeTrialCountdown : public Ground, public ::testing::WithParamInterface<CountdownCase> {};

// Levels 1 to 20 replace the scene's time with 210 seconds; level 21 keeps the 99 set below, in
// both the value and the text. The countdown picture is shown in either case.
TEST_P(TimeTrialCountdown, FirstTwentyLevelsGet210Seconds) {
  flags(0, 1, 0, 0, 0);
  e.store().setInt("SelectedLevelNoTimeTrial", GetParam().n);
  gm->countdownTime = 99;  // the scene content's value
  gm->countdownTimeText->text = "99";
  play();
  EXPECT_EQ(gm->countdownTime, GetParam().expected);
  EXPECT_EQ(gm->countdownTimeText->text, GetParam().text);
  EXPECT_TRUE(shown(gm->countdownimg));
}

INSTANTIATE_TEST_SUITE_P(Levels, TimeTrialCountdown,
                         ::testing::Values(CountdownCase{1, 210, "210"}, CountdownCase{20, 210, "210"},
                                           CountdownCase{21, 99, "99"}));

struct WeatherCase {
  int n;
  bool snow, rain;
  const char* skyName;
};

class Weather : public Ground, public ::testing::WithParamInterface<WeatherCase> {};

// Runs career levels on both sides of each change in weather, with the sky checked alongside. A
// level with no weather must leave the sky unset.
TEST_P(Weather, CareerLevelsSetSnowRainAndSky) {
  e.store().setInt("lvSelected", GetParam().n);
  play();
  EXPECT_EQ(shown(gm->SnowParticle), GetParam().snow);
  EXPECT_EQ(shown(gm->RainParticle), GetParam().rain);
  EXPECT_EQ(sky(), GetParam().skyName ? e.asset<rl::Material>(GetParam().skyName) : nullptr);
}

// Snow goes with Sky3 and rain with Sky2. Level 13 has both kinds at once, so they do not exclude
// each other, and there the rain's sky wins.
INSTANTIATE_TEST_SUITE_P(
    Levels, Weather,
    ::testing::Values(WeatherCase{1, false, false, nullptr}, WeatherCase{2, true, false, "Sky3"},
                      WeatherCase{3, false, true, "Sky2"}, WeatherCase{7, true, false, "Sky3"},
                      WeatherCase{8, false, true, "Sky2"}, WeatherCase{12, false, false, nullptr},
                      WeatherCase{13, true, true, "Sky2"}));

// ---------------------------------------------------------------------------------------------
// Enable, settings and music

TEST_F(Ground, EnableShowsStoredSettingsButStartsAtFullVolume) {
  // The stored volume reaches only the slider at start; the master volume begins at 1.0 and
  // changes when setSounds() is called. Code that needs the saved loudness cannot rely on enabling
  // alone.
  e.store().setFloat("volume", 0.3f);
  e.store().setFloat("sensitivity", 0.7f);
  e.store().setInt("lvSelected", 1);
  // As a fail panel would leave it: a new scene has to start time again by itself, or nothing in
  // it would move.
  e.time.timeScale = 0;
  play();
  EXPECT_EQ(e.time.timeScale, 1);
  EXPECT_EQ(e.module<rl::AudioSystem>().masterVolume, 1.0f);
  EXPECT_FLOAT_EQ(gm->soundsVol->value, 0.3f);
  EXPECT_FLOAT_EQ(gm->SenstivityVol->value, 0.7f);
  EXPECT_EQ(gm->coinsText->text, "500");
  EXPECT_EQ(gm->currencyText->text, "500");
  EXPECT_EQ(gm->gemsText->text, "40");
  EXPECT_EQ(gm->myAudio.get(), gm->gameObject()->get<rl::AudioSource>());
  EXPECT_EQ(gm->timerRef.get(), timer);
  for (size_t k = 0; k < 4; ++k) EXPECT_FALSE(shown(gm->BigImages[k]) || shown(gm->SmallImages[k]));
}

// The slider passed in is the source of the value, and the two handlers differ: the volume is
// stored and applied to the audio system at once, while the sensitivity is checked only in the
// store.
TEST_F(Ground, VolumeSliderStoresAndAppliesTheVolume) {
  play();
  rl::Slider* s = gm->soundsVol.get();
  s->setValue(0.4f);
  gm->setSounds(s);
  EXPECT_FLOAT_EQ(e.store().getFloat("volume"), 0.4f);
  EXPECT_FLOAT_EQ(e.module<rl::AudioSystem>().masterVolume, 0.4f);
  s->setValue(0.6f);
  gm->setSenstivity(s);
  EXPECT_FLOAT_EQ(e.store().getFloat("sensitivity"), 0.6f);
}

// Ind moves on before the clip is played, so the first change plays index 1, not 0. With three
// clips the order is 1, 2, then back to 0.
TEST_F(Ground, ChangeMusicStartsAtTheSecondClipAndWraps) {
  gm->MusicList = {clip("Tune0"), clip("Tune1"), clip("Tune2")};
  // The fixture creates the player's object hidden, and it has to be active for the clips to play.
  gm->MusicPlayer->gameObject()->setActive(true);
  play();
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    gm->_ChangeMusic();
    order.push_back(gm->Ind);
    EXPECT_EQ(e.module<rl::AudioSystem>().played.back(), "Tune" + std::to_string(gm->Ind));
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
}

// Covers three small button handlers that share no state, so their order here does not matter.
TEST_F(Ground, SettingsPanelNitroAndSoundButtons) {
  gm->settingpanel = obj("Settings", nullptr, false);
  gm->particals = {obj("Nitro0", nullptr, false), obj("Nitro1", nullptr, false),
                   obj("Nitro2", nullptr, false)};
  gm->_audio = obj("Sfx")->add<rl::AudioSource>();
  play();

  gm->OnClickSeetingsButton();
  EXPECT_TRUE(shown(gm->settingpanel));
  gm->OnClickSeetingsButtonCross();
  EXPECT_FALSE(shown(gm->settingpanel));

  // One effect per vehicle: an entry past the vehicle list stays off.
  gm->activeNosPartical();
  EXPECT_TRUE(shown(gm->particals[0]) && shown(gm->particals[1]));
  EXPECT_FALSE(shown(gm->particals[2]));

  gm->_playSound(clip("Honk"));
  EXPECT_EQ(timesPlayed("Honk"), 1u);
}

// ---------------------------------------------------------------------------------------------
// Intro, mission box and countdown

TEST_F(Ground, IntroTypesTheMissionAndShowsCutScenesInTurn) {
  // The career counts from 1, so this selects child 0, the level prepared on the next lines.
  e.store().setInt("lvSelected", 1);
  rl::GameObject* level = gm->Levels->child(0);
  auto* stats = level->get<LevelStats>();
  // Three letters appear 0.04 s apart, at 0.04, 0.08 and 0.12, each with one play of the typing
  // sound.
  stats->missionText = "Go!";
  rl::GameObject* a = obj("CutA", level, false);
  rl::GameObject* b = obj("CutB", level, false);
  stats->animScene = {a, b};
  // Durations pair with animScene by index: the first scene shows from 0 to 1.0 and the second
  // from 1.0 to 1.5.
  stats->scenesTime = {1.0f, 0.5f};
  rl::Button* ok = stats->okbtn->get<rl::Button>();
  play();

  EXPECT_TRUE(shown(gm->missionInstructionBox));
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(gm->missionText->text, "");
  before(0.04);
  EXPECT_EQ(gm->missionText->text, "");
  after(0.04);
  EXPECT_EQ(gm->missionText->text, "G");
  after(0.08);
  EXPECT_EQ(gm->missionText->text, "Go");
  after(0.12);
  EXPECT_EQ(gm->missionText->text, "Go!");
  EXPECT_EQ(timesPlayed("Type"), 3u);

  // The typing and the cut scenes run side by side. The first scene ends 1.0 s after the start,
  // not 1.0 s after the last letter at 0.12.
  before(1.0);
  EXPECT_TRUE(a->activeSelf() && !b->activeSelf());
  after(1.0);
  EXPECT_TRUE(!a->activeSelf() && b->activeSelf());
  before(1.5);
  // The player can neither confirm nor pause until the last scene is over; both become possible in
  // the same step that hides the level's first child.
  EXPECT_FALSE(ok->interactable || shown(gm->pauseButton));
  EXPECT_TRUE(level->findChild("Intro")->activeSelf());
  after(1.5);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(level->findChild("Intro")->activeSelf());
  EXPECT_TRUE(ok->interactable && shown(gm->pauseButton));
}

// An empty scene list skips the waiting, so the button is ready within play() itself. The step
// that hides the first child is skipped too, and "Intro" stays visible. The four letters need only
// 0.16 s, well inside the 0.5 s allowed.
TEST_F(Ground, WithoutCutScenesTheOkButtonIsReadyAtOnce) {
  e.store().setInt("lvSelected", 1);
  gm->Levels->child(0)->get<LevelStats>()->missionText = "Ride";
  play();
  EXPECT_TRUE(gm->Levels->child(0)->get<LevelStats>()->okbtn->get<rl::Button>()->interactable);
  EXPECT_TRUE(shown(gm->pauseButton));
  EXPECT_TRUE(gm->Levels->child(0)->findChild("Intro")->activeSelf());
  runUntil(0.5);
  EXPECT_EQ(gm->missionText->text, "Ride");
}

// In ramp mode activeLevel is empty, as the level is held in activeLevelrm. The end of the cut
// scenes must cope with that: it still enables the button, but leaves "Intro" showing.
TEST_F(Ground, CutScenesInOtherModesHaveNoLevelToHideAChildOf) {
  flags(0, 0, 1, 0, 0);
  e.store().setInt("SelectedLevelNoRamp", 1);
  rl::GameObject* level = gm->RampModeLevels->child(0);
  auto* stats = level->get<LevelStats>();
  stats->animScene = {obj("Cut", level, false)};
  stats->scenesTime = {0.2f};
  play();
  runUntil(0.3);
  EXPECT_TRUE(stats->okbtn->get<rl::Button>()->interactable);
  EXPECT_TRUE(level->findChild("Intro")->activeSelf());
}

// Pressing OK does two things at once: it starts the level timer with the level's 120 seconds, and
// it begins the countdown, during which the driving controls stay hidden. The timer does not wait
// for the countdown to end.
TEST_F(Ground, OkStartsTheTimerAndTheFourStepCountdown) {
  e.store().setInt("lvSelected", 1);
  play();
  runUntil(0.5);
  const double t0 = e.time.gameTime;
  gm->DeactiveMissionDialog();

  EXPECT_TRUE(shown(gm->vhcCanvaslevel) && shown(gm->Pressuehorn));
  EXPECT_FALSE(shown(gm->missionInstructionBox) || shown(gm->VhcControls_));
  EXPECT_EQ(gm->targetTime, 120);
  EXPECT_FALSE(timer->stop);
  EXPECT_EQ(timer->totalTime, 120);
  // During the countdown the driving camera is off and the intro camera hangs under the vehicle,
  // following it. Both are switched back when the game starts.
  EXPECT_FALSE(gm->Vhc_Camera->enabled());
  EXPECT_EQ(gm->IntroCamera->parent(), gm->activePlayer.get());
  EXPECT_TRUE(shown(gm->IntroCamera));

  // Step k starts at t0 + 2k seconds, so the four steps begin at 0, 2, 4 and 6. Each one shows its
  // own pair of pictures and must hide the pair before it; the latest clip played is the step's
  // own.
  for (size_t k = 0; k < 4; ++k) {
    after(t0 + 2.0 * double(k));
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(shown(gm->BigImages[i]), i == k) << "step " << k;
      EXPECT_EQ(shown(gm->SmallImages[i]), i == k) << "step " << k;
    }
    EXPECT_EQ(e.module<rl::AudioSystem>().played.back(), "Count" + std::to_string(k));
  }
  // Four steps of 2 s end at t0 + 8. StartTheGame, the controls and the driving camera must change
  // together there and not a frame earlier, because StartTheGame also releases the time-trial
  // clock.
  before(t0 + 8.0);
  EXPECT_FALSE(gm->StartTheGame || shown(gm->VhcControls_));
  after(t0 + 8.0);
  EXPECT_TRUE(gm->StartTheGame && shown(gm->VhcControls_) && gm->Vhc_Camera->enabled());
  EXPECT_FALSE(shown(gm->IntroCamera) || shown(gm->BigImages[3]) || shown(gm->SmallImages[3]));
}

// The dialog closes as usual, but StartTimer() is never reached: timeLeft keeps its 300 and the
// slider the 77 from the fixture.
TEST_F(Ground, AnUnlimitedLevelNeverStartsTheTimer) {
  e.store().setInt("lvSelected", 1);
  gm->Levels->child(0)->get<LevelStats>()->unlimttedTime = true;
  play();
  gm->DeactiveMissionDialog();
  e.frames(10);
  EXPECT_TRUE(timer->stop);
  EXPECT_EQ(timer->timeLeft, 300);
  EXPECT_EQ(timer->timeSlider->value, 77);
}

// The count includes the time spent in the mission box, as OK is never pressed here. It follows
// the time scale: 1.0 s at full speed plus 100 frames of 0.01 s at half speed gives 1.5.
TEST_F(Ground, TimePlayingCountsScaledTimeFromTheSceneStart) {
  e.store().setInt("lvSelected", 1);
  play();
  runUntil(1.0);
  e.time.timeScale = 0.5f;
  e.frames(100);
  EXPECT_NEAR(gm->timePlayingGame, 1.5, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Time-trial clock

class Clock : public Ground {
 protected:
  // Starts time-trial level 1, whose clock stands at 210 seconds. StartTheGame is still false, so
  // the clock does not run until a test sets it or calls countDownFunction() itself.
  void SetUp() override {
    flags(0, 1, 0, 0, 0);
    e.store().setInt("SelectedLevelNoTimeTrial", 1);
    play();
    // Created after play(), so the clock cannot have been linked to it during the manager's setup.
    finish = obj("Finish")->add<game::GamewinTrigger>();
  }
  game::GamewinTrigger* finish = nullptr;
};

struct ClockCase {
  float left;
  const char* text;
  bool red, failed;
};

class ClockAt : public Clock, public ::testing::WithParamInterface<ClockCase> {};

// Calls the clock step directly. The text rounds the time, but the colour and the failure go by
// the exact value: 10.4 reads "10" in white and 10.0 reads "10" in red, and 0.4 reads "0" without
// failing yet.
TEST_P(ClockAt, ShowsTheRoundedTimeTurnsRedAndFailsAtZero) {
  const ClockCase& c = GetParam();
  gm->countdownTime = c.left;
  // With no time passing, the step subtracts nothing and the case is judged at exactly c.left.
  e.time.deltaTime = 0;
  gm->countDownFunction();
  rl::Text* t = gm->countdownTimeText.get();
  EXPECT_EQ(t->text, c.text);
  EXPECT_EQ(t->color, c.red ? rl::Color(1, 0, 0, 1) : rl::Color(1, 1, 1, 1));
  EXPECT_EQ(shown(gm->LevelFail_Panel), c.failed);
  // Failing freezes the whole game and silences both the scene's audio object and the vehicle's
  // sounds.
  EXPECT_EQ(e.time.timeScale, c.failed ? 0 : 1);
  EXPECT_EQ(shown(gm->gameplay1audio), !c.failed);
  EXPECT_EQ(gm->activePlayer->findChild("All Audio Sources")->activeSelf(), !c.failed);
}

INSTANTIATE_TEST_SUITE_P(Values, ClockAt,
                         ::testing::Values(ClockCase{10.4f, "10", false, false},
                                           ClockCase{10.0f, "10", true, false},
                                           ClockCase{0.4f, "0", true, false},
                                           ClockCase{0.0f, "0", true, true}));

// 100 frames of 0.01 s take one second off the 210. The clock runs in the frame update and not as
// a timed wait, so a time scale of 0 does not stop it from being called.
TEST_F(Clock, RunsEveryFrameOnceTheGameStartedAndKeepsFailingWhileFrozen) {
  EXPECT_EQ(gm->countdownTime, 210);
  gm->StartTheGame = true;
  e.frames(100);
  EXPECT_NEAR(gm->countdownTime, 209, 1e-3);
  EXPECT_EQ(gm->countdownTimeText->text, "209");

  // Less than one frame is left, so the next frame takes the time below zero and fails the level.
  gm->countdownTime = 0.005f;
  e.frame();
  ASSERT_EQ(e.time.timeScale, 0);
  // Hiding the panel is not enough to leave the failed state: the time is still used up, so the
  // next frame opens it again.
  gm->LevelFail_Panel->setActive(false);
  e.frame();
  EXPECT_TRUE(shown(gm->LevelFail_Panel));
}

TEST_F(Clock, StopsWhenTheFinishClearsItsFlagOrOutsideTheTimeTrial) {
  gm->StartTheGame = true;
  // The flag works the other way round from its name: true lets the clock run, and false holds it.
  finish->countdownStop = false;
  e.frames(20);
  EXPECT_EQ(gm->countdownTime, 210);

  // With the flag back to true, only the changed mode can hold the clock now. The mode is read
  // from the store while the game runs, not just at setup.
  finish->countdownStop = true;
  e.store().setInt("TimeTrialMode", 0);  // ramp and hurdle levels
  e.frames(20);
  EXPECT_EQ(gm->countdownTime, 210);
}

// ---------------------------------------------------------------------------------------------
// Level timer

struct TimerCase {
  // The start time and the length of one step, then the whole minutes and seconds, the stop flag
  // and the slider expected after that step.
  float start, delta;
  float minutes, seconds;
  bool stopped;
  float slider;
};

class TimerTest : public Ground, public ::testing::WithParamInterface<TimerCase> {};

// Starts the timer and runs one update with a chosen delta, without an engine frame. Parts are
// cut, not rounded: 125.5 s is 2 min 5 s and 59.99 s is 0 min 59 s. A step longer than the time
// left, 1.0 out of 0.5, ends at 0 and stops the timer instead of going negative.
TEST_P(TimerTest, SplitsTheTimeLeftIntoMinutesAndSeconds) {
  const TimerCase& c = GetParam();
  play();
  timer->StartTimer(c.start);
  e.time.deltaTime = c.delta;
  timer->update();
  EXPECT_EQ(timer->minutes, c.minutes);
  EXPECT_EQ(timer->seconds, c.seconds);
  EXPECT_EQ(timer->stop, c.stopped);
  EXPECT_FLOAT_EQ(timer->timeSlider->value, c.slider);
  // totalTime keeps the full starting time, even when the step has used it up.
  EXPECT_EQ(timer->totalTime, c.start);
}

INSTANTIATE_TEST_SUITE_P(Values, TimerTest,
                         ::testing::Values(TimerCase{125.5f, 0, 2, 5, false, 125.5f},
                                           TimerCase{60, 0, 1, 0, false, 60},
                                           TimerCase{59.99f, 0, 0, 59, false, 59.99f},
                                           TimerCase{0.5f, 0.25f, 0, 0, false, 0.25f},
                                           TimerCase{0.5f, 1.0f, 0, 0, true, 0}));

TEST_F(Ground, AStoppedTimerLeavesTheTimeAlone) {
  play();
  // One frame's worth of time, so the timer runs out well within the five frames that follow.
  timer->StartTimer(0.01f);
  e.frames(5);
  ASSERT_TRUE(timer->stop);
  const float left = timer->timeLeft;
  e.frames(5);
  EXPECT_EQ(timer->timeLeft, left);
}

// ---------------------------------------------------------------------------------------------
// Win and loss reports

TEST_F(Ground, UpdateObjectiveShowsTheTimeAndTheCareerResult) {
  e.store().setInt("lvSelected", 5);
  play();
  // Shown by hand because no countdown has run; otherwise the check that UpdateObjective() hides
  // it would prove nothing.
  gm->vhcCanvaslevel->setActive(true);
  gm->timePlayingGame = 42.6f;
  gm->UpdateObjective();
  // 42.6 is rounded to the nearest second, not cut to 42.
  EXPECT_EQ(gm->timeText->text, "43");
  EXPECT_FALSE(shown(gm->vhcCanvaslevel));
  const double t0 = e.time.gameTime;
  // The driving display goes at once, but the result dialog opens only after 6 s of game time, so
  // time must not be frozen in between.
  before(t0 + 6.0);
  EXPECT_FALSE(shown(ui->WinDialouge));
  after(t0 + 6.0);
  EXPECT_TRUE(shown(ui->WinDialouge));
}

// The mode being played and the stored unlock number of each mode; nextHidden tells whether the
// Next button must disappear.
struct ObjectiveCase {
  const char* name;
  int mode;  // 1 time trial, 2 ramp, 3 hurdle
  int unlockedTT, unlockedRamp, unlockedHurdle;
  bool nextHidden;
};

class Objectivett : public Ground, public ::testing::WithParamInterface<ObjectiveCase> {};

// Next depends on all three unlock numbers, not just on that of the mode being played. Reaching 20
// in the time trial, 15 in ramp or 10 in hurdle hides it: a ramp level with 20 time-trial levels
// unlocked has no Next even though ramp stands at 0. The dialog, by contrast, follows the mode.
TEST_P(Objectivett, HidesNextOnAnyModesLastLevelAndOpensTheModesResult) {
  const ObjectiveCase& c = GetParam();
  // The comparisons turn the mode number into flags, so exactly one of the three is 1. The hurdle
  // level has no number stored; it reads as 0, which is a valid first level there.
  flags(0, c.mode == 1, c.mode == 2, c.mode == 3, 0);
  e.store().setInt("SelectedLevelNoTimeTrial", 1);
  e.store().setInt("SelectedLevelNoRamp", 1);
  e.store().setInt("UnlockedLevelNott", c.unlockedTT);
  e.store().setInt("UnlockedLevelNoRm", c.unlockedRamp);
  e.store().setInt("UnlockedLevelHurdleMode", c.unlockedHurdle);
  play();
  gm->timePlayingGame = 30.2f;
  gm->UpdateObjectivett();

  EXPECT_EQ(shown(ui->Next), !c.nextHidden);
  // The time is written to the texts of all three modes, so the dialog that opens later already
  // has it.
  for (auto* t : {gm->timeText1.get(), gm->timeTextRamp.get(), gm->timeTextHurdle.get()})
    EXPECT_EQ(t->text, "30");
  after(e.time.gameTime + 6.0);
  EXPECT_EQ(shown(ui->WinDialougett), c.mode == 1);
  EXPECT_EQ(shown(ui->WinDialougerm), c.mode == 2);
  EXPECT_EQ(shown(ui->WinDialougeHm), c.mode == 3);
}

INSTANTIATE_TEST_SUITE_P(Unlocks, Objectivett,
                         ::testing::Values(ObjectiveCase{"TimeTrialOpen", 1, 19, 14, 9, false},
                                           ObjectiveCase{"TimeTrialAllUnlocked", 1, 20, 0, 0, true},
                                           ObjectiveCase{"RampWithAllTimeTrialUnlocked", 2, 20, 0, 0, true},
                                           ObjectiveCase{"RampAllUnlocked", 2, 0, 15, 0, true},
                                           ObjectiveCase{"HurdleOpen", 3, 0, 0, 9, false},
                                           ObjectiveCase{"HurdleAllUnlocked", 3, 0, 0, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two hits of 15 on 10 points give -5 and then -20. Both lower the bar, but only the first may
// start the loss screen; deadOnce starts true and turning false is what blocks a second one.
TEST_F(Ground, MissileHitsPastZeroOpenOneLossScreen) {
  e.store().setInt("lvSelected", 1);
  play();
  gm->playerHealth = 10;
  // The setup may have routines of its own running, so the test compares with this count instead
  // of a fixed number.
  const size_t before = e.routineCount();
  gm->ReducePlayerHealth(15);
  EXPECT_EQ(gm->HealthSlider->value, -5);
  EXPECT_FALSE(gm->deadOnce);
  EXPECT_FALSE(shown(ui->Controls[0]));
  EXPECT_EQ(e.routineCount(), before + 1);
  gm->ReducePlayerHealth(15);
  EXPECT_EQ(gm->playerHealth, -20);
  EXPECT_EQ(gm->HealthSlider->value, -20);
  EXPECT_EQ(e.routineCount(), before + 1);

  // The loss dialog waits 2 s here, twice as long as after callLevelFailed().
  after(e.time.gameTime + 2.0);
  EXPECT_TRUE(shown(ui->LoseDialouge));
}

// 10 - 4 leaves 6: deadOnce stays true, so a later deadly hit can still open the loss screen, and
// the controls stay usable.
TEST_F(Ground, AHitAboveZeroOnlyLowersTheBar) {
  e.store().setInt("lvSelected", 1);
  play();
  gm->playerHealth = 10;
  gm->ReducePlayerHealth(4);
  EXPECT_EQ(gm->HealthSlider->value, 6);
  EXPECT_TRUE(gm->deadOnce);
  EXPECT_TRUE(shown(ui->Controls[0]));
}

// The vehicle disappears at once and the dialog follows 1 s later. The waiting must not depend on
// the vehicle's object, which is inactive by then.
TEST_F(Ground, LevelFailedHidesThePlayerAndLosesAfterOneSecond) {
  e.store().setInt("lvSelected", 1);
  play();
  gm->callLevelFailed();
  EXPECT_FALSE(gm->activePlayer->activeSelf());
  const double t0 = e.time.gameTime;
  before(t0 + 1.0);
  EXPECT_FALSE(shown(ui->LoseDialouge));
  after(t0 + 1.0);
  EXPECT_TRUE(shown(ui->LoseDialouge));
}

// ---------------------------------------------------------------------------------------------
// Highway mission texts and the start camera

struct MissionCase {
  // The stored mission, then the Index and the text expected after one call of TZ_MissionShow().
  int selectedMission;
  int index;
  const char* text;
};

class MissionTextTest : public ::testing::TestWithParam<MissionCase> {};

// Showing the object displays entry 0 at once. TZ_MissionShow() then moves on to entry 1 for
// missions 0 and 1, but for mission 2 it leaves both Index and text unchanged.
TEST_P(MissionTextTest, AdvancesOnlyForTheFirstTwoMissions) {
  rl::Engine e;
  e.store().setInt("SelectedMissionLevel", GetParam().selectedMission);
  rl::GameObject* g = e.create("Mission");
  // Kept inactive until the texts and the text field are set, because the first mission is shown
  // during activation.
  g->setActive(false);
  auto* m = g->add<game::MissionText>();
  m->Mission = {"Reach 2 km", "", "Overtake 10 cars"};
  m->missionText = g->add<rl::Text>();
  g->setActive(true);
  EXPECT_EQ(m->missionText->text, "Reach 2 km");
  m->TZ_MissionShow();
  EXPECT_EQ(m->Index, GetParam().index);
  EXPECT_EQ(m->missionText->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionTextTest,
                         ::testing::Values(MissionCase{0, 1, ""}, MissionCase{1, 1, ""},
                                           MissionCase{2, 0, "Reach 2 km"}));

// The first camera script registers itself in a static reference; a second one gives way, and its
// whole object is gone after a frame, not just the component. Code holding a pointer to a later
// instance would be left with nothing.
TEST(Start321, OnlyTheFirstInstanceLivesAndItsChainEnds) {
  rl::Engine e;
  e.time.frameDuration = 0.01f;
  auto* first = e.create("StartCam")->add<game::Start321AnimScript>();
  rl::GameObject* second = e.create("StartCam2");
  second->add<game::Start321AnimScript>();
  e.frame();
  EXPECT_EQ(game::Start321AnimScript::Start321AnimScriptInstance.get(), first);
  EXPECT_EQ(e.find("StartCam2"), nullptr);

  first->Start321();
  const char* chain[] = {"Camera3False", "Camera2False", "Camera1False", "Camera0False"};
  // The first step comes 1.0 s after Start321() and each later one 1.1 s after the step before it:
  // 1.0, 2.1, 3.2, 4.3.
  const double due[] = {1.0, 2.1, 3.2, 4.3};
  const double t0 = e.time.gameTime;
  for (int i = 0; i < 4; ++i) {
    while (e.time.gameTime + 1e-6 < t0 + due[i] - 0.01) e.frame();
    // Still waiting one frame before it is due and no longer one frame after, which pins down both
    // that the step was scheduled and when it ran.
    EXPECT_TRUE(first->isInvoking(chain[i])) << chain[i];
    while (e.time.gameTime + 1e-6 < t0 + due[i] + 0.01) e.frame();
    EXPECT_FALSE(first->isInvoking(chain[i])) << chain[i];
  }
  // Two more seconds, longer than any delay in the chain, so a last step that started the chain
  // again would show up here.
  e.frames(200);
  for (const char* step : chain) EXPECT_FALSE(first->isInvoking(step));
}

}  // namespace
