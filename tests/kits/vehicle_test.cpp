/*
 * Drives vehicles with real wheel physics on test ground and checks speed, steering, braking,
 * jumps, falls and recovery. The fixture builds the strip and a manager with its buttons;
 * makeVehicle() then adds a vehicle and lets it settle before a test acts on it. Input goes
 * through the manager's buttons, or through keys in keyboard mode, and tests read the result from
 * the controller and from the body, which is always that of the vehicle made last. Some tests let
 * one frame equal one physics step, so that flights can be followed step by step. The last one
 * repeats a ride and compares the state bit by bit.
 */
#include "kits/vehicle/vehicle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace rl::kits {
namespace {

// Converts metres a second to km/h.
constexpr float kKmh = 3.6f;

// A long flat strip (top face at y = 0 along +z), a vehicle standing on it facing +z, the manager
// with one mobile button per role.
class VehicleTest : public ::testing::Test {
 public:
  void SetUp() override {
    ground = e.create("Ground");
    ground->setPosition({0, -0.5f, 0});
    // Centred at y = -0.5 and 1 m thick, which puts the top face at y = 0.
    ground->add<BoxCollider>()->size = {40, 1, groundLength};

    auto* mgrObj = e.create("Vehicles");
    manager = mgrObj->add<VehicleManager>();
    // The engine owns the asset; the fixture keeps a plain pointer to change it during a test.
    settings = static_cast<VehicleSettings*>(e.addAsset(std::make_unique<VehicleSettings>()));
    manager->settings = settings;
    for (ButtonRole r : {ButtonRole::Gas, ButtonRole::Brake, ButtonRole::Left, ButtonRole::Right,
                         ButtonRole::Handbrake, ButtonRole::Boost}) {
      auto* b = e.create("Button", mgrObj)->add<VehicleButton>();
      b->role = r;
      manager->buttons.push_back(b);
    }
  }

  // The content's ground vehicle: a 240 kg body on four sprung wheels.
  static void build(GameObject* v, float mass = 240) {
    auto* rb = v->add<Rigidbody>();
    rb->mass = mass;
    rb->angularDrag = 0.5f;
    auto* box = v->add<BoxCollider>();
    box->center = {0, 0.15f, 0};
    box->size = {1.4f, 0.8f, 2.2f};
    for (glm::vec3 at : {glm::vec3(-0.7f, -0.3f, 0.8f), glm::vec3(0.7f, -0.3f, 0.8f),
                         glm::vec3(-0.7f, -0.3f, -0.8f), glm::vec3(0.7f, -0.3f, -0.8f)}) {
      GameObject* w = rl::engine().create("Wheel", v);
      // Two wheels 0.8 m ahead of the centre and two behind, each 0.7 m to the side. They are
      // children of the vehicle, so they move with it and can be found through it.
      w->localPosition = at;
      auto* wc = w->add<WheelCollider>();
      wc->radius = 0.35f;
      wc->suspensionDistance = 0.2f;
    }
  }
  // Starts a little above the ground and runs 60 frames so that the springs come to rest;
  // positions taken afterwards are those of a standing vehicle. Each call points `body` at the new
  // vehicle, so with two vehicles it means the second.
  VehicleController* makeVehicle(glm::vec3 pos = {0, 0.8f, 0}, float yawDeg = 0) {
    auto* v = e.create("Quad");
    v->tag = "Player";
    v->setPosition(pos);
    v->setEulerAngles({0, yawDeg, 0});
    build(v);
    body = v->get<Rigidbody>();
    auto* c = v->add<VehicleController>();
    e.frames(60);  // settle on the ground
    return c;
  }

  void hold(ButtonRole r, bool down) {
    // Goes through the pointer handlers, the way a touch would, and not by setting the pressed
    // flag.
    VehicleButton* b = manager->button(r);
    down ? b->onPointerDown() : b->onPointerUp();
  }
  void run(float seconds) { e.frames(int(std::lround(seconds * 60))); }
  glm::vec3 pos(VehicleController* c) const { return c->gameObject()->position(); }

