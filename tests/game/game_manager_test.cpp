/*
 * Checks how the mode flags and level numbers in the key-value store decide what play() starts. A
 * test first writes its settings and adjusts scene content, then calls play() once, then compares
 * the active level, the vehicle, the visible objects, the sent events and the store with what it
 * expects. Settings must be in place before play(), since that call reads them. Dispatch covers
 * which mode wins, Race the opponent settings, and Setup the level and vehicle work the other
 * modes share. The remaining tests each pin down one rule, such as timers, weather or a level
 * number out of range.
 */
#include "game/gameplay/game_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game_manager_fixture.h"

namespace {

using namespace game_test;

// ---------------------------------------------------------------------------------------------
// Mode dispatch

enum class Mode { Career, Race, TimeTrial, Ramp, Hurdle, Free, None };

// One combination of the five flags and the mode it should start. The value 2 is covered besides 0
// and 1 because modes treat it differently: time trial 2 falls back to career, while LevelMode 2
// or ramp 2 starts nothing.
struct DispatchCase {
  const char* name;
  int levelMode, timeTrial, ramp, hurdle, free;
  // None means that no level object and no race may become active.
  Mode runs;
  // A started mode other than the race leaves every flag but its own at 0. Race and None rows keep
  // the flags exactly as they were set.
  std::vector<int> flagsAfter;  // LevelMode, TimeTrialMode, RampMode, HurdleMode, FreeMode
};

// Joins the Ground scene with GetParam(), so each table row runs as a test of its own on a newly
// built fixture.
class Dispatch : public Ground, public ::testing::WithParamInterface<DispatchCase> {};

// Every mode has a level number in the store, whatever the row, so only the flags can decide which
// one starts. All the active pointers are compared, which also catches a second mode starting
// beside the right one.
TEST_P(Dispatch, PicksTheModeAndWritesTheOtherFlagsBack) {
  const DispatchCase& c = GetParam();
  flags(c.levelMode, c.timeTrial, c.ramp, c.hurdle, c.free);
  e.store().setInt("MM", 2);
  // Career, time trial and ramp count levels from 1, so 4 means child(3). Hurdle and free ride
  // count from 0, so their 0 and 1 mean child(0) and child(1).
  e.store().setInt("lvSelected", 4);
  e.store().setInt("SelectedLevelNoTimeTrial", 3);
  e.store().setInt("SelectedLevelNoRamp", 2);
  e.store().setInt("LevelsHurdleMode", 0);
  e.store().setInt("LevelsNewFreeMode", 1);
  play();

  const bool career = c.runs == Mode::Career, freeRide = c.runs == Mode::Free;
  // Career and free ride share activeLevel, so the pointer must also come from the right
  // container. Time trial, ramp and hurdle have fields of their own.
  EXPECT_EQ(gm->activeLevel.get(), career     ? gm->Levels->child(3)
                                   : freeRide ? gm->NewfreeModeLevels->child(1)
                                              : nullptr);
  EXPECT_EQ(gm->activeLeveltt.get(), c.runs == Mode::TimeTrial ? gm->timeTrialLevels->child(2) : nullptr);
  EXPECT_EQ(gm->activeLevelrm.get(), c.runs == Mode::Ramp ? gm->RampModeLevels->child(1) : nullptr);
  EXPECT_EQ(gm->activeLevelHm.get(), c.runs == Mode::Hurdle ? gm->HurdleLevels->child(0) : nullptr);
  EXPECT_EQ(shown(gm->multiPlayerMode), c.runs == Mode::Race);
  // MM is 2 in every row, which the race table below pairs with Hard. A mode other than the race
  // must not write that setting.
  EXPECT_EQ(e.store().getString("AiDifficulty"), c.runs == Mode::Race ? "Hard" : "");
  EXPECT_EQ(e.store().getInt("Health"), career ? 0 : 3);  // only a career level starts with all lives

  const char* keys[] = {"LevelMode", "TimeTrialMode", "RampMode", "HurdleMode", "FreeMode"};
  // The five comparisons share one line, so the key is added to the message to tell which flag
  // differs.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(e.store().getInt(keys[i]), c.flagsAfter[i]) << keys[i];
}

// Rows with several flags at 1 fix the precedence: race, time trial, ramp, hurdle, free ride, and
// career when all are 0. RampOverHurdle, for example, sets ramp, hurdle and free, starts ramp and
// expects the other two cleared. The lambda makes each row's name part of the test name, so names
// must be unique and use only letters and digits.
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

// An MM value and the settings it should produce. An empty opponents marks a value that the race
// does not know, and difficulty is then not compared.
struct RaceCase {
  int mm;
  std::optional<int> opponents;
  const char* difficulty;
};

class Race : public Ground, public ::testing::WithParamInterface<RaceCase> {};

// The first group of checks holds for every MM value, even an unknown one: the tracks appear and
// the level interface is hidden. The second group depends on known. Without a valid count, the
// race object, the music and the Opponents key must be absent, while fxCamera and levelnoui stay
// visible.
TEST_P(Race, WritesTheRaceSettingsForTheOpponentCount) {
  const RaceCase& c = GetParam();
  flags(1, 0, 0, 0, 0);
  e.store().setInt("MM", c.mm);
  // One clip is supplied so that an inactive MusicPlayer in the unknown row cannot be put down to
  // an empty list.
  gm->MusicList = {clip("Tune")};
  play();

  EXPECT_TRUE(shown(gm->MultiplayerTrack) && shown(gm->MultiplayerTrack1));
  EXPECT_TRUE(sent("Multi Player Mode  Start"));
  EXPECT_FALSE(shown(gm->vhcCanvaslevel) || shown(gm->gameplay1audio) || shown(gm->healthImage1));
  EXPECT_TRUE(shown(gm->gameplay2audio) && shown(gm->pauseButton));
  EXPECT_FALSE(shown(ui->Controls[0]) || shown(ui->Controls[1]));
  EXPECT_FALSE(gm->activeLevel || gm->levelStats || shown(gm->missionInstructionBox));

  const bool known = c.opponents.has_value();
  EXPECT_EQ(shown(gm->multiPlayerMode), known);
  EXPECT_EQ(shown(gm->fxCamera), !known);
  EXPECT_EQ(shown(gm->levelnoui), !known);
  EXPECT_EQ(gm->MusicPlayer->gameObject()->activeSelf(), known);
  // hasKey shows whether anything was written at all, which a value read back could not tell from
  // a default.
  EXPECT_EQ(e.store().hasKey("Opponents"), known);
  // For an unknown count opponents is empty and must not be dereferenced below.
  if (!known) return;
  EXPECT_EQ(e.store().getInt("Opponents"), *c.opponents);
  EXPECT_EQ(e.store().getString("AiDifficulty"), c.difficulty);
  EXPECT_EQ(e.store().getString("PlayerVehicle"), "1");
  EXPECT_EQ(e.store().getInt("Laps"), 1);
}

// Opponents are MM + 1 for 0 to 2, and the difficulty changes to Hard at three. MM 3 is the first
// value past the range.
INSTANTIATE_TEST_SUITE_P(MM, Race,
                         ::testing::Values(RaceCase{0, 1, "Medium"}, RaceCase{1, 2, "Medium"},
                                           RaceCase{2, 3, "Hard"}, RaceCase{3, std::nullopt, ""}));

// ---------------------------------------------------------------------------------------------
// Level setup

struct SetupCase {
  // Becomes part of the test name, so letters and digits only.
  const char* name;
  std::vector<int> flags;  // LevelMode, TimeTrialMode, RampMode, HurdleMode, FreeMode
  // Store key that holds this mode's level number; the test writes n to it.
  const char* levelKey;
  int n;
  const char* container;
  // Index from 0 under the container: n - 1 for career, time trial and ramp, n itself for hurdle
  // and free ride.
  int child;
  const char* shownNumber;  // nullptr: the number texts are left alone
  const char* event;
  int vehicle;                 // expected index into vehicles
  std::optional<float> speed;  // nullopt: the level's speedVal
  // marker is the Skid clone under the level's End. markerChildHidden says whether its Dust child
  // is switched off and has no effect when marker is false.
  bool intro, marker, markerChildHidden;
  const char* skyName;  // nullptr: no sky set
};

class Setup : public Ground, public ::testing::WithParamInterface<SetupCase> {};

// Takes one level of each mode through the same setup. The level is looked up by its path in the
// scene rather than through an active pointer, because the modes keep theirs in different fields
// and the expected object should not depend on them.
TEST_P(Setup, ActivatesTheLevelAndPlacesTheVehicle) {
  const SetupCase& c = GetParam();
  flags(c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4]);
  e.store().setInt(c.levelKey, c.n);
  // The two vehicle keys differ on purpose. Free ride must take index 0 from NewFreeModeBike and
  // the other modes index 1 from gunSelected, so reading the wrong key gives the wrong vehicle.
  e.store().setInt("gunSelected", 1);
  e.store().setInt("NewFreeModeBike", 0);
  // A known text in both labels lets the free ride row prove that neither was touched.
  gm->levelnotxt->text = gm->levelnotxt1->text = "content";
  play();

