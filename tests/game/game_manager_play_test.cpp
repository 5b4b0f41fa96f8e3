// GameManager once a level is set up: settings and music, the intro and countdown, the clocks, and
// the win and loss reports.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/game_manager_fixture.h"

namespace {

using namespace game_test;

// ---------------------------------------------------------------------------------------------
// Enable, settings and music

TEST_F(Ground, EnableShowsStoredSettingsButStartsAtFullVolume) {
  e.store().setFloat("volume", 0.3f);
  e.store().setFloat("sensitivity", 0.7f);
  e.store().setInt("lvSelected", 1);
  // A frozen game must not carry over into the level: enabling has to set the scale back to 1.
  e.time.timeScale = 0;
  play();
  EXPECT_EQ(e.time.timeScale, 1);
  // The stored 0.3 reaches only the slider here; the master volume changes once setSounds() runs.
  EXPECT_EQ(e.module<rl::AudioSystem>().masterVolume, 1.0f);
  EXPECT_FLOAT_EQ(gm->soundsVol->value, 0.3f);
  EXPECT_FLOAT_EQ(gm->SenstivityVol->value, 0.7f);
  // Both coin texts show the TotalCoins that the fixture's constructor stored.
  EXPECT_EQ(gm->coinsText->text, "500");
  EXPECT_EQ(gm->currencyText->text, "500");
  EXPECT_EQ(gm->gemsText->text, "40");
  EXPECT_EQ(gm->myAudio.get(), gm->gameObject()->get<rl::AudioSource>());
  EXPECT_EQ(gm->timerRef.get(), timer);
  for (size_t k = 0; k < 4; ++k) EXPECT_FALSE(shown(gm->BigImages[k]) || shown(gm->SmallImages[k]));
}

TEST_F(Ground, VolumeSliderStoresAndAppliesTheVolume) {
  play();
  rl::Slider* s = gm->soundsVol.get();
  s->setValue(0.4f);
  gm->setSounds(s);
  EXPECT_FLOAT_EQ(e.store().getFloat("volume"), 0.4f);
  EXPECT_FLOAT_EQ(e.module<rl::AudioSystem>().masterVolume, 0.4f);
  s->setValue(0.6f);
  // The value comes from the slider passed in, so the volume slider serves for the sensitivity as
  // well.
  gm->setSenstivity(s);
  EXPECT_FLOAT_EQ(e.store().getFloat("sensitivity"), 0.6f);
}

TEST_F(Ground, ChangeMusicStartsAtTheSecondClipAndWraps) {
  gm->MusicList = {clip("Tune0"), clip("Tune1"), clip("Tune2")};
  gm->MusicPlayer->gameObject()->setActive(true);
  play();
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    gm->_ChangeMusic();
    order.push_back(gm->Ind);
    EXPECT_EQ(e.module<rl::AudioSystem>().played.back(), "Tune" + std::to_string(gm->Ind));
  }
  // The first call already moves to index 1, so Tune0 is not heard until the third call, when the
  // index wraps from 2 to 0.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));
}

