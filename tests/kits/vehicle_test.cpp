#include "kits/vehicle/vehicle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace rl::kits {
namespace {

constexpr float kKmh = 3.6f;

// A long flat strip (top face at y = 0 along +z), a vehicle standing on it facing +z, the manager
// with one mobile button per role.
class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ground = e.create("Ground");
    ground->setPosition({0, -0.5f, 0});
    ground->add<BoxCollider>()->size = {40, 1, groundLength};

    auto* mgrObj = e.create("Vehicles");
    manager = mgrObj->add<VehicleManager>();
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
      w->localPosition = at;
      auto* wc = w->add<WheelCollider>();
      wc->radius = 0.35f;
      wc->suspensionDistance = 0.2f;
    }
  }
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
  float speed, maxspeed;
  int freeMode;
  float expectKmh;
};

class VehicleCapTest : public VehicleTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(VehicleCapTest, GasAcceleratesAlongForwardUpToTheCap) {
  const CapCase p = GetParam();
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
  VehicleController* c = makeVehicle({0, 0.8f, 0}, 90);  // facing +x
  const glm::vec3 start = pos(c);
  hold(ButtonRole::Gas, true);
  run(2);
  EXPECT_GT(pos(c).x - start.x, 5.f);
  EXPECT_NEAR(pos(c).z, start.z, 0.05f);
}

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
    EXPECT_GT(glm::dot(v, glm::normalize(glm::vec3(f.x, 0, f.z))), 0.99f);
    hold(role, false);
    hold(ButtonRole::Gas, false);
    e.destroy(c->gameObject());
    e.frame();
  }
}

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
  auto along = [&] { return glm::dot(body->velocity, c->gameObject()->forward()); };
  EXPECT_GT(along(), 15.f);
  run(0.9f);
  EXPECT_GT(along(), 0.f);  // the tyres brake at about 1 g: 16 m/s take over a second and a half
  run(1.1f);
  EXPECT_LE(along(), 0.f);
  run(8);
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
  run(2);
  EXPECT_LT(c->currentSpeedKmh(), 0.1f);
}

TEST_F(VehicleTest, DisabledControllerIgnoresGasWhileTheBodyRollsOn) {
  VehicleController* c = makeVehicle();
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
  c->speed = 40;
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
  parked->isPlayer = false;
  other->setActive(true);
  e.frames(30);
  EXPECT_EQ(manager->activePlayerVehicle.get(), player);
  hold(ButtonRole::Gas, true);
  run(1);
  EXPECT_GT(player->currentSpeedKmh(), 20.f);
  EXPECT_LT(parked->currentSpeedKmh(), 0.1f);
}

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
  manager->resetVehicle();
  EXPECT_NEAR(go->up().y, 1.f, 1e-4f);
  EXPECT_NEAR(glm::distance(go->position(), at + glm::vec3(0, 1, 0)), 0.f, 1e-4f);
  EXPECT_EQ(body->velocity, glm::vec3(0));
  EXPECT_EQ(body->angularVelocity, glm::vec3(0));
  const glm::vec3 f = go->forward();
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
  EXPECT_NEAR(
      glm::distance(camObj->position(), t - glm::vec3(0, 0, cam->distance) + glm::vec3(0, cam->height, 0)),
      0.f, 0.5f);  // the vehicle moved on in the frame's late step at most
  EXPECT_GT(camObj->forward().z, 0.8f);
  EXPECT_GT(cam->childCamera->fieldOfView, cam->minimumFOV);
  EXPECT_LE(cam->childCamera->fieldOfView, cam->maximumFOV);
}

TEST_F(VehicleTest, ButtonReleasedWhenHidden) {
  VehicleButton* gas = manager->button(ButtonRole::Gas);
  gas->onPointerDown();
  EXPECT_TRUE(gas->pressed);
  gas->gameObject()->setActive(false);
  EXPECT_FALSE(gas->pressed);
  EXPECT_EQ(manager->button(ButtonRole::Boost)->role, ButtonRole::Boost);
}

}  // namespace
}  // namespace rl::kits
