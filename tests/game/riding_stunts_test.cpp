/*
 * Drives the nitro, stunt volumes, vehicle setup and track props around one player vehicle. The
 * constructor wires the manager, buttons, camera, controller and chassis animator, then runs a
 * frame so they are started before a test adds its own component. Triggers and collisions are
 * delivered by calling the handlers with either the vehicle's collider or an unrelated one. Timed
 * effects are then followed by counting frames of 0.05 s, some in real time and some under a
 * paused game clock. Several tests pin values that are fixed rather than restored, such as the
 * drag after a wheelie.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/multiplayer/turn_handle.h"
#include "game/riding/nitro.h"
#include "game/riding/stunt_effects.h"
#include "game/riding/stunt_triggers.h"
#include "game/riding/track_props.h"
#include "game/riding/vehicle_swap.h"
#include "kits/racing/car_controller.h"
#include "kits/vehicle/vehicle_button.h"
#include "kits/vehicle/vehicle_camera.h"
#include "kits/vehicle/vehicle_chassis.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"
#include "kits/vehicle/vehicle_settings.h"

namespace {

using rl::kits::ButtonRole;

// A player vehicle with a chassis animator holding two states, the vehicle manager with its gas
// button and settings, and the player camera.
class Riding : public ::testing::Test {
 protected:
  Riding() {
    e.time.frameDuration = 0.05f;
    auto states = std::make_unique<rl::AnimatorStates>();
    // Names and lengths pair up by index: the flip lasts 1.6 s and the two-wheel state 1.2 s. The
    // differing lengths let a test tell which one a hold was timed by.
    states->states = {"Idle", "VerticalFlip", "2Wheels"};
    states->lengths = {1.0f, 1.6f, 1.2f};
    chassisStates = static_cast<rl::AnimatorStates*>(e.addAsset(std::move(states)));
    settings =
        static_cast<rl::kits::VehicleSettings*>(e.addAsset(std::make_unique<rl::kits::VehicleSettings>()));

    rl::GameObject* m = e.create("VehicleManager");
    vm = m->add<rl::kits::VehicleManager>();
    vm->settings = settings;
    for (ButtonRole r : {ButtonRole::Gas, ButtonRole::Handbrake, ButtonRole::Right}) {
      auto* b = e.create("Button")->add<rl::kits::VehicleButton>();
      b->role = r;
      vm->buttons.push_back(b);
    }
    camera = e.create("Camera")->add<rl::kits::VehicleCamera>();

    vehicle = e.create("Bike");
    vehicle->tag = "Player";
    body = vehicle->add<rl::Rigidbody>();
    // No gravity, so the vehicle stays where a test puts it while frames pass.
    body->useGravity = false;
    // Differs from both values a wheelie sets, 20 and 0.5, so each change can be seen.
    body->angularDrag = 3;
    bodyCollider = vehicle->add<rl::BoxCollider>();
    controller = vehicle->add<rl::kits::VehicleController>();
    rl::GameObject* chassis = e.create("Chassis", vehicle);
    chassisAnim = chassis->add<rl::Animator>();
    chassisAnim->controller = chassisStates;
    chassis->add<rl::kits::VehicleChassis>();
    // Lets the components start and find one another; clearing the log afterwards leaves later
    // error counts to the test's own actions.
    e.frame();
    e.platform.log.clear();
  }

  // Makes a new object with no player tag on each call, for testing what a trigger does for
  // something other than the vehicle.
  rl::Collider* stranger() {
    rl::GameObject* g = e.create("Rock");
    return g->add<rl::BoxCollider>();
  }

  rl::Engine e;
  rl::AnimatorStates* chassisStates = nullptr;
  rl::kits::VehicleSettings* settings = nullptr;
  rl::kits::VehicleManager* vm = nullptr;
  rl::kits::VehicleCamera* camera = nullptr;
  rl::GameObject* vehicle = nullptr;
  rl::Rigidbody* body = nullptr;
  rl::Collider* bodyCollider = nullptr;
  rl::kits::VehicleController* controller = nullptr;
  rl::Animator* chassisAnim = nullptr;
};

TEST_F(Riding, NitroArithmetic) {
  camera->minimumFOV = 50;
  camera->maximumFOV = 70;
  controller->maxspeed = 120;
  auto* nitro = vehicle->add<game::BoostController>();
  // The nitro records the top speed of 120 in this frame, before the test changes it to 140.
  e.frame();
  controller->maxspeed = 140;  // changed by something else after the start: the release overwrites it
  struct Step {
    const char* what;
    bool down;
    float top, minFov, maxFov;
    bool gas;
  };
  // A press adds 50 to both camera limits, 50 to 100 and 70 to 120, and pressing again does not
  // add it twice. A release without a press leaves the limits alone, but still writes the recorded
  // 120 over 140.
  for (const Step s :
       {Step{"release before any press", false, 120, 50, 70, false}, Step{"press", true, 300, 100, 120, true},
        Step{"press again", true, 300, 100, 120, true}, Step{"release", false, 120, 50, 70, false}}) {
    SCOPED_TRACE(s.what);
    s.down ? nitro->PointerDown() : nitro->PointerUp();
    EXPECT_FLOAT_EQ(controller->maxspeed, s.top);
    EXPECT_FLOAT_EQ(camera->minimumFOV, s.minFov);
    EXPECT_FLOAT_EQ(camera->maximumFOV, s.maxFov);
    EXPECT_EQ(vm->button(ButtonRole::Gas)->pressed, s.gas);
  }
}

TEST_F(Riding, NitroLiftsTheLevelsSpeedCap) {
  controller->maxspeed = 120;
  // The lower of the two limits applies, so 60 wins over a maxspeed of 120.
  controller->speed = 60;  // the level's speed value
  EXPECT_FLOAT_EQ(controller->topSpeedKmh(false), 60);
  auto* nitro = vehicle->add<game::BoostController>();
  e.frame();
  nitro->PointerDown();
  // Raising maxspeed alone would still leave 60 in force, so a press must lift this cap too, and
  // the release must bring it back.
  EXPECT_FLOAT_EQ(controller->topSpeedKmh(false), 300);
  nitro->PointerUp();
  EXPECT_FLOAT_EQ(controller->topSpeedKmh(false), 60);
}

TEST_F(Riding, NitroFollowsTheKeyOnlyWithKeyboardControl) {
  auto* nitro = vehicle->add<game::BoostController>();
  e.frame();
  auto& in = e.module<rl::Input>();
  in.setKey("left shift", true);
  e.frame();
  // 120 is the speed the controller starts with, so the held key has changed nothing.
  EXPECT_FLOAT_EQ(controller->maxspeed, 120) << "touch control reads no key";
  settings->controllerType = rl::kits::ControllerType::Keyboard;
  e.frame();
  EXPECT_FLOAT_EQ(controller->maxspeed, 300);
  in.setKey("left shift", false);
  nitro->PointerDown();  // the on-screen button: undone by the next frame
  // With keyboard control the key's state is applied each frame, and the released key overrides
  // the button press just made.
  e.frame();
  EXPECT_FLOAT_EQ(controller->maxspeed, 120);
}

TEST_F(Riding, StuntVolumesRefreshTheirReferencesForAnyCollider) {
  auto* flip = e.create("Flip")->add<game::Stunts_Script>();
  auto* wheelie = e.create("Wheelie")->add<game::NewWheeli_Script>();
  e.frame();
  // A known state to begin with, so a flip or wheelie wrongly started by the rock would show up
  // below.
  chassisAnim->play("Idle");
  flip->onTriggerEnter(stranger());
  wheelie->onTriggerEnter(stranger());
  // References are looked up before the collider is judged, so even a stranger's entry fills them
  // in.
  EXPECT_EQ(flip->Controls.get(), controller);
  EXPECT_EQ(flip->VhcAni.get(), chassisAnim);
  EXPECT_EQ(wheelie->Controls.get(), controller);
  EXPECT_TRUE(controller->enabled()) << "a stranger changes nothing else";
  EXPECT_EQ(chassisAnim->currentState(), "Idle");
}

TEST_F(Riding, FlipHoldsForTheStatePlayingWhenItStarts) {
  auto* flip = e.create("Flip")->add<game::Stunts_Script>();
  e.frame();
  chassisAnim->play("2Wheels");  // 1.2 s
  // The hold is taken from the state playing before the switch, so it lasts 1.2 s and not the
  // flip's own 1.6 s.
  flip->onTriggerEnter(bodyCollider);
  EXPECT_EQ(chassisAnim->currentState(), "VerticalFlip");
  EXPECT_FALSE(controller->enabled());
  e.time.timeScale = 0;  // paused: the hold runs in real time
  e.frames(23);          // 1.15 s
  EXPECT_FALSE(controller->enabled());
  // 25 frames make 1.25 s, past the hold of 1.2 s but well short of 1.6 s.
  e.frames(2);
  EXPECT_TRUE(controller->enabled());
  EXPECT_FALSE(chassisAnim->enabled());
}

TEST_F(Riding, WheelieSnapsOnlyXAndLeavesAngularDragAtHalf) {
  rl::GameObject* zone = e.create("Wheelie");
  zone->setPosition({4, 0, 50});
  auto* wheelie = zone->add<game::NewWheeli_Script>();
  vehicle->setPosition({-2, 1, 48});
  e.frame();
  wheelie->onTriggerEnter(bodyCollider);
  // Only x comes from the zone: -2 becomes 4, while y = 1 and z = 48 stay the vehicle's own.
  EXPECT_EQ(vehicle->position(), glm::vec3(4, 1, 48));
  EXPECT_FLOAT_EQ(body->angularDrag, 20);
  EXPECT_EQ(chassisAnim->currentState(), "2Wheels");
  e.frames(61);  // 3.05 real seconds
  EXPECT_TRUE(controller->enabled());
  // A fixed 0.5 rather than the 3 the body had before the wheelie.
  EXPECT_FLOAT_EQ(body->angularDrag, 0.5f);
  EXPECT_FALSE(zone->activeSelf());
}

TEST_F(Riding, MissingAnimatorIsOneErrorAndNothingElse) {
  // Switched off before its animator goes, so the chassis component does not run without one in
  // the frames that follow.
  chassisAnim->gameObject()->get<rl::kits::VehicleChassis>()->setEnabled(false);
  e.destroy(chassisAnim);
  // Completes the removal before the flip volume exists, so the volume cannot pick up the old
  // animator.
  e.frame();
  auto* flip = e.create("Flip")->add<game::Stunts_Script>();
  e.frame();
  flip->onTriggerEnter(bodyCollider);
  // The controller is still enabled, so the missing reference stops the stunt before control is
  // taken away.
  EXPECT_TRUE(controller->enabled());
  ASSERT_EQ(e.platform.log.count(rl::LogEntry::Error), 1u);
  const std::string msg = e.platform.log.entries().back().text;
  EXPECT_NE(msg.find("'Flip'"), std::string::npos) << msg;
  EXPECT_NE(msg.find("VhcAni"), std::string::npos) << msg;
}

TEST_F(Riding, BodySetupByScene) {
  rl::GameObject* wheels = e.create("Wheels", vehicle);
  // The wheels start hidden and the light shown, the reverse of what the setup should leave
  // behind.
  wheels->setActive(false);
  auto* wheel = e.create("W", wheels)->add<rl::WheelCollider>();
  wheel->suspensionDistance = 0.5f;
  rl::GameObject* light = e.create("Light", vehicle);
  auto* setup = vehicle->add<game::_wheelCollController>();
  setup->_wheel = wheels;
  setup->_light = light;
  body->constraints = rl::Constraints::FreezeAll;
  // The component was added before its fields were assigned, so switching it off and on runs its
  // enabling step again with them in place.
  setup->setEnabled(false);
  setup->setEnabled(true);  // not the menu
  EXPECT_FLOAT_EQ(body->mass, 1500);
  EXPECT_FLOAT_EQ(body->drag, 0.025f);
  EXPECT_FLOAT_EQ(body->angularDrag, 5);
  EXPECT_EQ(body->interpolation, 1);
  EXPECT_EQ(body->collisionDetectionMode, 0);
  EXPECT_EQ(body->constraints, 0);
  EXPECT_TRUE(wheels->activeSelf());
  // The wheel collider sits on a child of the wheels object, so the setup reaches below the object
  // it is given.
  EXPECT_FLOAT_EQ(wheel->suspensionDistance, 0.2f);
  EXPECT_FALSE(light->activeSelf());
}

TEST_F(Riding, OpponentCornerSetsTopSpeed) {
  auto* corner = e.create("Corner")->add<game::TurnHandle>();
  rl::GameObject* car = e.create("Opponent");
  car->tag = "Opponent";
  auto* cc = car->add<rl::kits::CarController>();
  auto* col = car->add<rl::BoxCollider>();
  cc->topSpeed = 120;
  corner->onTriggerEnter(col);
  EXPECT_FLOAT_EQ(cc->topSpeed, 40);
  corner->onTriggerExit(col);
  // Entry lowers 120 to 40, and exit writes a fixed 300 without remembering the 120.
  EXPECT_FLOAT_EQ(cc->topSpeed, 300) << "whatever it was before";
  // The same car with another tag keeps its 300, so the corner goes by the tag and not by the car
  // component.
  car->tag = "Player";
  corner->onTriggerEnter(col);
  EXPECT_FLOAT_EQ(cc->topSpeed, 300);
}

TEST_F(Riding, Props) {
  // A sign entered twice within 2 s: the first timer hides the sound.
  rl::GameObject* sound = e.create("Honk");
  sound->setActive(false);
  auto* sign = e.create("Sign")->add<game::SignBoardScript>();
  sign->signSound = sound;
  sign->onTriggerEnter(stranger());
  e.frames(20);  // 1 s
  sign->onTriggerEnter(stranger());
  // 2.05 s after the first entry but 1.05 s after the second, so the second entry has not extended
  // the sound.
  e.frames(21);
  EXPECT_FALSE(sound->activeSelf());

  // The appearing ramp shows only for the player, and stays.
  rl::GameObject* ramp = e.create("Ramp");
  auto* pop = e.create("PopRamp")->add<game::animatedramps>();
  pop->Obj = ramp;
  e.frame();
  EXPECT_FALSE(ramp->activeSelf());
  pop->onTriggerEnter(stranger());
  EXPECT_FALSE(ramp->activeSelf());
  pop->onTriggerEnter(bodyCollider);
  EXPECT_TRUE(ramp->activeSelf());

  // A chicken hit before its run starts is still gone a second after the hit.
  rl::GameObject* hen = e.create("Hen");
  hen->setActive(false);
  hen->add<rl::Rigidbody>();
  auto* run = hen->add<game::HenRun>();
  // Activated after the body and the script are both present, so the script can find the body as
  // it wakes.
  hen->setActive(true);
  EXPECT_FLOAT_EQ(run->rb->mass, 100000);
  e.frames(4);
  rl::Collision c;
  c.gameObject = vehicle;
  c.collider = bodyCollider;
  run->onCollisionEnter(c);
  // 0.95 s after the hit, and the 3 frames below make it 1.1 s.
  e.frames(19);
  EXPECT_FALSE(hen->destroyed());
  e.frames(3);
  // Searched by name, because the old pointer may no longer be valid once the object is gone.
  EXPECT_EQ(e.find("Hen"), nullptr);
}

TEST_F(Riding, CheerForAnyColliderAndAirScroll) {
  rl::GameObject* zone = e.create("Cheer");
  auto* source = zone->add<rl::AudioSource>();
  auto* cheer = zone->add<game::StuntSoundsScript>();
  auto clip = std::make_unique<rl::AudioClip>();
  // The name is what wasPlayed looks for later, so the clip needs one.
  clip->setName("Woo");
  cheer->waooClip = static_cast<rl::AudioClip*>(e.addAsset(std::move(clip)));
  rl::GameObject* text = e.create("Text");
  text->setActive(false);
  cheer->particaltext = text;
  e.frame();
  cheer->onTriggerEnter(stranger());
  EXPECT_TRUE(e.module<rl::AudioSystem>().wasPlayed("Woo"));
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  EXPECT_TRUE(text->activeSelf());

  auto mat = std::make_unique<rl::Material>();
  mat->textureOffset = {0.7f, 0.2f, 0};
  rl::Material* m = static_cast<rl::Material*>(e.addAsset(std::move(mat)));
  rl::GameObject* streak = e.create("Streak");
  streak->add<rl::MeshRenderer>()->materials = {m};
  streak->add<game::AirEffectScript>()->speed = 0.05f;
  e.frame();    // started: the first step 0.1 s later, then every 0.1 s
  e.frames(6);  // 0.3 s after the start
  EXPECT_FLOAT_EQ(m->textureOffset.x, 0);
  // Three steps of 0.05 take y from 0.2 to 0.35, while x is reset from 0.7 to 0 instead of being
  // kept.
  EXPECT_NEAR(m->textureOffset.y, 0.2f + 3 * 0.05f, 1e-5);
}

}  // namespace
