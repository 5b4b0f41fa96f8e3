/*
 * Checks the level's trigger volumes: finish, falls, checkpoints, saved positions and a few small
 * ones. The fixture wires GameManager, UIManager, the finish volume and a vehicle whose collider
 * sits on a child object. Tests set mode flags in the progress store, call a trigger handler
 * directly, and step time past its delays. The results show up in which panels and effects are
 * active, in stored counters, in positions and in the time scale. Because the collider is on a
 * child, several tests check that the whole vehicle is hidden or moved and not just that child.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "game/gameplay/checkpoint_script.h"
#include "game/gameplay/faillevel.h"
#include "game/gameplay/finish_point_particals.h"
#include "game/gameplay/free_mode_level_fain.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/gamewin_trigger.h"
#include "game/gameplay/level_failure_script.h"
#include "game/gameplay/level_stats.h"
#include "game/gameplay/position_saved.h"
#include "game/gameplay/race_player_respawn.h"
#include "game/gameplay/respawn.h"
#include "game/gameplay/trigger_water.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/player_prefs_controller.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace {

using game::GameManager;
using game::GamewinTrigger;
using game::UIManager;

// Creates an object that is already inactive, so that a later active state shows that the tested
// code turned it on.
rl::GameObject* hidden(rl::Engine& e, const char* name) {
  rl::GameObject* g = e.create(name);
  g->setActive(false);
  return g;
}

// The level triggers in a small gameplay scene: the two controllers, a player vehicle with a tagged
// body collider, the vehicle manager, a respawn point, and the finish volume.
class Triggers : public ::testing::Test {
 protected:
  Triggers() {
    auto a = std::make_unique<game::_playerPrefsController>();
    // These fields hold the names of store keys, not values. Tests that read or write
    // "careerSelected" or "careerUnlocked" rely on the exact names chosen here.
    a->_selectedLevelNo = "careerSelected";
    a->_unlockedLevelNo = "careerUnlocked";
    a->selectedGun = "gunSelected";
    a->soundsVol = "vol";
    a->_senstivity = "sens";
    data = static_cast<game::_playerPrefsController*>(e.addAsset(std::move(a)));

    rl::GameObject* vmObj = e.create("VehicleManager");
    vm = vmObj->add<rl::kits::VehicleManager>();

    vehicle = e.create("Bike");
    vehicle->tag = "Player";
    vehicle->add<rl::Rigidbody>()->useGravity = false;
    vehicle->add<rl::kits::VehicleController>();
    // The body carries the collider and the tag, while the rigid body and the controller sit on
    // its parent. A trigger that gets this collider has to go up to the parent to move the
    // vehicle.
    rl::GameObject* body = e.create("Body", vehicle);
    body->localPosition = {0, 0.5f, 0};
    body->tag = "Player";
    bodyCollider = body->add<rl::BoxCollider>();

    rl::GameObject* gmObj = e.create("GameManager");
    // Kept inactive until Data is assigned, so that GameManager does not wake without it.
    gmObj->setActive(false);
    gm = gmObj->add<GameManager>();
    gm->Data = data;
    gmObj->setActive(true);
    gm->levelStats = e.create("Level")->add<game::LevelStats>();
    gm->levelStats->levelReward = 100;
    gm->CheckPoint = e.create("DefaultPoint");
    gm->CheckPoint->setPosition({5, 2, 0});
    gm->LevelFail_Panel = hidden(e, "LevelFail");
    gm->PositionSaved = hidden(e, "PositionSavedPopup");

    ui = e.create("UIManager")->add<UIManager>();
    ui->Data = data;
    ui->WinDialouge = hidden(e, "Win");
    ui->WinDialougett = hidden(e, "WinTT");
    ui->LoseDialouge = hidden(e, "Lose");
    ui->Next = e.create("Next");

    finish = e.create("Finish")->add<GamewinTrigger>();
    finish->clapAudio = hidden(e, "Clap");
    finish->victoryEffect = hidden(e, "Victory");
    finish->gamePlaybgm = e.create("Bgm");
    e.platform.log.clear();
  }

  // A standalone object that carries just a tag and a collider, for checking which tags a volume
  // answers to.
  rl::Collider* tagged(const char* tag) {
    rl::GameObject* g = e.create(std::string(tag) + " thing");
    g->tag = tag;
    return g->add<rl::BoxCollider>();
  }
  // Rounds down and adds two frames, so the wait is longer than asked by more than one frame and
  // at most two. Checks placed just before a deadline must leave room for that.
  void runSeconds(float s) { e.frames(int(s / e.time.frameDuration) + 2); }
  rl::ProgressStore& store() { return e.store(); }

  rl::Engine e;
  game::_playerPrefsController* data = nullptr;
  rl::kits::VehicleManager* vm = nullptr;
  rl::GameObject* vehicle = nullptr;
  rl::Collider* bodyCollider = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  GamewinTrigger* finish = nullptr;
};

// ---- finish

struct FinishCase {
  // Also becomes the suffix of the generated test name, so it must be unique and consist of
  // letters, digits or underscores.
  const char* name;
  const char* tag;
  int timeTrial, ramp, hurdle, free, race;
  const char* end;  // nullptr: nothing happens
};

// Joins the scene fixture with the table, so that each row runs in a new engine with an empty set
// of flags.
class FinishRules : public Triggers, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishRules, PickTheModesEnd) {
  const FinishCase c = GetParam();
  store().setInt("TimeTrialMode", c.timeTrial);
  store().setInt("RampMode", c.ramp);
  store().setInt("HurdleMode", c.hurdle);
  store().setInt("FreeMode", c.free);
  store().setInt("LevelMode", c.race);
  finish->onTriggerEnter(tagged(c.tag));
  // The end is scheduled and not run at once, so the pending call is what can be checked. Testing
  // c.end first keeps a null pointer out of std::string; such a row expects neither call.
  EXPECT_EQ(finish->isInvoking("EndGame"), c.end && std::string(c.end) == "EndGame");
  EXPECT_EQ(finish->isInvoking("EndGame_Time"), c.end && std::string(c.end) == "EndGame_Time");
  EXPECT_EQ(finish->clapAudio->activeSelf(), c.end != nullptr);
  EXPECT_EQ(finish->gamePlaybgm->activeSelf(), c.end == nullptr);
}

// The rows fix the precedence where flags overlap. Time trial together with ramp gives the timed
// end, while free mode together with ramp gives the plain one, so free mode wins over ramp. The
// race row has the right tag and still starts nothing, and an opponent is ignored.
INSTANTIATE_TEST_SUITE_P(Table, FinishRules,
                         ::testing::Values(FinishCase{"career", "Player", 0, 0, 0, 0, 0, "EndGame"},
                                           FinishCase{"timeTrial", "Player", 1, 1, 0, 0, 0, "EndGame_Time"},
                                           FinishCase{"freeWithRampFlag", "Player", 0, 1, 0, 1, 0, "EndGame"},
                                           FinishCase{"ramp", "Player", 0, 1, 0, 0, 0, "EndGame_Time"},
                                           FinishCase{"hurdle", "Player", 0, 0, 1, 0, 0, "EndGame_Time"},
                                           FinishCase{"race", "Player", 0, 0, 0, 0, 1, nullptr},
                                           FinishCase{"opponent", "Opponent", 0, 0, 0, 0, 0, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Triggers, TwoFinishEntriesGiveOneResult) {
  store().setInt("careerSelected", 1);
  store().setInt("careerUnlocked", 1);
  finish->onTriggerEnter(bodyCollider);
  runSeconds(0.5f);
  // The first entry's end is still pending here. If this one scheduled another, the reward of 100
  // could be paid twice and the win reported twice.
  finish->onTriggerEnter(bodyCollider);  // another collider of the same vehicle
  runSeconds(2.7f);
  EXPECT_TRUE(finish->victoryEffect->activeSelf());
  EXPECT_FALSE(vehicle->activeSelf());  // the whole vehicle, not just the collider's object
  runSeconds(6.5f);
  EXPECT_TRUE(ui->WinDialouge->activeSelf());
  EXPECT_EQ(store().getInt("TotalCoins"), 100);
  EXPECT_EQ(store().getInt("TotalGems"), 50);
  EXPECT_EQ(store().getInt("careerUnlocked"), 2);
  int won = 0;
  // The comparison adds 0 or 1, so this counts the events whose whole text matches.
  for (auto& ev : e.module<rl::kits::Analytics>().events) won += ev.text == "Single Player Level 0 Won";
  EXPECT_EQ(won, 1);
}

TEST_F(Triggers, TimedEndStopsTheClockExceptInRampMode) {
  const std::pair<const char*, bool> cases[] = {{"TimeTrialMode", false}, {"RampMode", true}};
  for (auto [mode, stillSet] : cases) {
    SCOPED_TRACE(mode);
    store().setInt(mode, 1);
    // Set again for each mode: the time trial has to clear it, and ramp mode has to leave it as it
    // was.
    finish->countdownStop = true;
    finish->EndGame_Time();
    EXPECT_EQ(finish->countdownStop, stillSet);
    // Cleared so that the next mode is tried alone.
    store().setInt(mode, 0);
  }
}

// ---- falls

TEST_F(Triggers, FallsHideALifeEachRespawnAtTheCheckpointAndTheFourthFails) {
  rl::GameObject* icons[3];
  auto* counter = e.create("FallCounter")->add<game::Faillevel>();
  // The chained assignment keeps a plain pointer to each icon for the loop, next to the reference
  // held by the counter.
  counter->HI1 = icons[0] = e.create("Life1");
  counter->HI2 = icons[1] = e.create("Life2");
  counter->HI3 = icons[2] = e.create("Life3");
  auto* fall = e.create("FallVolume")->add<game::LevelFailure_Script>();

  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    // Moved away again before each fall, so that reaching the checkpoint is a fresh result every
    // time.
    vehicle->setPosition({0, -30, 40});
    fall->onTriggerEnter(bodyCollider);
    EXPECT_FALSE(bodyCollider->gameObject()->activeSelf());
    e.frame();
    EXPECT_EQ(store().getInt("Health"), k);
    // Fall k hides the first k icons. After the second fall, icons 0 and 1 are off and icon 2 is
    // still on.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(icons[i]->activeSelf(), i >= k);
    EXPECT_TRUE(bodyCollider->gameObject()->activeSelf());
    EXPECT_EQ(vehicle->position(), glm::vec3(5, 2, 0));
    // The unchanged local offset shows that the parent was moved. Moving the collider's own object
    // would have pulled the body off the vehicle.
    EXPECT_EQ(bodyCollider->gameObject()->localPosition, glm::vec3(0, 0.5f, 0));  // still on the vehicle
    EXPECT_FALSE(gm->LevelFail_Panel->activeSelf());
    // Waits until the respawn is over, because a fall during it would not be counted.
    runSeconds(1.3f);
  }
  // The fourth fall opens the panel at once; the lose dialogue and the stopped time follow about a
  // second later.
  fall->onTriggerEnter(bodyCollider);
  EXPECT_TRUE(gm->LevelFail_Panel->activeSelf());
  EXPECT_FALSE(finish->gamePlaybgm->activeSelf());
  runSeconds(1.2f);
  EXPECT_TRUE(ui->LoseDialouge->activeSelf());
  EXPECT_EQ(e.time.timeScale, 0.f);
}

TEST_F(Triggers, AFallDuringARespawnIsIgnored) {
  e.create("FallCounter")->add<game::Faillevel>();
  auto* fall = e.create("FallVolume")->add<game::LevelFailure_Script>();
  fall->onTriggerEnter(bodyCollider);
  e.frame();
  fall->onTriggerEnter(bodyCollider);
  runSeconds(1.0f);
  // A little over one second after the respawn began, a fall is still ignored. After a further 0.3
  // s the next one counts and the total goes from 1 to 2.
  fall->onTriggerEnter(bodyCollider);
  EXPECT_EQ(store().getInt("Health"), 1);
  runSeconds(0.3f);
  fall->onTriggerEnter(bodyCollider);
  EXPECT_EQ(store().getInt("Health"), 2);
}

TEST_F(Triggers, FallCountCarriesOverOutsideTheCareer) {
  // Two falls in the previous time-trial level: this level's second fall is the fourth.
  store().setInt("Health", 2);
  auto* counter = e.create("FallCounter")->add<game::Faillevel>();
  counter->FailLevel();
  EXPECT_FALSE(gm->LevelFail_Panel->activeSelf());
  counter->FailLevel();
  EXPECT_TRUE(gm->LevelFail_Panel->activeSelf());
  gm->LevelFail_Panel->setActive(false);
  // The count still rises, to 5, but the panel closed by hand stays closed. Failure therefore
  // belongs to reaching exactly four, not to four or more.
  counter->FailLevel();  // past four nothing happens any more
  EXPECT_FALSE(gm->LevelFail_Panel->activeSelf());
  EXPECT_EQ(store().getInt("Health"), 5);
}

TEST_F(Triggers, OthersPassThroughFallVolumes) {
  e.create("FallCounter")->add<game::Faillevel>();
  auto* fall = e.create("FallVolume")->add<game::LevelFailure_Script>();
  fall->onTriggerEnter(tagged("Opponent"));
  // The respawn flag has to stay clear as well; if an opponent set it, a following fall of the
  // player could be ignored.
  EXPECT_FALSE(fall->Respawm);
  EXPECT_EQ(store().getInt("Health"), 0);
}

TEST_F(Triggers, FreeRideFailFreezesWithoutAResult) {
  // No field is given this object, so the script has to find it by itself in order to silence it.
  rl::GameObject* sources = e.create("All Audio Sources", vehicle);
  gm->gameplay1audio = e.create("Audio1");
  gm->gameplay2audio = e.create("Audio2");
  auto* fail = e.create("FreeFail")->add<game::FreeModeLevelFain>();
  fail->LevelFailWindow = hidden(e, "FailWindow");
  fail->onTriggerEnter(tagged("Opponent"));
  EXPECT_FALSE(fail->LevelFailWindow->activeSelf());
  fail->onTriggerEnter(bodyCollider);
  EXPECT_TRUE(fail->LevelFailWindow->activeSelf());
  EXPECT_FALSE(gm->gameplay1audio->activeSelf());
  EXPECT_FALSE(gm->gameplay2audio->activeSelf());
  EXPECT_FALSE(sources->activeSelf());
  EXPECT_EQ(e.time.timeScale, 0.f);
}

// ---- checkpoints and saved positions

TEST_F(Triggers, ACheckpointBecomesTheRespawnPoint) {
  rl::GameObject* cpObj = e.create("Checkpoint");
  cpObj->setPosition({0, 0, 100});
  auto* cp = cpObj->add<game::CheckPoint_Script>();
  cp->onTriggerEnter(bodyCollider);
  // One entry updates both references: the point used after falls and the last position used by
  // the race volume.
  EXPECT_EQ(gm->CheckPoint.get(), cpObj);
  EXPECT_EQ(gm->LastPosition.get(), cpObj);
  EXPECT_TRUE(gm->PositionSaved->activeSelf());
  runSeconds(2.1f);
  EXPECT_FALSE(gm->PositionSaved->activeSelf());
}

TEST_F(Triggers, ASavedPositionCountsOnceThenGoes) {
  auto* volObj = e.create("SaveVolume");
  auto* vol = volObj->add<game::PositionSaved>();
  vol->positionSaved = hidden(e, "Popup");
  vol->lastPosition = e.create("Saved");
  // This reference turns false once the object is destroyed, whereas the plain pointers to the
  // volume must not be used after that.
  rl::Ref<rl::GameObject> ref(volObj);
  vol->onTriggerEnter(bodyCollider);
  EXPECT_EQ(gm->LastPosition.get(), vol->lastPosition.get());
  EXPECT_TRUE(vol->positionSaved->activeSelf());
  runSeconds(2.1f);
  EXPECT_FALSE(ref);
}

TEST_F(Triggers, RaceFallVolumePutsRacersBackAtTheLastSavedPosition) {
  gm->LastPosition = e.create("Saved");
  gm->LastPosition->setPosition({1, 2, 3});
  auto* vol = e.create("RaceFall")->add<game::RacePlayerRespawn>();

  rl::Collider* opp = tagged("Opponent1");
  // An opponent is moved at once and stays active; no waiting time is involved.
  vol->onTriggerEnter(opp);
  EXPECT_EQ(opp->gameObject()->position(), glm::vec3(1, 2, 3));
  EXPECT_TRUE(opp->gameObject()->activeSelf());

  vol->onTriggerEnter(bodyCollider);
  EXPECT_EQ(vehicle->position(), glm::vec3(1, 2, 3));
  // The vehicle is held still by making its body kinematic. It is released about a second later,
  // and without that release physics would no longer move it.
  EXPECT_TRUE(vehicle->get<rl::Rigidbody>()->isKinematic);
  runSeconds(1.1f);
  EXPECT_FALSE(vehicle->get<rl::Rigidbody>()->isKinematic);
}

// ---- small volumes

TEST_F(Triggers, TheDestroyerRemovesWhateverEnters) {
  auto* killObj = e.create("Killzone");
  killObj->add<game::Respawn>();
  killObj->add<game::EnemyCounter>();
  rl::Collider* enemy = tagged("Enemy");
  rl::Ref<rl::GameObject> ref(enemy->gameObject());
  killObj->get<game::Respawn>()->onTriggerEnter(enemy);
  // Destruction takes effect with the frame, so the reference is tested after it.
  e.frame();
  EXPECT_FALSE(ref);
}

TEST_F(Triggers, JetCounterGoesInTheFlyingMode) {
  auto* counter = e.create("Counter")->add<game::EnemyCounter>();
  rl::Ref<rl::GameObject> ref(counter->gameObject());
  // Without the flag the call leaves the counter alone. The same counter goes once the flag is
  // stored, so the mode is read at the call and not kept from the start.
  counter->JetCounter();
  e.frame();
  EXPECT_TRUE(ref);
  store().setInt("FlyingMode", 1);
  counter->JetCounter();
  e.frame();
  EXPECT_FALSE(ref);
}

TEST_F(Triggers, WaterSplashesWhileInside) {
  rl::GameObject* obj = hidden(e, "SplashHost");
  // The host is inactive while its fields are filled. Activating it then hides the splash, which
  // was created visible.
  auto* water = obj->add<game::TriggerWater>();
  water->Obj = e.create("Splash");
  water->audio = e.create("SplashAudio")->add<rl::AudioSource>();
  // An empty clip is enough, as the test asks whether the source is playing and not what is heard.
  water->audio->clip = static_cast<rl::AudioClip*>(e.addAsset(std::make_unique<rl::AudioClip>()));
  obj->setActive(true);
  EXPECT_FALSE(water->Obj->activeSelf());  // hidden when created
  water->onTriggerEnter(tagged("Road"));
  EXPECT_FALSE(water->Obj->activeSelf());
  water->onTriggerEnter(tagged("Water"));
  EXPECT_TRUE(water->Obj->activeSelf());
  EXPECT_TRUE(water->audio->isPlaying());
  // Entering needs the "Water" tag but leaving does not: a road collider going out also hides the
  // splash.
  water->onTriggerExit(tagged("Road"));
  EXPECT_FALSE(water->Obj->activeSelf());
}

TEST_F(Triggers, FinishEffectsComeOnWithTheLevel) {
  rl::GameObject* obj = hidden(e, "FinishPoint");
  auto* fx = obj->add<game::FinishPointParticals>();
  // The list is filled while the host is inactive, because the effects are switched on at its
  // activation.
  fx->finishParticals = {hidden(e, "Confetti"), hidden(e, "Sparks")};
  obj->setActive(true);
  for (auto& p : fx->finishParticals) EXPECT_TRUE(p->activeSelf());
}

}  // namespace