TEST_F(Ground, SettingsPanelNitroAndSoundButtons) {
  gm->settingpanel = obj("Settings", nullptr, false);
  // Three effects, one more than the vehicles in the fixture, to reach the entry past the end of
  // the list.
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
  e.store().setInt("lvSelected", 1);
  rl::GameObject* level = gm->Levels->child(0);
  auto* stats = level->get<LevelStats>();
  // One letter every 0.04 s, each with a "Type" sound, so these three are done at 0.12 s. Typing
  // runs alongside the cut scenes and does not wait for them.
  stats->missionText = "Go!";
  rl::GameObject* a = obj("CutA", level, false);
  rl::GameObject* b = obj("CutB", level, false);
  stats->animScene = {a, b};
  // Durations, not start times: CutA shows from 0 to 1.0 s and CutB from 1.0 to 1.5 s.
  stats->scenesTime = {1.0f, 0.5f};
  rl::Button* ok = stats->okbtn->get<rl::Button>();
  play();

  EXPECT_TRUE(shown(gm->missionInstructionBox));
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(gm->missionText->text, "");
  // Absolute game times work here because no frame has run before play(), so the level starts at
  // time zero.
  before(0.04);
  EXPECT_EQ(gm->missionText->text, "");
  after(0.04);
  EXPECT_EQ(gm->missionText->text, "G");
  after(0.08);
  EXPECT_EQ(gm->missionText->text, "Go");
  after(0.12);
  EXPECT_EQ(gm->missionText->text, "Go!");
  EXPECT_EQ(timesPlayed("Type"), 3u);

  before(1.0);
  EXPECT_TRUE(a->activeSelf() && !b->activeSelf());
  after(1.0);
  EXPECT_TRUE(!a->activeSelf() && b->activeSelf());
  before(1.5);
  // Until the last cut scene ends the player can neither confirm the mission nor pause.
  EXPECT_FALSE(ok->interactable || shown(gm->pauseButton));
  EXPECT_TRUE(level->findChild("Intro")->activeSelf());
  after(1.5);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(level->findChild("Intro")->activeSelf());
  EXPECT_TRUE(ok->interactable && shown(gm->pauseButton));
}

TEST_F(Ground, WithoutCutScenesTheOkButtonIsReadyAtOnce) {
  e.store().setInt("lvSelected", 1);
  gm->Levels->child(0)->get<LevelStats>()->missionText = "Ride";
  play();
  // Checked before any frame has run: with no cut scenes the button is ready within play() itself.
  EXPECT_TRUE(gm->Levels->child(0)->get<LevelStats>()->okbtn->get<rl::Button>()->interactable);
  EXPECT_TRUE(shown(gm->pauseButton));
  // Only the end of the cut scenes hides the intro, so without them it stays.
  EXPECT_TRUE(gm->Levels->child(0)->findChild("Intro")->activeSelf());
  runUntil(0.5);
  EXPECT_EQ(gm->missionText->text, "Ride");
}

TEST_F(Ground, CutScenesInOtherModesHaveNoLevelToHideAChildOf) {
  // Ramp mode alone is on. Its stored level number counts from 1, so level 1 is child(0).
  flags(0, 0, 1, 0, 0);
  e.store().setInt("SelectedLevelNoRamp", 1);
  rl::GameObject* level = gm->RampModeLevels->child(0);
  auto* stats = level->get<LevelStats>();
  stats->animScene = {obj("Cut", level, false)};
  stats->scenesTime = {0.2f};
  play();
  runUntil(0.3);
  // The end of the cut scenes still frees the OK button; only the hiding of "Intro" is left out in
  // this mode.
  EXPECT_TRUE(stats->okbtn->get<rl::Button>()->interactable);
  EXPECT_TRUE(level->findChild("Intro")->activeSelf());
}

