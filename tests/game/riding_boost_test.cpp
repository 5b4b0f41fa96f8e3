/*
 * Exercises BoostWork's timed spins on a ground vehicle and on a plane by calling its start
 * methods and stepping the engine frame by frame. A ground spin disables the vehicle controller
 * and a plane spin raises engine power; both set an animator trigger and switch a camera look on.
 * The end of the spin, two seconds of game time later, puts these back, so the tests read state on
 * both sides of that moment. Components must have had a frame to start before a spin begins.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "game/gameplay/game_manager.h"
#include "game/riding/boost_work.h"
#include "kits/flight/aeroplane_controller.h"
#include "kits/flight/follow_camera.h"
#include "kits/imagefx/imagefx.h"
#include "kits/vehicle/vehicle_controller.h"

namespace {

using game::BoostWork;

// A gameplay camera with its look (animator, bloom, blur), a vehicle with a spinning animator and
// its BoostWork, and a plane with one of its own.
class Boosts : public ::testing::Test {
 protected:
  Boosts() {
    e.time.frameDuration = 0.05f;
    rl::GameObject* gmObj = e.create("GameManager");
    gm = gmObj->add<game::GameManager>();
    rl::GameObject* cam = e.create("Vhc_Camera");
    gm->Vhc_Camera = cam->add<rl::Camera>();
    camAnim = cam->add<rl::Animator>();
    bloom = cam->add<rl::kits::Bloom>();
    blur = cam->add<rl::kits::MotionBlur>();
    // Both effects start disabled, so finding them enabled during a spin shows that the spin did
    // it.
    bloom->setEnabled(false);
    blur->setEnabled(false);

    rl::GameObject* bike = e.create("Bike");
    car = bike->add<rl::kits::VehicleController>();
    spin = bike->add<rl::Animator>();
    work = bike->add<BoostWork>();
    work->carController = car;
    work->anim = spin;
    // Runs after the fields of work are assigned, so the components start with their references in
    // place.
    e.frame();
  }

  // Rounds to whole frames: a float division such as 1.9 / 0.05 may land just under 38, and a
  // plain cast would then lose a frame.
  void runSeconds(float s) { e.frames(int(std::lround(s / e.time.frameDuration))); }

  rl::Engine e;
  game::GameManager* gm = nullptr;
  rl::Animator* camAnim = nullptr;
  rl::kits::Bloom* bloom = nullptr;
  rl::kits::MotionBlur* blur = nullptr;
  rl::kits::VehicleController* car = nullptr;
  rl::Animator* spin = nullptr;
  BoostWork* work = nullptr;
};

TEST(SpinTypes, TriggerPerType) {
  struct Case {
    int type;
    const char* ground;
    const char* plane;
  };
  const Case cases[] = {{0, "360Z", "360Z"},
                        {1, "360X", "360X"},
                        {2, "Jerk", nullptr},
                        {3, nullptr, nullptr},
                        {-1, nullptr, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const char* g = BoostWork::GroundSpinTrigger(c.type);
    const char* p = BoostWork::PlaneSpinTrigger(c.type);
    // Null means no trigger, and building a std::string from null is undefined, so both sides turn
    // it into empty text first.
    EXPECT_EQ(g ? std::string(g) : "", c.ground ? std::string(c.ground) : "");
    EXPECT_EQ(p ? std::string(p) : "", c.plane ? std::string(c.plane) : "");
  }
}

TEST_F(Boosts, GroundSpinTakesControlForTwoGameSecondsAndEndsInTheNormalLook) {
  camAnim->setBool("On", true);  // whatever it was before, the end of the spin leaves it off
  work->StartBoostBike(2);
  EXPECT_FALSE(car->enabled());
  EXPECT_TRUE(bloom->enabled());
  EXPECT_TRUE(blur->enabled());
  EXPECT_TRUE(spin->triggerSet("Jerk"));
  // 38 frames reach 1.9 s, and the 4 further down reach 2.1 s, just past the end.
  runSeconds(1.9f);
  EXPECT_FALSE(car->enabled());
  runSeconds(0.2f);
  EXPECT_TRUE(car->enabled());
  EXPECT_FALSE(camAnim->getBool("On"));
  EXPECT_FALSE(bloom->enabled());
  EXPECT_FALSE(blur->enabled());
  EXPECT_FALSE(spin->triggerSet("Jerk"));
}

TEST_F(Boosts, GroundSpinWaitsInGameTime) {
  work->StartBoostBike(0);
  e.time.timeScale = 0;
  // 100 frames at time scale 0 add no game time, so the spin comes no nearer to its end.
  runSeconds(5);
  EXPECT_FALSE(car->enabled());
  e.time.timeScale = 1;
  runSeconds(2.1f);
  EXPECT_TRUE(car->enabled());
}

TEST_F(Boosts, SecondSpinDoesNotWaitForTheFirst) {
  work->StartBoostBike(0);
  runSeconds(1);
  work->StartBoostBike(1);
  // Now 2.1 s after the first start but 1.1 s after the second, so only the first spin can have
  // ended.
  runSeconds(1.1f);
  EXPECT_TRUE(car->enabled()) << "the first spin's end gives control back 2 s after the first start";
  // Disabled by hand, so that the second spin's end, 2 s after its own start, has something
  // visible to change.
  car->setEnabled(false);
  runSeconds(1);
  EXPECT_TRUE(car->enabled()) << "and the second one's end repeats it";
}

TEST_F(Boosts, PlaneSpinRaisesPowerAndRestoresTheSavedValue) {
  e.store().setInt("FlyingMode", 1);
  rl::GameObject* planeObj = e.create("Plane");
  auto* plane = planeObj->add<rl::kits::AeroplaneController>();
  plane->setMaxEnginePower(2000);
  auto* roll = planeObj->add<rl::Animator>();
  rl::GameObject* rig = e.create("FollowCamera");
  rig->add<rl::kits::FollowCamera>();
  auto* flyCam = rig->add<rl::Animator>();
  auto* pw = planeObj->add<BoostWork>();
  pw->anim = roll;
  e.frame();
  // The fixture's own BoostWork started earlier, and the plane's has since taken over the shared
  // instance.
  EXPECT_EQ(BoostWork::instance.get(), pw);
  EXPECT_FLOAT_EQ(pw->TempSpeed, 2000);

  plane->setMaxEnginePower(2500);  // a speed gear chosen since the start is not what the spin restores
  pw->StartBoost(0);
  EXPECT_FLOAT_EQ(plane->maxEnginePower(), 3000);
  EXPECT_TRUE(roll->triggerSet("360Z"));
  EXPECT_TRUE(flyCam->getBool("On"));
  runSeconds(2.1f);
  EXPECT_FLOAT_EQ(plane->maxEnginePower(), 2000);
  EXPECT_FALSE(roll->triggerSet("360Z"));
  EXPECT_FALSE(flyCam->getBool("On"));
  // Type 2 has no plane trigger, yet the power still goes up.
  pw->StartBoost(2);
  EXPECT_FLOAT_EQ(plane->maxEnginePower(), 3000);
  EXPECT_FALSE(roll->triggerSet("Jerk"));
}

TEST(ImageEffects, SwitchIsAField) {
  rl::Engine e;
  auto* blur = e.create("Cam")->add<rl::kits::FastMotionBlur>();
  // Reaches the switch by name through reflection, then checks that the component and the field
  // agree on the new value.
  const rl::FieldInfo* f = rl::registry::of(*blur).field("enabled");
  ASSERT_NE(f, nullptr);
  std::string err;
  ASSERT_TRUE(f->set(*blur, rl::toValue(false), &err)) << err;
  EXPECT_FALSE(blur->enabled());
  EXPECT_FALSE(f->get(*blur).as<bool>());
}

}  // namespace
