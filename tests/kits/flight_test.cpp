/*
 * Flies a plane in a running engine and checks where it ends up: cruise, turns, stall, throttle, a
 * following camera and a weapon launcher. The fixture puts body, controller and pilot controls on
 * one object, and the tests steer through input axes, a scrollbar or the controller's setters.
 * Results are read from the position, the rigid body and the controller after a number of frames,
 * so the checks cover the parts working together.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "kits/flight/aeroplane_controller.h"
#include "kits/flight/aeroplane_user_control.h"
#include "kits/flight/follow_camera.h"
#include "kits/weapons/weapons.h"

namespace rl::kits {
namespace {

// A plane in the air at 100 m, nose along +z, its pilot's controls on the root.
class FlightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plane = e.create("Plane");
    plane->tag = "Player";
    plane->setPosition({0, 100, 0});
    body = plane->add<Rigidbody>();
    plane->add<BoxCollider>()->size = {6, 1.5f, 5};
    controller = plane->add<AeroplaneController>();
    pilot = plane->add<AeroplaneUserControl>();
  }
  // Converts seconds to frames at 60 a second; rounding keeps a product just under a whole number
  // from losing a frame.
  void run(float seconds) { e.frames(int(std::lround(seconds * 60))); }

  Engine e;
  GameObject* plane = nullptr;
  Rigidbody* body = nullptr;
  AeroplaneController* controller = nullptr;
  AeroplaneUserControl* pilot = nullptr;
};

TEST_F(FlightTest, FullPowerWithoutInputFliesStraightAndLevel) {
  run(10);
  const glm::vec3 p = plane->position();
  EXPECT_NEAR(p.y, 100, 0.01f);
  EXPECT_NEAR(p.x, 0, 0.01f);
  // 99 is the engine power the controller has when no test changes it; the cruise speed is
  // proportional to it.
  EXPECT_NEAR(controller->airspeed(), 99 * AeroplaneController::kAirspeedPerPower, 0.01f);
  EXPECT_NEAR(p.z, 10 * controller->airspeed(), 2.f);
  EXPECT_FALSE(body->useGravity);
}

TEST_F(FlightTest, InputsTurnThePlaneTheEffectsScaleThemAndTheWingsLevelOut) {
  struct Case {
    const char* axis;
    float value, rollEffect;
    bool climbs, turnsRight, turnsLeft;
  };
  for (const Case& c :
       {Case{"Vertical", -1, 1, true, false, false}, Case{"Horizontal", 1, 1, false, true, false},
        Case{"Horizontal", -1, 2, false, false, true}}) {
    SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.value));
    // A new engine per case keeps bank, speed and held axes from one case out of the next.
    Engine fresh;
    auto* p = fresh.create("Plane");
    p->setPosition({0, 100, 0});
    p->add<Rigidbody>();
    auto* ctl = p->add<AeroplaneController>();
    ctl->rollEffect = c.rollEffect;
    p->add<AeroplaneUserControl>();
    fresh.module<Input>().setAxis(c.axis, c.value);
    fresh.frames(12);  // a fifth of a second: the roll rate shows in the bank
    if (c.rollEffect == 2) {
      // Twice the roll rate of 90 degrees a second for 0.2 s gives 36 degrees, so the right
      // vector's y should be about 0.59; abs() makes the check independent of the side.
      EXPECT_NEAR(std::abs(p->right().y), std::sin(glm::radians(2 * 90.f * 0.2f)), 0.1f);
    }
    fresh.module<Input>().setAxis(c.axis, 0);
    fresh.frames(60);
    EXPECT_EQ(p->position().y > 101, c.climbs);
    EXPECT_EQ(p->position().x > 1, c.turnsRight);
    EXPECT_EQ(p->position().x < -1, c.turnsLeft);
    // Let go, the wings come back level.
    fresh.frames(300);
    EXPECT_NEAR(p->right().y, 0, 0.01f);
  }
}

TEST_F(FlightTest, EnginePowerSetsTheCruiseAndLosingPowerStallsThePlane) {
  controller->setMaxEnginePower(181);
  run(5);
  EXPECT_NEAR(controller->airspeed(), 181 * AeroplaneController::kAirspeedPerPower, 0.01f);
  // A negative power is clamped to 0, and without thrust the plane slows below its stall speed and
  // sinks.
  controller->setMaxEnginePower(-5);
  EXPECT_EQ(controller->maxEnginePower(), 0);
  run(8);
  EXPECT_LT(controller->airspeed(), controller->stallSpeed);
  EXPECT_LT(plane->position().y, 95);  // sinking without lift
}

TEST_F(FlightTest, ThrottleBarAndDisablingHandTheBodyBack) {
  auto* bar = e.create("Throttle")->add<Scrollbar>();
  bar->value = 0.5f;
  pilot->throttle = bar;
  run(6);
  // Half the throttle bar of the default 99 gives 49.5.
  EXPECT_NEAR(controller->enginePower(), 49.5f, 0.01f);
  // With controller and pilot off, gravity acts on the body again; in controlled flight it was
  // switched off.
  controller->setEnabled(false);
  pilot->setEnabled(false);
  EXPECT_TRUE(body->useGravity);
  const float y = plane->position().y;
  run(1);
  EXPECT_LT(plane->position().y, y - 3);  // falls
}

TEST_F(FlightTest, FollowCameraEasesTowardItsTargetInGameTime) {
  auto* rig = e.create("Rig")->add<FollowCamera>();
  rig->moveSpeed = 75;
  rig->turnSpeed = 9;
  rig->setTarget(plane);
  run(1);
  EXPECT_LT(glm::distance(rig->gameObject()->position(), plane->position()), 1.f);
  e.time.timeScale = 0;
  // Frames still pass at a time scale of 0, so a rig that eased in real time would go on closing
  // its remaining gap.
  const glm::vec3 held = rig->gameObject()->position();
  run(1);
  EXPECT_EQ(rig->gameObject()->position(), held);
}

TEST_F(FlightTest, LaunchSendsAProjectileAlongTheGunWithThePlanesSpeed) {
  auto tpl = std::make_unique<GameObject>("Shot");
  tpl->add<Rigidbody>()->useGravity = false;
  GameObject* shotTpl = e.addTemplate(std::move(tpl));
  auto* gun = e.create("Gun", plane)->add<WeaponLauncher>();
  gun->projectile = Ref<GameObject>(shotTpl);
  gun->projectileLifetime = 0.5f;
  // The plane flies for a second first, so the shot has an airspeed to inherit.
  run(1);
  gun->launch();
  EXPECT_EQ(gun->launchCount, 1);
  GameObject* shot = e.find("Shot(Clone)");
  ASSERT_NE(shot, nullptr);
  // 120 is the launcher's own speed, left at its default; the plane's airspeed comes on top of it.
  EXPECT_NEAR(shot->get<Rigidbody>()->velocity.z, 120 + controller->airspeed(), 0.5f);
  run(1);
  EXPECT_EQ(e.find("Shot(Clone)"), nullptr);  // gone after its lifetime

  auto* bare = e.create("Bare", plane)->add<WeaponLauncher>();
  bare->launch();  // no projectile template: counted only
  EXPECT_EQ(bare->launchCount, 1);
}

}  // namespace
}  // namespace rl::kits