  rl::GameObject* level = e.find(std::string("GamePlay/") + c.container)->child(size_t(c.child));
  // Looks at the whole parent chain, since an active level under an inactive container would still
  // not be in play.
  ASSERT_TRUE(level->activeInHierarchy());
  EXPECT_EQ(gm->levelStats.get(), level->get<LevelStats>());
  EXPECT_TRUE(sent(c.event));
  EXPECT_EQ(gm->levelnotxt->text, c.shownNumber ? c.shownNumber : "content");
  EXPECT_EQ(gm->levelnotxt1->text, gm->levelnotxt->text);

  ASSERT_EQ(gm->activePlayer.get(), gm->vehicles[size_t(c.vehicle)].get());
  rl::GameObject* player = gm->activePlayer.get();
  EXPECT_TRUE(player->activeInHierarchy());
  EXPECT_FLOAT_EQ(player->get<rl::kits::VehicleController>()->speed,
                  c.speed.value_or(gm->levelStats->speedVal));
  rl::GameObject* start = level->findChild("Start");
  EXPECT_NEAR(glm::distance(player->position(), start->position()), 0, 1e-4);
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(player->rotation(), start->rotation())), 1, 1e-5);

  // The first respawn point sits 2 m above the placed vehicle.
  ASSERT_TRUE(gm->CheckPoint);
  EXPECT_EQ(gm->CheckPoint->name(), "DefaultPoint");
  EXPECT_NEAR(glm::distance(gm->CheckPoint->position(), start->position() + glm::vec3(0, 2, 0)), 0, 1e-4);

  EXPECT_EQ(shown(gm->missionInstructionBox), c.intro);
  rl::GameObject* marker = level->findChild("End/Skid(Clone)");
  EXPECT_EQ(marker != nullptr, c.marker);
  // The check above settles whether the marker exists; a row without one has no Dust to look at.
  if (marker) {
    EXPECT_EQ(marker->findChild("Dust")->activeSelf(), !c.markerChildHidden);
  }
  EXPECT_EQ(sky(), c.skyName ? e.asset<rl::Material>(c.skyName) : nullptr);
}

