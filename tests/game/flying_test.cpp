/*
 * Flies the "GamePlayFly" scene from the source content without a player and checks what the
 * flying mode does with levels, planes, rings, weather, dialogs and crashes. A Fly owns an engine:
 * open() stores the level and plane, loads the scene and runs the intro frame, and fly() then
 * starts the level, so open() has to come first. Table tests build a new Fly per row so that
 * stored values do not carry over. The Pull tests skip the scene and place a plane, a camera and a
 * switched-off manager by hand, with one physics step per frame, to measure single turns.
 * FlyingModeManager::inst is static and shared, so each setup points it at its own manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/content.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/flying/button_script.h"
#include "game/flying/checkpoint_handler.h"
#include "game/flying/flying_mode_manager.h"
#include "game/flying/levels_handling.h"
#include "game/flying/plane_wrapper_script.h"
#include "game/flying/player_tag_detector.h"
#include "game/flying/stunts_handler.h"
#include "game/flying/turn_toward.h"
#include "game/riding/boost_work.h"
#include "kits/flight/aeroplane_controller.h"
#include "kits/flight/aeroplane_user_control.h"

namespace {

using game::FlyingModeManager;

// The library is opened once, on first use, and then installed into the engine of each Fly, so the
// many rows of the tables do not open the content again.
const rl::content::ContentLibrary& library() {
  static const auto lib = rl::content::ContentLibrary::open(RIDGELINE_SOURCE_CONTENT_DIR);
  return *lib;
}

// The angle between two rotations is twice the arc cosine of their dot product: for 90 degrees the
// dot is about 0.707, whose arc cosine is 45. The absolute value is needed because q and -q are
// the same rotation, and the clamp because rounding can push the dot just above 1, where acos
// gives NaN.
float degreesBetween(glm::quat a, glm::quat b) {
  return glm::degrees(2.f * std::acos(std::clamp(std::abs(glm::dot(a, b)), 0.f, 1.f)));
}

// The default "GamePlayFly" scene, on the stored level and plane given.
struct Fly {
  // Both choices go into the store before the scene loads, because the manager reads them from
  // there. The function returns void because the ASSERT macros need that.
  void open(int level, int plane = 0) {
    library().install(e);
    e.store().setInt("SelectedFlyingLevel", level);
    e.store().setInt("FlyingModeCar", plane);
    std::string err;
    ASSERT_TRUE(e.loadSceneNow("GamePlayFly", &err)) << err;
    e.frame();  // the manager's first frame: the intro
    m = FlyingModeManager::inst.get();
    ASSERT_NE(m, nullptr);
  }
  // Leaves the intro and starts the level; the frame afterwards lets the newly started objects run
  // once before a test looks at them.
  void fly() {
    m->starLevel();
    e.frame();
  }
  // Counts 60 frames to the second, so it holds only while the engine keeps that frame length.
  // Rounding absorbs float error in values such as 0.7.
  void run(float seconds) { e.frames(int(std::lround(seconds * 60))); }
  std::string sky() {
    rl::Material* s = e.module<rl::RenderSettings>().skybox.get();
    return s ? s->name() : "";
  }
  rl::GameObject* find(const char* path) { return e.find(path); }  // active ones only
  // Active or not, by path from a root of the scene.
  rl::GameObject* at(std::string path) {
    // Splits at the first slash: "Dialogs/LoseDial" looks for the root "Dialogs" and then its
    // child "LoseDial". Without a slash the whole path is the root's name.
    const size_t slash = path.find('/');
    const std::string root = path.substr(0, slash);
    for (auto& r : e.roots(rl::Realm::Scene))
      if (r->name() == root)
        return slash == std::string::npos ? r.get() : r->findChild(path.substr(slash + 1));
    return nullptr;
  }
  bool logged(const char* text) { return e.platform.log.contains(text); }

  rl::Engine e;
  FlyingModeManager* m = nullptr;
};

// Makes the members of Fly directly usable inside a TEST_F. Tests that need several runs use TEST
// and create Fly objects themselves.
class FlyScene : public ::testing::Test, public Fly {};

// The sky is picked from the stored number before that number is corrected. Level 15 becomes 15 -
// 14 = 1, yet the sky stays "SkyFlyNoon" instead of the "SkyFlySunset" that level 1 has. Stored
// levels count from 0 and the label from 1, hence the + 1 in the text.
TEST(FlyTable, SkyFollowsTheStoredLevelBeforeALevelPastTheLastIsBroughtBack) {
  struct Case {
    int stored;
    const char* sky;
    int playedAs;
  };
  const Case cases[] = {
      {0, "SkyFlyDawn", 0},
      {1, "SkyFlySunset", 1},
      {2, "SkyFlyStorm", 2},
      {3, "SkyFlyStorm", 3},
      {4, "SkyFlyDawn", 4},
      {5, "SkyFlyStorm", 5},
      {6, "SkyFlySunset", 6},
      {7, "SkyFlyDawn", 7},
      {8, "SkyFlySunset", 8},
      {9, "SkyFlyStorm", 9},
      {10, "SkyFlyNoon", 10},
      {11, "SkyFlySunset", 11},
      {12, "SkyFlyStorm", 12},
      {13, "SkyFlyNoon", 13},
      {14, "SkyFlyNoon", 14},
      // Past the last level: the sky is the scene's own, then the level is brought back by 14.
      {15, "SkyFlyNoon", 1},
      {16, "SkyFlyNoon", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored level " + std::to_string(c.stored));
    Fly t;
    t.open(c.stored);
    EXPECT_EQ(t.sky(), c.sky);
    EXPECT_EQ(t.e.store().getInt("SelectedFlyingLevel"), c.playedAs);
    EXPECT_EQ(t.at("IntroCanvas/Panel/LevelNo")->get<rl::Text>()->text,
              "Level: " + std::to_string(c.playedAs + 1));
  }
}

// The subtraction of 14 happens once, so 40 gives 26, which is still outside the 15 levels and
// falls back to index 0, shown as level 1. Plane 7 of 3 falls back in the same way.
TEST_F(FlyScene, ALevelOrPlaneTheSceneDoesNotHaveIsReportedAndTheFirstIsFlown) {
  open(40, 7);  // 40 is brought back to 26, still past the last level
  EXPECT_TRUE(logged("\"SelectedFlyingLevel\" 26 names no level of the 15 in Levels; level 1 is played"));
  EXPECT_TRUE(logged("\"FlyingModeCar\" 7 names no plane of the 3 in Cars; the first plane flies"));
  EXPECT_EQ(e.store().getInt("SelectedFlyingLevel"), 0);
  fly();
  ASSERT_NE(m->Car.get(), nullptr);
  EXPECT_EQ(m->Car->name(), "Larkspur(Clone)");
  EXPECT_TRUE(at("Levels/FlyLevel1")->activeInHierarchy());
}

// Two flights in separate engines get the same inputs at the same frames, about 11.7 s in all.
// Position, rotation and timer text are compared exactly, so a dependence on real time or on state
// left by the first flight would show up as a difference.
TEST(FlyTable, AFlightWithTheSameInputsEndsTheSameTwice) {
  auto flyOnce = [](glm::vec3* pos, glm::quat* rot, std::string* timer) {
    Fly t;
    t.open(6, 1);
    t.fly();
    auto& in = t.e.module<rl::Input>();
    t.run(2);
    in.setAxis("Horizontal", 0.6f);
    t.run(0.7f);
    in.setAxis("Horizontal", 0);
    t.m->boost();
    t.m->boost();
    in.setAxis("Vertical", -0.3f);
    t.run(3);
    in.setAxis("Vertical", 0);
    t.m->Shooting();
    t.run(6);
    *pos = t.m->Car->position();
    *rot = t.m->Car->rotation();
    *timer = t.m->Timer->text;
  };
  glm::vec3 p1, p2;
  glm::quat r1, r2;
  std::string t1, t2;
  flyOnce(&p1, &r1, &t1);
  flyOnce(&p2, &r2, &t2);
  EXPECT_EQ(p1, p2);
  EXPECT_EQ(r1, r2);
  EXPECT_EQ(t1, t2);
  // Without this check two planes that never moved would also count as equal.
  EXPECT_GT(glm::length(p1 - glm::vec3(0, 80, 0)), 100);  // it did fly somewhere
}

TEST_F(FlyScene, ALevelWithoutRingsSaysSoAndIsLostOnTime) {
  open(0);
  auto* course = at("Levels/FlyLevel1")->get<game::LevelsHandling>();
  // The rings are cleared and the clock shortened before fly(), so that the level starts with
  // these values. With 2 s on the clock, 3.2 s of flight is enough for the lose dialog to appear
  // and stop the time.
  course->checkpoints.clear();
  course->CountDown = 2;
  fly();
  EXPECT_TRUE(logged("LevelsHandling 'FlyLevel1': checkpoints lists no rings"));
  run(3.2f);
  EXPECT_TRUE(at("Dialogs/LoseDial")->activeSelf());
  EXPECT_EQ(e.time.timeScale, 0);
}

// Levels 3 and 9 have the engine fire, 1 and 5 the thunder, and 0 neither. The runs add up to 4.9,
// 5.1, 7.1, 15.0 and 17.2 s, so they bracket the start of the trouble animation at 5 s and the
// hiding of the thunder. Changing one run shifts all the checks after it.
TEST(FlyTable, TroubleAndWeatherEventsRunOnTheirScheduleInGameTime) {
  struct Case {
    int level;
    bool fire, thunder;
  };
  for (const Case& c : {Case{3, true, false}, Case{9, true, false}, Case{1, false, true},
                        Case{5, false, true}, Case{0, false, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Fly t;
    t.open(c.level);
    t.fly();
    // No ring to pass: the level runs on for as long as the test looks.
    t.at("Levels/FlyLevel" + std::to_string(c.level + 1) + "/Rings")->setActive(false);
    auto* plane = t.m->planeWrapper();
    ASSERT_NE(plane, nullptr);
    auto& audio = t.e.module<rl::AudioSystem>();
    EXPECT_EQ(plane->FireParticles->activeSelf(), c.fire);
    t.run(4.9f);
    EXPECT_FALSE(plane->Anim->enabled());
    t.run(0.2f);
    EXPECT_EQ(plane->Anim->enabled(), c.fire);
    t.run(2.0f);  // 7.1 s: the first engine failure
    EXPECT_EQ(audio.wasPlayed("EngineSputter"), c.fire);
    t.run(7.9f);  // 15 s: the first thunder
    EXPECT_EQ(t.find("Thunder") != nullptr, c.thunder);
    t.run(2.2f);  // hidden 2.1 s later
    EXPECT_EQ(t.find("Thunder"), nullptr);
    // Paused, nothing more happens.
    t.m->Pause();
    // The engine's list of played sounds grows with each sound, so an unchanged size after 30 s of
    // paused frames shows that no sound event came through.
    const size_t sounds = audio.played.size();
    t.run(30);
    EXPECT_EQ(audio.played.size(), sounds);
  }
}

// The clock is set to 1 s just before the last ring, and the run of 3.1 s is long enough for it to
// expire. CountDown still being 1 proves that the ring stopped it, so the lose dialog cannot
// follow the win.
TEST_F(FlyScene, TheLastRingStopsTheClockSoTheWinStands) {
  open(0);
  fly();
  auto* course = at("Levels/FlyLevel1")->get<game::LevelsHandling>();
  course->nextCheckpoint(1);
  course->nextCheckpoint(2);
  course->CountDown = 1;
  course->nextCheckpoint(3);  // the last ring
  run(3.1f);
  EXPECT_TRUE(at("Dialogs/WinDial")->activeSelf());
  EXPECT_FALSE(at("Dialogs/LoseDial")->activeSelf());
  EXPECT_EQ(course->CountDown, 1);
  EXPECT_EQ(e.store().getInt("UnlockedFlyingLevels"), 1);
}

// A win raises the unlocked count only when the level played is the newest one: 2 of 2 gives 3,
// while 1 of 4 stays 4. After the last level, index 14, the dialog offers Home in place of Next.
// NextLevel() then moves the selected level on by one but leaves the unlocked count alone.
TEST(FlyTable, WinningUnlocksOnlyTheNewestLevelAndNextDoesNotUnlockAgain) {
  struct Case {
    int selected, unlocked, unlockedAfterWin, unlockedAfterNext;
  };
  for (const Case& c : {Case{2, 2, 3, 3}, Case{1, 4, 4, 4}, Case{14, 14, 15, 15}}) {
    SCOPED_TRACE("level " + std::to_string(c.selected) + " with " + std::to_string(c.unlocked) + " unlocked");
    Fly t;
    t.e.store().setInt("UnlockedFlyingLevels", c.unlocked);
    t.open(c.selected);
    t.fly();
    t.m->EndLevel(true);
    t.run(3.1f);
    EXPECT_EQ(t.e.store().getInt("UnlockedFlyingLevels"), c.unlockedAfterWin);
    t.e.frame();  // the dialog's own components start
    EXPECT_EQ(t.find("Dialogs/WinDial/Next") != nullptr, c.selected != 14);
    EXPECT_EQ(t.find("Dialogs/WinDial/Home") != nullptr, c.selected == 14);
    t.m->NextLevel();
    EXPECT_EQ(t.e.store().getInt("UnlockedFlyingLevels"), c.unlockedAfterNext);
    EXPECT_EQ(t.e.store().getInt("SelectedFlyingLevel"), c.selected + 1);
    EXPECT_EQ(t.e.store().getInt("ShowLevelFlyMode"), 1);
  }
}

TEST_F(FlyScene, ParkingHandsThePlaneToThePhysicsAndRaisesItsDragForTwoSeconds) {
  open(0);
  fly();
  auto* detector = m->Car->get<game::PlayerTagDetector>();
  auto* rb = m->Car->get<rl::Rigidbody>();
  detector->stillAtSpot = true;
  // One frame is enough to consume stillAtSpot and switch off both flight components.
  e.frame();
  EXPECT_FALSE(detector->stillAtSpot);
  EXPECT_FALSE(m->Car->get<rl::kits::AeroplaneController>()->enabled());
  EXPECT_FALSE(m->Car->get<rl::kits::AeroplaneUserControl>()->enabled());
  // The run goes on for a second after the rise should have ended: 120 steps of 0.0001 give 0.012,
  // where 180 would give 0.018. The tolerance allows for one step more or less.
  run(3);
  // One rise per frame of the 2 s (120 frames at 60 a second), the first in the parking frame.
  EXPECT_NEAR(rb->drag, 120 * 0.0001f, 0.00015f);
}

// On a living plane Blast() changes nothing, so its first child stays visible. On a dead one it
// hides all the children, makes the body kinematic and puts the wreck and the blast in the scene;
// the blast is gone again within 1.1 s.
TEST_F(FlyScene, BlastWrecksOnlyADeadPlaneAndAlwaysClearsTheFlag) {
  open(0);
  fly();
  auto* detector = m->Car->get<game::PlayerTagDetector>();
  detector->Blast();
  EXPECT_TRUE(m->Car->child(0)->activeSelf());
  detector->dead = true;
  detector->Blast();
  EXPECT_FALSE(detector->dead);
  EXPECT_TRUE(m->Car->get<rl::Rigidbody>()->isKinematic);
  for (auto& c : m->Car->children()) EXPECT_FALSE(c->activeSelf()) << c->name();
  EXPECT_NE(find("PlaneWreck(Clone)"), nullptr);
  EXPECT_NE(find("PlaneBlast(Clone)"), nullptr);
  run(1.1f);
  EXPECT_EQ(find("PlaneBlast(Clone)"), nullptr);
}

// The animation and its alarm start together and are both over after 4.2 s. Disabling the wrapper
// halfway must stop both at once and also cancel the pending AnimOff, which would otherwise still
// be waiting.
TEST_F(FlyScene, TroubleAnimationLastsItsTimeUnlessThePlaneGoes) {
  open(0);
  fly();
  auto* w = m->planeWrapper();
  w->AnimOn();
  EXPECT_TRUE(w->Anim->enabled());
  EXPECT_TRUE(w->alarm->isPlaying());
  EXPECT_EQ(w->alarm->volume, 0.5f);
  run(4.2f);
  EXPECT_FALSE(w->Anim->enabled());
  EXPECT_FALSE(w->alarm->isPlaying());

  w->AnimOn();
  w->setEnabled(false);
  EXPECT_FALSE(w->Anim->enabled());
  EXPECT_FALSE(w->alarm->isPlaying());
  EXPECT_FALSE(w->isInvoking("AnimOff"));
}

// Raising the gear changes isWheel and the button mark immediately, but the wheels disappear only
// between 1.4 s and 1.6 s, leaving time for the animation. Lowering brings the wheels back in the
// same call, without a frame.
TEST_F(FlyScene, LandingGearGoesUpAfterItsAnimationAndComesDownAtOnce) {
  open(0);
  fly();
  auto* w = m->planeWrapper();
  rl::GameObject* gear = m->Car->findChild("Gear");
  auto* anim = gear->get<rl::Animator>();
  w->BtnPlaneWheelController();
  EXPECT_FALSE(w->isWheel);
  EXPECT_TRUE(anim->triggerSet("isWheelOff"));
  EXPECT_FALSE(w->btnLanding->child(0)->activeSelf());
  run(1.4f);
  EXPECT_TRUE(gear->findChild("WheelLeft")->activeSelf());
  run(0.2f);
  for (auto& wheel : w->wheelColider) EXPECT_FALSE(wheel->activeSelf());
  w->BtnPlaneWheelController();
  EXPECT_TRUE(w->isWheel);
  EXPECT_TRUE(anim->triggerSet("isWheelOn"));
  for (auto& wheel : w->wheelColider) EXPECT_TRUE(wheel->activeSelf());
  EXPECT_TRUE(w->btnLanding->child(0)->activeSelf());

  // No object tagged "PlaneWheel": the button does nothing.
  gear->setActive(false);
  w->BtnPlaneWheelController();
  EXPECT_TRUE(w->isWheel);
  EXPECT_TRUE(w->btnLanding->child(0)->activeSelf());
}

// ---- the pull back toward the course, on small scenes of their own

class Pull : public ::testing::Test {
 protected:
  // Gravity is off so that the plane does not fall between the steps. The manager is switched off
  // before its component is added, and inst is set by hand because the code under test finds the
  // plane through it.
  Pull() {
    e.time.frameDuration = 0.02f;  // one physics step a frame
    plane = e.create("Plane");
    plane->tag = "Player";
    plane->add<rl::Rigidbody>()->useGravity = false;
    plane->add<rl::BoxCollider>()->size = {2, 2, 2};
    camera = e.create("Lens");
    camera->tag = "MainCamera";
    camera->add<rl::Camera>();
    auto* managerObj = e.create("Manager");
    managerObj->setActive(false);
    manager = managerObj->add<FlyingModeManager>();
    manager->Car = plane;
    FlyingModeManager::inst = manager;  // its object stays off: only the plane is wanted of it
  }
  // One physics step at the given time since the game began, after the step the plane enters
  // the volumes it is in (the pull acts while it stays).
  void stepAt(double gameTime) {
    e.frame();
    e.time.gameTime = gameTime;
    e.frame();
  }
  rl::Engine e;
  rl::GameObject* plane = nullptr;
  rl::GameObject* camera = nullptr;
  FlyingModeManager* manager = nullptr;
};

// The turn per step is a tenth of the game time in degrees: about 1 degree at 10 s and 10 degrees
// at 100 s. The camera ends a hundredth of the game time away from the plane, about 0.1 and 1
// degree. The plane is set back to face +z in each round, so the ring is 90 degrees off both
// times.
TEST_F(Pull, OuterBoundTurnsThePlaneAndCameraTowardTheNextRingFasterAsTheGameRunsLonger) {
  auto* level = e.create("Level");
  auto* course = level->add<game::LevelsHandling>();
  rl::GameObject* ring = e.create("Ring", level);
  ring->setPosition({100, 0, 0});  // due right of a plane facing +z
  course->checkpoints = {ring};
  rl::GameObject* bound = e.create("Bound", level);
  bound->add<rl::BoxCollider>()->isTrigger = true;
  bound->get<rl::BoxCollider>()->size = {50, 50, 50};
  bound->add<game::CheckpointHandler>()->isOuterBound = true;
  const glm::quat toRing = game::lookRotation({1, 0, 0}, {});
  e.frame();  // the plane enters the bound
  for (double t : {10.0, 100.0}) {
    SCOPED_TRACE("at " + std::to_string(t) + " s");
    plane->setRotation(glm::quat(1, 0, 0, 0));
    const float before = degreesBetween(plane->rotation(), toRing);
    e.time.gameTime = t;
    e.frame();
    // At most one turn per step: the frame has one physics step.
    EXPECT_NEAR(before - degreesBetween(plane->rotation(), toRing), float(e.time.gameTime) * 0.1f, 0.05f);
    EXPECT_NEAR(degreesBetween(camera->rotation(), plane->rotation()), float(e.time.gameTime) * 0.01f, 0.05f);
  }
  // Past all the rings there is nothing to turn toward.
  course->currentCHK = 1;
  // currentCHK 1 lies past the single ring at index 0. At 50 s a pull would turn the plane by
  // about 5 degrees, so an exactly unchanged rotation shows that there was none.
  plane->setRotation(glm::quat(1, 0, 0, 0));
  stepAt(50);
  EXPECT_EQ(plane->rotation(), glm::quat(1, 0, 0, 0));
}

// The plane faces +z and must turn to -z, so it starts 180 degrees off and one step at 20 s takes
// away about 2. Its height of 50 plays no part in the target direction. The zone has just a
// collider, so the reaction comes from the detector on the plane.
TEST_F(Pull, IgnoreVolumeTurnsThePlaneAlongTheLineFromTheOrigin) {
  auto* detector = plane->add<game::PlayerTagDetector>();
  (void)detector;
  plane->setPosition({0, 50, -200});  // the line from the origin points along -z
  rl::GameObject* zone = e.create("Zone");
  zone->tag = "Ignore";
  zone->setPosition({0, 50, -200});
  zone->add<rl::BoxCollider>()->isTrigger = true;
  const glm::quat away = game::lookRotation({0, 0, -1}, {});
  stepAt(20);
  EXPECT_NEAR(180.f - degreesBetween(plane->rotation(), away), float(e.time.gameTime) * 0.1f, 0.05f);
  EXPECT_NEAR(degreesBetween(camera->rotation(), plane->rotation()), float(e.time.gameTime) * 0.01f, 0.05f);
}

// The collision is built by hand and passed straight to onCollisionEnter, so no physics is
// involved. Water gives the splash, an untagged object the explosion, and the two other tags
// nothing.
TEST_F(Pull, CollisionsExplodeBySurfaceAndAreSilentWithoutTemplates) {
  auto* detector = plane->add<game::PlayerTagDetector>();
  auto tpl = [&](const char* name) {
    return rl::Ref<rl::GameObject>(e.addTemplate(std::make_unique<rl::GameObject>(name)));
  };
  struct Case {
    const char* tag;
    const char* made;  // the clone created, or nullptr
  };
  for (const Case& c : {Case{"Water", "Splash(Clone)"}, Case{"Untagged", "Boom(Clone)"},
                        Case{"AirPort", nullptr}, Case{"NitroTrigger", nullptr}}) {
    SCOPED_TRACE(c.tag);
    detector->explosion = tpl("Boom");
    detector->waterExplosion = tpl("Splash");
    rl::GameObject* other = e.create("Other");
    other->tag = c.tag;
    rl::Collision hit;
    hit.gameObject = other;
    detector->onCollisionEnter(hit);
    EXPECT_EQ(e.find("Splash(Clone)") != nullptr, c.made && std::string(c.made) == "Splash(Clone)");
    EXPECT_EQ(e.find("Boom(Clone)") != nullptr, c.made && std::string(c.made) == "Boom(Clone)");
    // Clones are removed before the next row, where find() would otherwise still see them.
    if (auto* s = e.find("Splash(Clone)")) e.destroy(s);
    if (auto* b = e.find("Boom(Clone)")) e.destroy(b);
    e.destroy(other);
    e.frame();
  }
  detector->explosion = {};
  detector->waterExplosion = {};
  rl::Collision hit;
  hit.gameObject = e.create("Rock");
  detector->onCollisionEnter(hit);  // no template: nothing happens, nothing breaks
  EXPECT_EQ(e.find("Boom(Clone)"), nullptr);
}

TEST_F(Pull, BoostGateBoostsThePlaneOnlyAndSaysSoWhenTheSceneHasNoBoost) {
  // The instance is static and may point at a BoostWork from an earlier test, so it is cleared to
  // get the case without one.
  game::BoostWork::instance = {};
  rl::GameObject* gate = e.create("Gate");
  gate->add<rl::BoxCollider>()->isTrigger = true;
  auto* handler = gate->add<game::StuntsHandler>();
  EXPECT_EQ(game::StuntsHandler::instance.get(), handler);
  rl::GameObject* bird = e.create("Bird");
  bird->setPosition({0, 0, 50});
  bird->add<rl::BoxCollider>();
  handler->onTriggerEnter(bird->get<rl::BoxCollider>());
  EXPECT_FALSE(e.platform.log.contains("StuntsHandler"));
  e.frames(2);  // the plane, inside the gate, enters it
  EXPECT_TRUE(e.platform.log.contains("StuntsHandler 'Gate': the scene has no BoostWork"));

  auto* flight = plane->add<rl::kits::AeroplaneController>();
  plane->add<game::BoostWork>();
  // The mode is stored before the frame in which BoostWork starts. Entering the gate after that
  // raises the engine power to 1099.
  e.store().setInt("FlyingMode", 1);
  e.frame();  // BoostWork starts: the power to come back to is saved
  handler->onTriggerEnter(plane->get<rl::BoxCollider>());
  EXPECT_EQ(flight->maxEnginePower(), 99 + 1000);
}

// The list of missing fields is already in the log before the first frame. The operations are then
// called by name through the registry, and each must cope with the empty fields. The 200 frames,
// about 3.3 s, outlast the delay of the win.
TEST(FlyEmpty, AManagerWithNothingSetSaysWhatIsMissingOnceAndBreaksNothing) {
  rl::Engine e;
  auto* m = e.create("Manager")->add<FlyingModeManager>();
  const auto& log = e.platform.log;
  EXPECT_TRUE(log.contains(
      "FlyingModeManager 'Manager': not set in the scene: Cars, cutsceneCars, cutsceneCarHolder, "
      "Levels, skys, panel, panelTxt, levelNo, Timer"));
  EXPECT_FALSE(log.contains(", Car,"));
  e.frame();
  for (const char* op : {"starLevel", "boost", "Shooting", "Pause", "Resume", "thunder", "EngineDown", "burn",
                         "Restart", "Menu1"})
    rl::registry::of(*m).op(op)->call(*m, {});
  m->EndLevel(true);
  e.frames(200);
  EXPECT_EQ(m->boo, 1);
  EXPECT_EQ(e.store().getInt("UnlockedFlyingLevels"), 1);  // the win still counts
}

// The two rotations are 90 degrees apart. A limit of 30 turns exactly that far; a limit of 120 is
// more than needed and must return the target itself without overshooting; a limit of 0 must leave
// the start unchanged.
TEST(TurnToward, TurnsByAtMostTheLimitAndArrivesWhenCloser) {
  const glm::quat from(1, 0, 0, 0);
  const glm::quat to = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
  EXPECT_NEAR(degreesBetween(from, game::rotateTowards(from, to, 30)), 30, 0.01f);
  EXPECT_EQ(game::rotateTowards(from, to, 120), to);
  EXPECT_EQ(game::rotateTowards(from, to, 0), from);
}

}  // namespace