TEST_F(Ground, OkStartsTheTimerAndTheFourStepCountdown) {
  e.store().setInt("lvSelected", 1);
  play();
  runUntil(0.5);
  // The countdown is timed from the moment OK is pressed, not from the launch.
  const double t0 = e.time.gameTime;
  gm->DeactiveMissionDialog();

  EXPECT_TRUE(shown(gm->vhcCanvaslevel) && shown(gm->Pressuehorn));
  EXPECT_FALSE(shown(gm->missionInstructionBox) || shown(gm->VhcControls_));
  EXPECT_EQ(gm->targetTime, 120);
  // The level timer starts with OK, so it is already running during the eight seconds of countdown
  // in which the controls are still hidden.
  EXPECT_FALSE(timer->stop);
  EXPECT_EQ(timer->totalTime, 120);
  EXPECT_FALSE(gm->Vhc_Camera->enabled());
  // For the countdown the intro camera hangs on the player and stands in for the vehicle camera,
  // which is disabled until the game starts.
  EXPECT_EQ(gm->IntroCamera->parent(), gm->activePlayer.get());
  EXPECT_TRUE(shown(gm->IntroCamera));

  // Step k shows from t0 + 2k for two seconds with one big image, one small image and its own
  // sound. Step 3 therefore comes on at t0 + 6 and goes off at t0 + 8, when play begins.
  for (size_t k = 0; k < 4; ++k) {
    after(t0 + 2.0 * double(k));
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(shown(gm->BigImages[i]), i == k) << "step " << k;
      EXPECT_EQ(shown(gm->SmallImages[i]), i == k) << "step " << k;
    }
    EXPECT_EQ(e.module<rl::AudioSystem>().played.back(), "Count" + std::to_string(k));
  }
  before(t0 + 8.0);
  EXPECT_FALSE(gm->StartTheGame || shown(gm->VhcControls_));
  after(t0 + 8.0);
  EXPECT_TRUE(gm->StartTheGame && shown(gm->VhcControls_) && gm->Vhc_Camera->enabled());
  EXPECT_FALSE(shown(gm->IntroCamera) || shown(gm->BigImages[3]) || shown(gm->SmallImages[3]));
}

TEST_F(Ground, AnUnlimitedLevelNeverStartsTheTimer) {
  e.store().setInt("lvSelected", 1);
  // Must be set before OK is pressed, since that is when the timer would be started.
  gm->Levels->child(0)->get<LevelStats>()->unlimttedTime = true;
  play();
  gm->DeactiveMissionDialog();
  e.frames(10);
  EXPECT_TRUE(timer->stop);
  // 300 and 77 are the values the scene came with: starting the timer would have replaced both.
  EXPECT_EQ(timer->timeLeft, 300);
  EXPECT_EQ(timer->timeSlider->value, 77);
}