// The hurdle row separates three uses of one number: level 0 picks child 0 and appears as 0 in the
// event, but the labels show 1. The free ride row is the one that overrides the speed, leaves the
// labels alone and has neither intro nor marker.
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

// Level 1 is switched on by hand although level 2 is selected, so career has to switch it off and
// not merely leave it alone. Child 1 is level 2, and its unlimited time is why the timer stays
// hidden.
TEST_F(Ground, CareerHidesItsOtherLevelsAndShowsTheTimerUnlessUnlimited) {
  e.store().setInt("lvSelected", 2);
  gm->Levels->child(0)->setActive(true);  // a level left on in the content
  gm->Levels->child(1)->get<LevelStats>()->unlimttedTime = true;
  play();
  EXPECT_FALSE(gm->Levels->child(0)->activeSelf());
  EXPECT_TRUE(gm->Levels->child(1)->activeSelf());
  EXPECT_FALSE(shown(gm->timeBase));
}

// Without PlayerPosition the vehicle must stay where the scene put it, at (5, 0, 0). The visible
// timer shows that setup still carries on, and gives the opposite case to the unlimited level
// above.
TEST_F(Ground, VehicleKeepsItsScenePoseWithoutAStartPose) {
  e.store().setInt("lvSelected", 1);
  gm->Levels->child(0)->get<LevelStats>()->PlayerPosition = nullptr;
  play();
  EXPECT_EQ(gm->activePlayer->position(), glm::vec3(5, 0, 0));
  EXPECT_TRUE(shown(gm->timeBase));
}

// Level 21 would be child index 20, one past the last of the 20 children. The number must be
// logged and both pointers left empty, so that neither a level nor a vehicle starts.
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

// Value and label both begin at 99, so a row can tell a newly set 210 from content left alone.
// Levels 1 and 20 are the two ends of the range that gets 210, and 21 is the first to keep 99. The
// countdown image shows in all three.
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
  // Null when the level must leave the sky unset.
  const char* skyName;
};

class Weather : public Ground, public ::testing::WithParamInterface<WeatherCase> {};

// The sky is compared by pointer with the named asset, so the material itself has to be set and
// not a copy of it.
TEST_P(Weather, CareerLevelsSetSnowRainAndSky) {
  e.store().setInt("lvSelected", GetParam().n);
  play();
  EXPECT_EQ(shown(gm->SnowParticle), GetParam().snow);
  EXPECT_EQ(shown(gm->RainParticle), GetParam().rain);
  EXPECT_EQ(sky(), GetParam().skyName ? e.asset<rl::Material>(GetParam().skyName) : nullptr);
}

// Levels 2 and 7 get snow, 3 and 8 rain, 1 and 12 neither. Level 13 has both at once, and its sky
// is the Sky2 of the rain rows, not the Sky3 of the snow rows.
INSTANTIATE_TEST_SUITE_P(
    Levels, Weather,
    ::testing::Values(WeatherCase{1, false, false, nullptr}, WeatherCase{2, true, false, "Sky3"},
                      WeatherCase{3, false, true, "Sky2"}, WeatherCase{7, true, false, "Sky3"},
                      WeatherCase{8, false, true, "Sky2"}, WeatherCase{12, false, false, nullptr},
                      WeatherCase{13, true, true, "Sky2"}));

}  // namespace