  Engine e;
  float groundLength = 2000;
  GameObject* ground = nullptr;
  VehicleManager* manager = nullptr;
  VehicleSettings* settings = nullptr;
  Rigidbody* body = nullptr;
};

struct CapCase {
  // `speed` is the level's cap in km/h, with 0 for none, and `maxspeed` is the vehicle's own
  // limit.
  float speed, maxspeed;
  int freeMode;
  float expectKmh;
};

class VehicleCapTest : public VehicleTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(VehicleCapTest, GasAcceleratesAlongForwardUpToTheCap) {
  const CapCase p = GetParam();
  // Stored before the vehicle exists, so the value is there whenever the controller looks it up.
  e.store().setInt("FreeMode", p.freeMode);
  VehicleController* c = makeVehicle();
  c->speed = p.speed;
  c->maxspeed = p.maxspeed;
  const glm::vec3 start = pos(c);

  hold(ButtonRole::Gas, true);
  run(1);
  const float after1s = c->currentSpeedKmh();
  // The tyres pull it away a little short of the full acceleration.
  EXPECT_NEAR(after1s, std::min(p.expectKmh, c->acceleration * kKmh), 3.0f);
  run(10);
  EXPECT_NEAR(c->currentSpeedKmh(), p.expectKmh, 0.5f);
  EXPECT_GT(pos(c).z - start.z, 50.f);
  EXPECT_NEAR(pos(c).x, start.x, 0.01f);
  EXPECT_NEAR(pos(c).y, start.y, 0.2f);  // still on the ground
}

INSTANTIATE_TEST_SUITE_P(Caps, VehicleCapTest,
                         ::testing::Values(CapCase{0, 120, 0, 120},     // no level value: the top speed
                                           CapCase{60, 120, 0, 60},     // the level's value caps it
                                           CapCase{300, 120, 0, 120},   // never above the top speed
                                           CapCase{60, 120, 1, 120}));  // free ride ignores the level value

TEST_F(VehicleTest, GasDrivesAlongTheVehiclesOwnHeading) {
  // A yaw of 90 degrees turns +z to +x, so the distance must show in x while z stays put.
  VehicleController* c = makeVehicle({0, 0.8f, 0}, 90);  // facing +x
  const glm::vec3 start = pos(c);
  hold(ButtonRole::Gas, true);
  run(2);
  EXPECT_GT(pos(c).x - start.x, 5.f);
  EXPECT_NEAR(pos(c).z, start.z, 0.05f);
}

// Right must turn the nose towards +x and left towards -x; multiplying by the sign lets one check
// serve both.
TEST_F(VehicleTest, SteeringTurnsAboutTheUpAxis) {
  for (auto [role, sign] : {std::pair{ButtonRole::Right, 1.f}, std::pair{ButtonRole::Left, -1.f}}) {
    SCOPED_TRACE(int(role));
    VehicleController* c = makeVehicle({sign * 10, 0.8f, 0});
    hold(ButtonRole::Gas, true);
    run(1);
    hold(role, true);
    run(1);
    const glm::vec3 f = c->gameObject()->forward();
    EXPECT_GT(sign * f.x, 0.3f);
    EXPECT_NEAR(f.y, 0.f, 0.05f);  // leaning a little on its springs
    // It moves where it now points: no sideways slide.
    const glm::vec3 v = glm::normalize(glm::vec3(body->velocity.x, 0, body->velocity.z));
    // A cosine above 0.99 allows about 8 degrees between the way it moves and the way it points.
    // Height is dropped from both so that movement on the springs does not count.
    EXPECT_GT(glm::dot(v, glm::normalize(glm::vec3(f.x, 0, f.z))), 0.99f);
    // Both buttons are released and the vehicle removed, so that the next one settles without
    // input and alone.
    hold(role, false);
    hold(ButtonRole::Gas, false);
    e.destroy(c->gameObject());
    e.frame();
  }
}

// Turning comes from rolling wheels, so steering at a standstill must leave the heading as it is.
TEST_F(VehicleTest, StandingVehicleDoesNotTurn) {
  VehicleController* c = makeVehicle();
  hold(ButtonRole::Right, true);
  run(1);
  EXPECT_NEAR(c->gameObject()->forward().z, 1.f, 1e-4f);
}

TEST_F(VehicleTest, BrakeStopsThenBacksUpSlowly) {
  VehicleController* c = makeVehicle();
  hold(ButtonRole::Gas, true);
  run(2);
  hold(ButtonRole::Gas, false);
  hold(ButtonRole::Brake, true);
  // Speed along the heading with its sign, so reversing shows as negative. The controller's own
  // speed reading is not used here.
  auto along = [&] { return glm::dot(body->velocity, c->gameObject()->forward()); };
  EXPECT_GT(along(), 15.f);
  run(0.9f);
  EXPECT_GT(along(), 0.f);  // the tyres brake at about 1 g: 16 m/s take over a second and a half
  run(1.1f);
  EXPECT_LE(along(), 0.f);
  run(8);
  // Holding the brake on backs the vehicle up to a limit of 20 km/h, about 5.6 m/s.
  EXPECT_NEAR(along(), -20.f / kKmh, 0.01f);
}

TEST_F(VehicleTest, HandbrakeStopsHardAndHolds) {
  VehicleController* c = makeVehicle();
  hold(ButtonRole::Gas, true);
  run(3);
  hold(ButtonRole::Gas, false);
  hold(ButtonRole::Handbrake, true);
  run(3);  // all the grip the tyres have: from 24 m/s in under three seconds
  EXPECT_LT(c->currentSpeedKmh(), 0.1f);
  // The brake button would be reversing by now; the handbrake must keep the vehicle at rest.
  run(2);
  EXPECT_LT(c->currentSpeedKmh(), 0.1f);
}

TEST_F(VehicleTest, DisabledControllerIgnoresGasWhileTheBodyRollsOn) {
  VehicleController* c = makeVehicle();
  // Disabling the controller takes away the drive but not the body, which stays in the physics
  // world and keeps its momentum.
  c->setEnabled(false);
  const glm::vec3 start = pos(c);
  hold(ButtonRole::Gas, true);
  run(1);
  EXPECT_LT(c->currentSpeedKmh(), 0.1f);
  EXPECT_NEAR(glm::distance(pos(c), start), 0.f, 0.05f);

  c->setEnabled(true);
  run(2);
  const float speed = c->currentSpeedKmh();
  c->setEnabled(false);
  const float z = pos(c).z;
  run(0.5f);
  EXPECT_LE(c->currentSpeedKmh(), speed + 0.01f);  // the gas no longer pulls
  EXPECT_GT(pos(c).z, z + 1.f);                    // but nothing stopped it
}

TEST_F(VehicleTest, RidingOffTheLedgeFalls) {
  // Shortened before the vehicle is made, so it settles on the strip as it will be for the ride.
  ground->get<BoxCollider>()->size = {40, 1, 20};  // ends at z = 10
  VehicleController* c = makeVehicle();
  hold(ButtonRole::Gas, true);
  run(4);
  EXPECT_GT(pos(c).z, 10.f);
  EXPECT_LT(pos(c).y, -5.f);
  EXPECT_LT(body->velocity.y, -5.f);
}

TEST_F(VehicleTest, KeyboardModeDrivesWithKeysAndIgnoresButtons) {
  settings->controllerType = ControllerType::Keyboard;
  VehicleController* c = makeVehicle();
  // A low cap of 40 km/h is reached quickly and leaves room for the boost to show.
  c->speed = 40;
  // Held for the whole test: in keyboard mode the touch button must have no effect.
  hold(ButtonRole::Gas, true);
  run(1);
  EXPECT_LT(c->currentSpeedKmh(), 0.1f);

  auto& in = e.module<Input>();
  for (const char* gas : {"up", "w"}) {
    const float before = c->currentSpeedKmh();
    in.setKey(gas, true);
    run(0.5f);
    in.setKey(gas, false);
    EXPECT_GT(c->currentSpeedKmh(), before + 5.f) << gas;
  }
  in.setKey("w", true);
  run(5);
  EXPECT_NEAR(c->currentSpeedKmh(), 40.f, 0.5f);
  in.setKey("left shift", true);  // the boost lifts the cap by the settings' multiplier
  run(5);
  EXPECT_NEAR(c->currentSpeedKmh(), 40.f * settings->boostMultiplier, 0.5f);
  in.setKey("left shift", false);
  in.setKey("d", true);
  run(1);
  EXPECT_GT(c->gameObject()->forward().x, 0.3f);
  in.setKey("d", false);
  in.setKey("w", false);
  in.setKey("space", true);
  run(2);
  EXPECT_LT(c->currentSpeedKmh(), 1.f);
}

// The vehicle enabled last becomes the active one, and switching an older one off and on again
// makes it the latest.
TEST_F(VehicleTest, EnabledPlayerVehicleBecomesTheActiveOne) {
  VehicleController* a = makeVehicle({-10, 0.8f, 0});
  EXPECT_EQ(manager->activePlayerVehicle.get(), a);
  VehicleController* b = makeVehicle({10, 0.8f, 0});
  EXPECT_EQ(manager->activePlayerVehicle.get(), b);
  a->gameObject()->setActive(false);
  a->gameObject()->setActive(true);
  EXPECT_EQ(manager->activePlayerVehicle.get(), a);
}

TEST_F(VehicleTest, OnlyPlayerVehiclesTakeThePlayersInput) {
  VehicleController* player = makeVehicle({-10, 0.8f, 0});
  auto* other = e.create("Parked");
  other->setActive(false);  // configured before it comes alive, as content is
  other->setPosition({10, 0.8f, 0});
  build(other);
  auto* parked = other->add<VehicleController>();
  // Must be set while the object is still inactive. Otherwise the vehicle would come alive as a
  // player's one and take over from the first.
  parked->isPlayer = false;
  other->setActive(true);
  e.frames(30);
  EXPECT_EQ(manager->activePlayerVehicle.get(), player);
  hold(ButtonRole::Gas, true);
  run(1);
  EXPECT_GT(player->currentSpeedKmh(), 20.f);
  EXPECT_LT(parked->currentSpeedKmh(), 0.1f);
}

// Covers the reverse order of creation. The instance pointer is shared by all engines, so the
// newer manager replaces the one made by the fixture.
TEST_F(VehicleTest, VehicleShownBeforeTheManagerIsAdopted) {
  Engine e2;
  auto* v = e2.create("Quad");
  v->add<Rigidbody>();
  auto* c = v->add<VehicleController>();
  auto* m = e2.create("Vehicles")->add<VehicleManager>();
  EXPECT_EQ(VehicleManager::instance.get(), m);
  EXPECT_EQ(m->activePlayerVehicle.get(), c);
}

TEST_F(VehicleTest, ResetRightsTheVehicleInPlace) {
  VehicleController* c = makeVehicle();
  GameObject* go = c->gameObject();
  go->setEulerAngles({0, 30, 170});  // on its back, heading 30 degrees
  body->velocity = {3, -2, 5};
  body->angularVelocity = {1, 1, 1};
  const glm::vec3 at = go->position();
  // The reset keeps the place and the heading, lifts the vehicle by 1 m, levels it and clears both
  // velocities, so it drops straight onto its wheels.
  manager->resetVehicle();
  EXPECT_NEAR(go->up().y, 1.f, 1e-4f);
  EXPECT_NEAR(glm::distance(go->position(), at + glm::vec3(0, 1, 0)), 0.f, 1e-4f);
  EXPECT_EQ(body->velocity, glm::vec3(0));
  EXPECT_EQ(body->angularVelocity, glm::vec3(0));
  const glm::vec3 f = go->forward();
  // The heading is read from the nose's direction on the ground plane, which gives the yaw
  // whatever the order of the Euler angles.
  EXPECT_NEAR(std::atan2(f.x, f.z), glm::radians(30.f), 0.02f);
}

TEST_F(VehicleTest, DashboardShowsWholeKmh) {
  VehicleController* c = makeVehicle();
  auto* text = e.create("Speed")->add<Text>();
  e.create("Dash")->add<VehicleDashboard>()->speedText = text;
  hold(ButtonRole::Gas, true);
  run(1.5f);
  e.frame();
  EXPECT_EQ(text->text, rl::formatFixed(c->currentSpeedKmh(), 0));
  EXPECT_NE(text->text, "0");
}

TEST_F(VehicleTest, CameraChasesItsTarget) {
  VehicleController* c = makeVehicle();
  auto* camObj = e.create("VehicleCamera");
  auto* cam = camObj->add<VehicleCamera>();
  cam->childCamera = e.create("Lens", camObj)->add<Camera>();
  hold(ButtonRole::Gas, true);
  run(3);
  const glm::vec3 t = pos(c);
  // The vehicle drives along +z, so "behind" is simply -z by the camera's distance, plus its
  // height.
  EXPECT_NEAR(
      glm::distance(camObj->position(), t - glm::vec3(0, 0, cam->distance) + glm::vec3(0, cam->height, 0)),
      0.f, 0.5f);  // the vehicle moved on in the frame's late step at most
  EXPECT_GT(camObj->forward().z, 0.8f);
  // The view widens with speed from the minimum towards the maximum.
  EXPECT_GT(cam->childCamera->fieldOfView, cam->minimumFOV);
  EXPECT_LE(cam->childCamera->fieldOfView, cam->maximumFOV);
}

TEST_F(VehicleTest, ButtonReleasedWhenHidden) {
  VehicleButton* gas = manager->button(ButtonRole::Gas);
  gas->onPointerDown();
  EXPECT_TRUE(gas->pressed);
  // A button hidden under a finger may never get its release, so hiding must count as one, or the
  // gas would stay on.
  gas->gameObject()->setActive(false);
  EXPECT_FALSE(gas->pressed);
  EXPECT_EQ(manager->button(ButtonRole::Boost)->role, ButtonRole::Boost);
}

// ------------------------------------------------------------------------------- the ride

// A wedge rising `rise` over `run` along +z from z0, as the generators lay ramps: one tilted box.
GameObject* wedge(Engine& e, float z0, float rise, float run) {
  // For a rise of 1.2 over 4 the angle is about 16.7 degrees and the box is 4.18 m long.
  const float angle = std::atan2(rise, run), thick = 0.6f;
  auto* g = e.create("Wedge");
  // Starts from the middle of the sloping top face, at half the rise and half the run, and moves
  // half the thickness inwards at right angles to it. This makes the top face, not the box's
  // centre line, run from the ground at z0 up to the rise.
  g->setPosition({0, rise / 2 - std::cos(angle) * thick / 2, z0 + run / 2 + std::sin(angle) * thick / 2});
  // A negative pitch lifts the +z end.
  g->setEulerAngles({-glm::degrees(angle), 0, 0});
  g->add<BoxCollider>()->size = {8, thick, std::hypot(rise, run)};
  return g;
}

// What a jump looked like, frame by frame of physics steps.
struct Flight {
  // Speeds are in m/s, the pitch in degrees, heights in metres above the resting height and the
  // time in seconds.
  float takeoffUp = 0, takeoffPitch = 0, peak = 0, airTime = 0;
  bool left = false, landed = false, upright = false;
};

// Steps the engine and records the first flight only. The vehicle counts as airborne when no wheel
// and no other part of the body touches the ground, and as landed at the first touch after that.
Flight ride(VehicleTest& t, VehicleController* c, Rigidbody* body, int steps) {
  Flight f;
  bool inAir = false;
  const float restY = c->gameObject()->position().y;
  for (int i = 0; i < steps; ++i) {
    t.e.frame();
    bool anyWheel = false;
    std::vector<WheelCollider*> wheels;
    c->gameObject()->getAllInChildren(wheels);
    for (auto* w : wheels) anyWheel = anyWheel || w->isGrounded();
    GameObject* g = c->gameObject();
    // Ignores hops before z = 15, so settling and pulling away are not taken for the jump; the
    // wedge used with it starts at z = 20.
    if (!anyWheel && !body->grounded() && !f.left && g->position().z > 15) {
      inAir = f.left = true;
      f.takeoffUp = body->velocity.y;
      const glm::vec3 fwd = g->forward();
      f.takeoffPitch = glm::degrees(std::asin(std::clamp(fwd.y, -1.f, 1.f)));
    }
    if (inAir && !f.landed) {
      f.peak = std::max(f.peak, g->position().y - restY);
      if (anyWheel || body->grounded()) {
        inAir = false;
        f.landed = true;
        // Judged at the moment of touchdown: an up vector above 0.8 is a tilt of less than about
        // 37 degrees.
        f.upright = g->up().y > 0.8f;
      } else {
        // One physics step is added per frame, which is right only if the caller made the frame as
        // long as a step.
        f.airTime += t.e.time.fixedDeltaTime;
      }
    }
  }
  return f;
}

TEST_F(VehicleTest, LeavesAWedgeAt17MetresASecondPitchedUpAndLandsOnItsWheels) {
  wedge(e, 20, 1.2f, 4);
  e.time.frameDuration = e.time.fixedDeltaTime;
  VehicleController* c = makeVehicle({0, 0.8f, 0});
  c->maxspeed = 17.5f * kKmh;
  // Starts at the speed of the cap, 17.5 m/s or 63 km/h, so the take-off speed does not depend on
  // the run-up.
  body->velocity = {0, 0, 17.5f};
  hold(ButtonRole::Gas, true);
  const Flight f = ride(*this, c, body, 200);
  EXPECT_TRUE(f.left);
  EXPECT_GT(f.takeoffUp, 1.5f);
  EXPECT_GT(f.takeoffPitch, 5.f);
  EXPECT_GT(f.peak, 1.f);
  EXPECT_GT(f.airTime, 0.3f);
  EXPECT_TRUE(f.landed);
  EXPECT_TRUE(f.upright);
}

TEST_F(VehicleTest, PitchesUpASlope) {
  wedge(e, 10, 3, 12);  // 14 degrees, long enough to stand on
  e.time.frameDuration = e.time.fixedDeltaTime;
  VehicleController* c = makeVehicle({0, 0.8f, 0});
  hold(ButtonRole::Gas, true);
  float most = 0;
  // Stops before the end of the slope at z = 22, so the pitch is taken on the ramp and not while
  // tipping over its top edge.
  for (int i = 0; i < 150 && c->gameObject()->position().z < 20; ++i) {
    e.frame();
    most = std::max(most, glm::degrees(std::asin(c->gameObject()->forward().y)));
  }
  EXPECT_NEAR(most, 14.f, 3.f);
}

// Hills as the generators lay them: a heightfield across the strip with two crests, level with the
// strip at both ends. The vehicle rolls over them and on.
TEST_F(VehicleTest, RollsOverHills) {
  const int columns = 7, rows = 21;
  const float height = 1.5f;
  auto* hills = e.create("Hills");
  hills->setPosition({0, 0.01f, 40});
  auto* t = hills->add<TerrainCollider>();
  t->columns = columns;
  t->rows = rows;
  t->spacing = 2;
  // Each row across the strip has one height, so the hills do not push the vehicle sideways. The
  // cosine runs through two full waves: 0 at rows 0, 10 and 20, and 1.5 m at rows 5 and 15.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      t->heights.push_back(height * 0.5f * (1 - std::cos(4 * float(M_PI) * float(r) / float(rows - 1))));
  e.time.frameDuration = e.time.fixedDeltaTime;
  VehicleController* c = makeVehicle({0, 0.8f, 0});
  c->maxspeed = 60;
  hold(ButtonRole::Gas, true);
  float highest = 0;
  for (int i = 0; i < 400 && pos(c).z < 80; ++i) {
    e.frame();
    highest = std::max(highest, pos(c).y);
  }
  EXPECT_GT(pos(c).z, 80.f);
  // The vehicle's centre rides at roughly 0.75 m on the flat, so this asks for at least 1.2 m of
  // climb on hills of 1.5 m.
  EXPECT_GT(highest, 0.75f + height * 0.8f);  // it went up the crests
  EXPECT_GT(c->gameObject()->up().y, 0.9f);
  EXPECT_LT(std::abs(pos(c).x), 1.f);
}

struct LeanCase {
  const char* name;
  ButtonRole lean;
  float sign;  // of the pitch it gives: nose up is negative forward.y... here: +1 nose down
};

class VehicleLeanTest : public VehicleTest, public ::testing::WithParamInterface<LeanCase> {};

// In the air the steer input turns the vehicle end over end: held long enough, a whole flip.
TEST_P(VehicleLeanTest, SteerInTheAirFlipsTheVehicle) {
  e.time.frameDuration = e.time.fixedDeltaTime;
  VehicleController* c = makeVehicle({0, 30.8f, 0});
  // Making the vehicle runs 60 frames, in which it falls from 30.8 m. It is put back higher and
  // thrown upwards so that it stays in the air for the 100 frames of the flip.
  c->gameObject()->setPosition({0, 40, 0});
  body->velocity = {0, 12, 0};
  hold(GetParam().lean, true);
  float turned = 0;
  glm::vec3 last = c->gameObject()->forward();
  for (int i = 0; i < 100; ++i) {
    e.frame();
    const glm::vec3 f = c->gameObject()->forward();
    // Adds up the angle turned in each frame. The angle between first and last heading could never
    // exceed 180 degrees and would be near zero after a whole flip.
    turned += glm::degrees(std::acos(std::clamp(glm::dot(f, last), -1.f, 1.f)));
    if (i == 5) {
      EXPECT_GT(GetParam().sign * -f.y, 0.f);  // the nose goes the way it was leaned
    }
    last = f;
  }
  EXPECT_GT(turned, 300.f);
  // A flip about the sideways axis leaves that axis alone, so it must still point along +x.
  EXPECT_NEAR(c->gameObject()->right().x, 1.f, 0.05f);  // end over end, not rolled
}

INSTANTIATE_TEST_SUITE_P(Vehicle, VehicleLeanTest,
                         ::testing::Values(LeanCase{"RightNoseDown", ButtonRole::Right, 1},
                                           LeanCase{"LeftNoseUp", ButtonRole::Left, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VehicleTest, LyingOnItsRoofIsAFallTheGameHears) {
  VehicleController* c = makeVehicle();
  int heard = 0;
  // Having a listener means the game deals with the fall itself; the second half of the test
  // removes it to see the kit's own answer.
  rl::Connection on = VehicleController::overturned().connect([&](VehicleController& v) {
    EXPECT_EQ(&v, c);
    ++heard;
  });
  // Half a turn about the forward axis puts it on its roof, a little above the ground.
  c->gameObject()->setPose({0, 1.5f, 0}, glm::angleAxis(glm::radians(180.f), glm::vec3(0, 0, 1)));
  // The signal needs the vehicle to lie there for a while: silent after 0.3 s, heard by 1.3 s.
  run(0.3f);
  EXPECT_EQ(heard, 0);  // landing is not lying yet
  run(1);
  EXPECT_GE(heard, 1);
  on.disconnect();
  // With no one listening, the kit rights it where it lies.
  c->gameObject()->setPose({0, 1.5f, 0}, glm::angleAxis(glm::radians(180.f), glm::vec3(0, 0, 1)));
  run(1.5f);
  EXPECT_GT(c->gameObject()->up().y, 0.9f);
}

struct StatCase {
  const char* name;
  // Applied to a finished, settled vehicle, so the case shows that a change to a stat takes effect
  // while the vehicle is alive.
  std::function<void(GameObject*)> change;
  std::function<bool(float base, float changed)> differs;  // on the measure below
  int measure;  // 0: speed after 1 s of gas, 1: rest height, 2: sideways speed lost in a hard turn
};

class VehicleStatsTest : public VehicleTest, public ::testing::WithParamInterface<StatCase> {
 protected:
  float measure(bool changed) {
    // The two vehicles are placed 20 m apart because the one measured for its height is not
    // removed, and must not be in the way of the next.
    VehicleController* c = makeVehicle({changed ? 10.f : -10.f, 0.8f, 0});
    if (changed) GetParam().change(c->gameObject());
    // Lets the springs find their new resting height before anything is measured.
    e.frames(60);
    const int what = GetParam().measure;
    if (what == 1) return c->gameObject()->position().y;
    hold(ButtonRole::Gas, true);
    run(1);
    if (what == 0) {
      hold(ButtonRole::Gas, false);
      const float v = c->currentSpeedKmh();
      e.destroy(c->gameObject());
      e.frame();
      return v;
    }
    hold(ButtonRole::Right, true);
    run(1);
    hold(ButtonRole::Right, false);
    hold(ButtonRole::Gas, false);
    const glm::vec3 side = c->gameObject()->right();
    // The part of the velocity that points sideways: zero for a vehicle that goes where it points,
    // larger the more it slides.
    const float slide = std::abs(glm::dot(body->velocity, side));
    e.destroy(c->gameObject());
    e.frame();
    return slide;
  }
};

// The content's stats change the ride: power, mass, grip and springs.
TEST_P(VehicleStatsTest, ChangesTheRide) {
  // The unchanged vehicle is measured in the same run, so the cases compare two rides and need no
  // fixed numbers.
  const float base = measure(false);
  const float changed = measure(true);
  EXPECT_TRUE(GetParam().differs(base, changed)) << base << " then " << changed;
}

// Finds the wheels through the vehicle's children, so a case can change all of them without
// knowing how they were built.
void eachWheel(GameObject* g, const std::function<void(WheelCollider*)>& fn) {
  std::vector<WheelCollider*> w;
  g->getAllInChildren(w);
  for (auto* x : w) fn(x);
}

// The checks ask for a clear margin and not just any difference: with less power, for example, the
// speed must fall below 70 percent of the first ride's.
INSTANTIATE_TEST_SUITE_P(
    Vehicle, VehicleStatsTest,
    ::testing::Values(
        StatCase{"MorePowerPullsHarder", [](GameObject* g) { g->get<VehicleController>()->acceleration = 4; },
                 [](float a, float b) { return b < a * 0.7f; }, 0},
        StatCase{"StifferSpringsRideHigher",
                 [](GameObject* g) { eachWheel(g, [](WheelCollider* w) { w->targetPosition = 0.2f; }); },
                 [](float a, float b) { return b > a + 0.04f; }, 1},
        StatCase{"HeavierSitsLowerOnTheSameSprings",
                 [](GameObject* g) {
                   eachWheel(g, [](WheelCollider* w) { w->spring = 8000; });
                   g->get<Rigidbody>()->mass = 480;
                 },
                 [](float a, float b) { return b < a - 0.02f; }, 1},
        StatCase{"LessGripSlides",
                 [](GameObject* g) { eachWheel(g, [](WheelCollider* w) { w->sidewaysGrip = 0.2f; }); },
                 [](float a, float b) { return b > a + 0.5f; }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The boost multiplies the vehicle's own top speed, never a top speed nitro has already raised:
// nitro is 300 km/h whether it was asked for by key or by touch.
TEST_F(VehicleTest, BoostDoesNotMultiplyANitroTopSpeed) {
  VehicleController* c = makeVehicle();
  // The vehicle's own top speed is 120 km/h here, and the boost multiplies that.
  EXPECT_NEAR(c->topSpeedKmh(true), 120 * settings->boostMultiplier, 1e-3f);
  c->maxspeed = 300;  // what nitro does while it burns
  // Multiplying again would go beyond 300, so with a raised limit the boost must change nothing.
  EXPECT_EQ(c->topSpeedKmh(true), 300.f);
  EXPECT_EQ(c->topSpeedKmh(false), 300.f);
}

// The same ride twice, from scratch: the same state bit for bit.
TEST(VehicleDeterminism, ARideRunTwiceHashesTheSame) {
  // Filling in TestBody makes the fixture an ordinary class that can be created twice within one
  // test.
  struct Rig : VehicleTest {
    void TestBody() override {}
  };
  // Each call has an engine, a ground and a vehicle of its own, so nothing carries over from one
  // ride to the next.
  auto once = [] {
    Rig t;
    t.SetUp();
    wedge(t.e, 20, 1.2f, 4);
    VehicleController* c = t.makeVehicle({0, 0.8f, 0});
    t.hold(ButtonRole::Gas, true);
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float x) {
      // Hashes the bits of the float, not its value, so a difference in the last place, or between
      // 0 and -0, changes the result.
      uint32_t b;
      std::memcpy(&b, &x, sizeof b);
      h = (h ^ b) * 1099511628211ull;
    };
    for (int i = 0; i < 400; ++i) {
      // Steers for 50 frames in the middle of the ride, so turning is covered as well as driving
      // straight.
      if (i == 150) t.hold(ButtonRole::Right, true);
      if (i == 200) t.hold(ButtonRole::Right, false);
      t.e.frame();
      const glm::vec3 p = c->gameObject()->position();
      const glm::quat q = c->gameObject()->rotation();
      // Position, rotation and velocity of every frame go in, so two rides that drift apart and
      // meet again would still differ.
      for (float x :
           {p.x, p.y, p.z, q.x, q.y, q.z, q.w, t.body->velocity.x, t.body->velocity.y, t.body->velocity.z})
        mix(x);
    }
    return std::pair{h, c->gameObject()->position()};
  };
  const auto a = once();
  const auto b = once();
  EXPECT_EQ(a.first, b.first);
  // Two vehicles that never moved would also hash the same, so the distance is checked too.
  EXPECT_GT(a.second.z, 50.f);  // it did ride, over the wedge and on
}

}  // namespace
}  // namespace rl::kits