TEST_F(Ground, TimePlayingCountsScaledTimeFromTheSceneStart) {
  e.store().setInt("lvSelected", 1);
  play();
  runUntil(1.0);
  // The first second counts in full, then 100 frames of 0.01 s at half speed add 0.5 s, which
  // gives 1.5.
  e.time.timeScale = 0.5f;
  e.frames(100);
  EXPECT_NEAR(gm->timePlayingGame, 1.5, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Time-trial clock

class Clock : public Ground {
 protected:
  // The level is already playing when a test body begins, with 210 s on the clock. The clock does
  // not run yet, because StartTheGame is set only at the end of the countdown.
  void SetUp() override {
    flags(0, 1, 0, 0, 0);
    e.store().setInt("SelectedLevelNoTimeTrial", 1);
    play();
    finish = obj("Finish")->add<game::GamewinTrigger>();
  }
  // The clock runs while this trigger's countdownStop is true and halts when it is false, whatever
  // the name suggests.
  game::GamewinTrigger* finish = nullptr;
};

struct ClockCase {
  // Seconds on the clock when it is evaluated; the other fields are what must be seen afterwards.
  float left;
  const char* text;
  bool red, failed;
};

class ClockAt : public Clock, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockAt, ShowsTheRoundedTimeTurnsRedAndFailsAtZero) {
  const ClockCase& c = GetParam();
  gm->countdownTime = c.left;
  // With no time passing, the call takes nothing off the clock and judges exactly the value of the
  // case.
  e.time.deltaTime = 0;
  gm->countDownFunction();
  rl::Text* t = gm->countdownTimeText.get();
  EXPECT_EQ(t->text, c.text);
  EXPECT_EQ(t->color, c.red ? rl::Color(1, 0, 0, 1) : rl::Color(1, 1, 1, 1));
  EXPECT_EQ(shown(gm->LevelFail_Panel), c.failed);
  // Failing freezes the game and silences both the gameplay music and the player's own audio
  // sources.
  EXPECT_EQ(e.time.timeScale, c.failed ? 0 : 1);
  EXPECT_EQ(shown(gm->gameplay1audio), !c.failed);
  EXPECT_EQ(gm->activePlayer->findChild("All Audio Sources")->activeSelf(), !c.failed);
}

// The text is rounded, but the limits look at the raw value. 10.4 and 10.0 both print "10", yet
// only 10.0 is red; 0.4 prints "0" without failing, and only a clock at zero fails.
INSTANTIATE_TEST_SUITE_P(Values, ClockAt,
                         ::testing::Values(ClockCase{10.4f, "10", false, false},
                                           ClockCase{10.0f, "10", true, false},
                                           ClockCase{0.4f, "0", true, false},
                                           ClockCase{0.0f, "0", true, true}));

TEST_F(Clock, RunsEveryFrameOnceTheGameStartedAndKeepsFailingWhileFrozen) {
  EXPECT_EQ(gm->countdownTime, 210);
  // Set directly to skip the intro and the countdown.
  gm->StartTheGame = true;
  e.frames(100);
  // 100 frames of 0.01 s take one second off 210.
  EXPECT_NEAR(gm->countdownTime, 209, 1e-3);
  EXPECT_EQ(gm->countdownTimeText->text, "209");

  // Less than one frame of 0.01 s, so the next frame takes the clock past zero.
  gm->countdownTime = 0.005f;
  e.frame();
  ASSERT_EQ(e.time.timeScale, 0);
  // Hidden by hand to show that a frozen frame opens it again: no time passes, but the clock is
  // still below zero, so the failure is applied once more.
  gm->LevelFail_Panel->setActive(false);
  e.frame();
  EXPECT_TRUE(shown(gm->LevelFail_Panel));
}

TEST_F(Clock, StopsWhenTheFinishClearsItsFlagOrOutsideTheTimeTrial) {
  gm->StartTheGame = true;
  finish->countdownStop = false;
  e.frames(20);
  EXPECT_EQ(gm->countdownTime, 210);

  // With the flag set again, only the mode is left to hold the clock.
  finish->countdownStop = true;
  e.store().setInt("TimeTrialMode", 0);  // ramp and hurdle levels
  e.frames(20);
  EXPECT_EQ(gm->countdownTime, 210);
}

// ---------------------------------------------------------------------------------------------
// Level timer

struct TimerCase {
  // Seconds handed to StartTimer, and the length of the single update that follows.
  float start, delta;
  float minutes, seconds;
  bool stopped;
  // The time left after the update, fraction included.
  float slider;
};

class TimerTest : public Ground, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTest, SplitsTheTimeLeftIntoMinutesAndSeconds) {
  const TimerCase& c = GetParam();
  play();
  timer->StartTimer(c.start);
  e.time.deltaTime = c.delta;
  // Called directly rather than through a frame, so the step is exactly the delta of the case.
  timer->update();
  // Both parts are whole numbers: 125.5 s gives 2 minutes and 5 seconds, and the half second is
  // seen only on the slider.
  EXPECT_EQ(timer->minutes, c.minutes);
  EXPECT_EQ(timer->seconds, c.seconds);
  EXPECT_EQ(timer->stop, c.stopped);
  EXPECT_FLOAT_EQ(timer->timeSlider->value, c.slider);
  // The total keeps the starting time while the time left runs down.
  EXPECT_EQ(timer->totalTime, c.start);
}

// 0.25 s left reads as 0:00 but the timer is still running. The last case takes 1.0 s from 0.5 s:
// the overshoot stops the timer and the slider shows 0, not -0.5.
INSTANTIATE_TEST_SUITE_P(Values, TimerTest,
                         ::testing::Values(TimerCase{125.5f, 0, 2, 5, false, 125.5f},
                                           TimerCase{60, 0, 1, 0, false, 60},
                                           TimerCase{59.99f, 0, 0, 59, false, 59.99f},
                                           TimerCase{0.5f, 0.25f, 0, 0, false, 0.25f},
                                           TimerCase{0.5f, 1.0f, 0, 0, true, 0}));

TEST_F(Ground, AStoppedTimerLeavesTheTimeAlone) {
  play();
  // One frame's worth of time, so the timer has run out well within the five frames.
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
  gm->vhcCanvaslevel->setActive(true);
  // Rounded to the nearest second: 42.6 shows as 43, where cutting off would show 42.
  gm->timePlayingGame = 42.6f;
  gm->UpdateObjective();
  EXPECT_EQ(gm->timeText->text, "43");
  EXPECT_FALSE(shown(gm->vhcCanvaslevel));
  const double t0 = e.time.gameTime;
  // The result screen waits six seconds of game time, so the game must not be frozen in the
  // meantime.
  before(t0 + 6.0);
  EXPECT_FALSE(shown(ui->WinDialouge));
  after(t0 + 6.0);
  EXPECT_TRUE(shown(ui->WinDialouge));
}

// One finished level: the mode being played, the unlocked level numbers stored for all three
// modes, and whether the Next button must be gone.
struct ObjectiveCase {
  const char* name;
  int mode;  // 1 time trial, 2 ramp, 3 hurdle
  int unlockedTT, unlockedRamp, unlockedHurdle;
  bool nextHidden;
};

class Objectivett : public Ground, public ::testing::WithParamInterface<ObjectiveCase> {};

TEST_P(Objectivett, HidesNextOnAnyModesLastLevelAndOpensTheModesResult) {
  const ObjectiveCase& c = GetParam();
  // The comparisons turn into 0 or 1, so exactly one mode flag is set.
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
  // All three modes' texts are filled in whichever mode is played; 30.2 rounds to 30.
  for (auto* t : {gm->timeText1.get(), gm->timeTextRamp.get(), gm->timeTextHurdle.get()})
    EXPECT_EQ(t->text, "30");
  after(e.time.gameTime + 6.0);
  EXPECT_EQ(shown(ui->WinDialougett), c.mode == 1);
  EXPECT_EQ(shown(ui->WinDialougerm), c.mode == 2);
  EXPECT_EQ(shown(ui->WinDialougeHm), c.mode == 3);
}

// The limits are 20 for time trial, 15 for ramp and 10 for hurdle. One below each of them (19, 14,
// 9) keeps Next. The third case plays ramp with only the time-trial limit reached, and Next is
// hidden all the same.
INSTANTIATE_TEST_SUITE_P(Unlocks, Objectivett,
                         ::testing::Values(ObjectiveCase{"TimeTrialOpen", 1, 19, 14, 9, false},
                                           ObjectiveCase{"TimeTrialAllUnlocked", 1, 20, 0, 0, true},
                                           ObjectiveCase{"RampWithAllTimeTrialUnlocked", 2, 20, 0, 0, true},
                                           ObjectiveCase{"RampAllUnlocked", 2, 0, 15, 0, true},
                                           ObjectiveCase{"HurdleOpen", 3, 0, 0, 9, false},
                                           ObjectiveCase{"HurdleAllUnlocked", 3, 0, 0, 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ground, MissileHitsPastZeroOpenOneLossScreen) {
  e.store().setInt("lvSelected", 1);
  play();
  gm->playerHealth = 10;
  // The loss screen opens from a waiting routine, so the number of routines tells how many loss
  // screens are on their way.
  const size_t before = e.routineCount();
  gm->ReducePlayerHealth(15);
  // Health is not held at zero: 10 - 15 gives -5, and the second hit takes it to -20.
  EXPECT_EQ(gm->HealthSlider->value, -5);
  // True while the player is alive and cleared by the first fatal hit. That is what keeps the
  // second hit from starting another routine.
  EXPECT_FALSE(gm->deadOnce);
  EXPECT_FALSE(shown(ui->Controls[0]));
  EXPECT_EQ(e.routineCount(), before + 1);
  gm->ReducePlayerHealth(15);
  EXPECT_EQ(gm->playerHealth, -20);
  EXPECT_EQ(gm->HealthSlider->value, -20);
  EXPECT_EQ(e.routineCount(), before + 1);

  after(e.time.gameTime + 2.0);
  EXPECT_TRUE(shown(ui->LoseDialouge));
}

TEST_F(Ground, AHitAboveZeroOnlyLowersTheBar) {
  e.store().setInt("lvSelected", 1);
  play();
  gm->playerHealth = 10;
  gm->ReducePlayerHealth(4);
  EXPECT_EQ(gm->HealthSlider->value, 6);
  // Still true at 6 health, so a later fatal hit can open the loss screen.
  EXPECT_TRUE(gm->deadOnce);
  EXPECT_TRUE(shown(ui->Controls[0]));
}

TEST_F(Ground, LevelFailedHidesThePlayerAndLosesAfterOneSecond) {
  e.store().setInt("lvSelected", 1);
  play();
  gm->callLevelFailed();
  // The player disappears at once; only the loss screen waits.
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
  // The stored mission number, then the index and text expected after one call of
  // TZ_MissionShow().
  int selectedMission;
  int index;
  const char* text;
};

class MissionTextTest : public ::testing::TestWithParam<MissionCase> {};

TEST_P(MissionTextTest, AdvancesOnlyForTheFirstTwoMissions) {
  rl::Engine e;
  e.store().setInt("SelectedMissionLevel", GetParam().selectedMission);
  rl::GameObject* g = e.create("Mission");
  // Inactive until the texts are filled in, because activation shows the first one immediately,
  // without waiting for a frame.
  g->setActive(false);
  auto* m = g->add<game::MissionText>();
  m->Mission = {"Reach 2 km", "", "Overtake 10 cars"};
  m->missionText = g->add<rl::Text>();
  g->setActive(true);
  EXPECT_EQ(m->missionText->text, "Reach 2 km");
  // Missions 0 and 1 move on to entry 1, which is empty and so clears the text. Mission 2 stays at
  // entry 0 and keeps showing it.
  m->TZ_MissionShow();
  EXPECT_EQ(m->Index, GetParam().index);
  EXPECT_EQ(m->missionText->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionTextTest,
                         ::testing::Values(MissionCase{0, 1, ""}, MissionCase{1, 1, ""},
                                           MissionCase{2, 0, "Reach 2 km"}));

TEST(Start321, OnlyTheFirstInstanceLivesAndItsChainEnds) {
  rl::Engine e;
  e.time.frameDuration = 0.01f;
  auto* first = e.create("StartCam")->add<game::Start321AnimScript>();
  rl::GameObject* second = e.create("StartCam2");
  second->add<game::Start321AnimScript>();
  // By the end of this frame the second instance is gone together with its object; the one created
  // first keeps the static reference.
  e.frame();
  EXPECT_EQ(game::Start321AnimScript::Start321AnimScriptInstance.get(), first);
  EXPECT_EQ(e.find("StartCam2"), nullptr);

  first->Start321();
  const char* chain[] = {"Camera3False", "Camera2False", "Camera1False", "Camera0False"};
  // The first step comes 1.0 s after the start and each later one 1.1 s after the one before it.
  const double due[] = {1.0, 2.1, 3.2, 4.3};
  const double t0 = e.time.gameTime;
  for (int i = 0; i < 4; ++i) {
    while (e.time.gameTime + 1e-6 < t0 + due[i] - 0.01) e.frame();
    // Each step is followed by whether its call is still pending: scheduled one frame before it is
    // due, and no longer one frame after.
    EXPECT_TRUE(first->isInvoking(chain[i])) << chain[i];
    while (e.time.gameTime + 1e-6 < t0 + due[i] + 0.01) e.frame();
    EXPECT_FALSE(first->isInvoking(chain[i])) << chain[i];
  }
  // Two more seconds, longer than the 1.1 s between steps, in which no step may be scheduled
  // again.
  e.frames(200);
  for (const char* step : chain) EXPECT_FALSE(first->isInvoking(step));
}

}  // namespace
