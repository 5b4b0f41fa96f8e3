// The physics contract, continued: raycasts, particle rays, content settings, bad input, leaving
// the world and repeating a run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/physics_support.h"
#include "engine/reflect.h"
#include "engine/render.h"

namespace rl {
namespace {

using namespace physics_test;
// ------------------------------------------------------------------------------------- queries

struct RayCase {
  // Becomes the test's suffix through the lambda at the end of the table, so it must be unique
  // there and hold only characters googletest accepts in a test name.
  const char* name;
  // dir need not have unit length; the test normalizes it itself before working out the expected
  // point.
  glm::vec3 origin, dir;
  float maxDistance;
  const char* hit;  // nullptr: nothing
  // Measured in world units along the ray, not in multiples of dir: with dir {3, 0, 0} the Box is
  // still 4 away.
  float distance;
  glm::vec3 normal;
};

// Physics supplies the engine and helpers, WithParamInterface adds GetParam(); a fixture needs
// both to be used with TEST_P.
class PhysicsRaycast : public Physics, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycast, HitsTheNearestSolidColliderItEnters) {
  const RayCase& p = GetParam();
  box("Box", {5, 0, 0}, {2, 2, 2});  // x from 4 to 6
  // A trigger spanning x 1.5 to 2.5, in front of the Box for a ray along +x from the origin. A
  // raycast that counted triggers would report it at 1.5 instead of the Box at 4.
  box("Mist", {2, 0, 0}, {1, 4, 4}, true);
  GameObject* ball = e.create("Ball");
  ball->setPosition({10, 0, 0});
  // Fills x 9 to 11. From x = 5, inside the Box, it is 9 - 5 = 4 away; from x = 20 looking back it
  // is 20 - 11 = 9 away.
  ball->add<SphereCollider>()->radius = 1;
  std::optional<RaycastHit> h = world().raycast(p.origin, p.dir, p.maxDistance);
  // A miss ends here, so distance and normal mean nothing in such rows, and the zero vector of
  // NoDirection never reaches the normalize below.
  if (!p.hit) {
    EXPECT_FALSE(h.has_value());
    return;
  }
  // An ASSERT, because the lines below dereference the optional.
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->collider->gameObject()->name(), p.hit);
  EXPECT_NEAR(h->distance, p.distance, 1e-4f);
  // Ties the point to the distance: for dir {3, 0, 0} the unit direction is {1, 0, 0} and the
  // point must be {4, 0, 0}.
  EXPECT_NEAR(glm::length(h->point - (p.origin + glm::normalize(p.dir) * p.distance)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(h->normal - p.normal), 0, 1e-4f);
}

// The rows share one layout. The Box's near face is at x = 4, so a limit of 3.9 misses it by 0.1.
// A ray starting inside the Box does not hit it and goes on to the Ball. At y = 3 the ray clears
// the Box and Ball, whose tops are at y = 1, and the Mist, whose top is at 2.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsRaycast,
    ::testing::Values(RayCase{"ThroughTheTriggerIntoTheBox", {0, 0, 0}, {1, 0, 0}, 100, "Box", 4, {-1, 0, 0}},
                      RayCase{"LengthNeedNotBeOne", {0, 0, 0}, {3, 0, 0}, 100, "Box", 4, {-1, 0, 0}},
                      RayCase{"TooShort", {0, 0, 0}, {1, 0, 0}, 3.9f, nullptr, 0, {}},
                      RayCase{
                          "FromInsideTheBoxOnToTheBall", {5, 0, 0}, {1, 0, 0}, 100, "Ball", 4, {-1, 0, 0}},
                      RayCase{"BallFromBehind", {20, 0, 0}, {-1, 0, 0}, 100, "Ball", 9, {1, 0, 0}},
                      RayCase{"DownOntoTheTop", {5, 10, 0}, {0, -1, 0}, 100, "Box", 9, {0, 1, 0}},
                      RayCase{"PassesAbove", {0, 3, 0}, {1, 0, 0}, 100, nullptr, 0, {}},
                      RayCase{"NoDirection", {0, 0, 0}, {0, 0, 0}, 100, nullptr, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An emitter at the origin aimed at a solid box, with a Recorder on both sides so that a hit can
// be checked from the shooter's view and from the target's. The members are public because the
// setup functions of QuietCase change them from outside the class.
class PhysicsParticles : public Physics {
 public:
  void SetUp() override {
    gun = e.create("Gun");  // at the origin, facing +z
    ps = gun->add<ParticleSystem>();
    ps->stop();  // it played as it was added
    ps->collisionEnabled = true;
    // Well beyond the Saucer, whose near face is at z = 9, so range does not decide the outcome
    // unless a case shortens it.
    ps->collisionRange = 20;
    gunLog = gun->add<Recorder>();
    // Two units deep around z = 10: its near face, where the line of fire enters, is at z = 9.
    target = box("Saucer", {0, 0, 10}, {2, 2, 2});
    targetLog = target->add<Recorder>();
  }
  GameObject* gun = nullptr;
  ParticleSystem* ps = nullptr;
  Recorder* gunLog = nullptr;
  GameObject* target = nullptr;
  Recorder* targetLog = nullptr;
};

// The logs hold changes of target, while collisionEvents holds the hits for one pair of emitter
// and object. The test follows both through start, change of target, stop and restart.
TEST_F(PhysicsParticles, PlayingEmitterReportsEachNewObjectInItsLineOfFire) {
  // The emitter was stopped in SetUp, so an aimed but idle gun must stay silent.
  steps(3);
  EXPECT_TRUE(gunLog->events.empty());
  ps->play();
  // Ten steps with the same object in line still give one event per side: a target that stays is
  // not reported again.
  steps(10);
  EXPECT_EQ(gunLog->events, Strings{"particle:Saucer"});
  EXPECT_EQ(targetLog->events, Strings{"particle:Gun"});
  std::vector<ParticleCollisionEvent> ev = world().collisionEvents(*ps, *target);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].collider, target->get<BoxCollider>());
  EXPECT_NEAR(glm::length(ev[0].intersection - glm::vec3(0, 0, 9)), 0, 1e-4f);
  // The query is keyed by the object that was struck, so asking for the gun itself finds nothing.
  EXPECT_TRUE(world().collisionEvents(*ps, *gun).empty());

  // A nearer object steps into the line, then leaves it: each change of target is a new hit.
  GameObject* drone = box("Drone", {0, 0, 5}, {1, 1, 1});
  // The Drone's near face is at z = 4.5, ahead of the Saucer's at 9, so it takes over as the
  // target.
  steps(2);
  // With the Drone inactive the line reaches the Saucer again. It counts as new although it was
  // hit before, which makes the third event.
  drone->setActive(false);
  steps(2);
  EXPECT_EQ(gunLog->events, (Strings{"particle:Saucer", "particle:Drone", "particle:Saucer"}));

  // Stopping empties the stored hits and forgets the current target, so after play() the same
  // Saucer is reported afresh: three events plus one make four.
  ps->stop();
  steps(2);
  EXPECT_TRUE(world().collisionEvents(*ps, *target).empty());
  ps->play();
  steps(2);
  EXPECT_EQ(gunLog->events.size(), 4u);
}

struct QuietCase {
  const char* name;
  // Takes the whole fixture, so a case can alter the gun, the emitter, the target or the engine's
  // scene.
  std::function<void(PhysicsParticles&)> setup;
};

class PhysicsParticlesQuiet : public PhysicsParticles, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(PhysicsParticlesQuiet, NothingIsReported) {
  // Playing comes first so that each case differs from a firing gun by its own setup alone;
  // Stopped undoes this very call.
  ps->play();
  // Must run before the first step, or the gun could hit the Saucer before the case has changed
  // anything.
  GetParam().setup(*this);
  steps(5);
  EXPECT_TRUE(gunLog->events.empty());
  EXPECT_TRUE(targetLog->events.empty());
}

// OutOfRange sets 8.9 against a near face at z = 9, just short, so the range must be compared with
// the surface and not with the centre at 10.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsParticlesQuiet,
    ::testing::Values(QuietCase{"Stopped", [](PhysicsParticles& t) { t.ps->stop(); }},
                      QuietCase{"CollisionOff", [](PhysicsParticles& t) { t.ps->collisionEnabled = false; }},
                      QuietCase{"OutOfRange", [](PhysicsParticles& t) { t.ps->collisionRange = 8.9f; }},
                      QuietCase{"AimedAway",
                                [](PhysicsParticles& t) {
                                  // A quarter turn about y swings the line of fire from the z axis
                                  // to the x axis, where nothing stands.
                                  t.gun->setEulerAngles({0, 90, 0});
                                }},
                      QuietCase{"TargetIsATrigger",
                                [](PhysicsParticles& t) { t.target->get<BoxCollider>()->isTrigger = true; }},
                      // the gun rides on a body whose hull stands in the line of fire
                      QuietCase{"OwnBody",
                                [](PhysicsParticles& t) {
                                  // The Hull is a child of the Car and so belongs to its
                                  // Rigidbody. Once the gun is a child too, both share one body,
                                  // and the emitter must not report its own.
                                  GameObject* car = t.e.create("Car");
                                  car->add<Rigidbody>()->useGravity = false;
                                  t.e.create("Hull", car)->add<BoxCollider>()->center = {0, 0, 3};
                                  t.gun->setParent(car);
                                  // Removes the Saucer so that the Hull is all that is left in
                                  // line; a ray passing through the Hull would otherwise hit the
                                  // Saucer and fail the case for another reason.
                                  t.target->setActive(false);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------- content and repeats

TEST_F(Physics, CopiesOfATemplateCarryEverySettingAndCanBePushedByName) {
  // Built outside the engine and owned here until addTemplate takes it over; afterwards the plain
  // pointer t is the way to reach it.
  auto tpl = std::make_unique<GameObject>("Rocket");
  auto* rb = tpl->add<Rigidbody>();
  rb->mass = 3;
  rb->drag = 0.5f;
  rb->angularDrag = 2;
  rb->useGravity = false;
  rb->constraints = FreezeRotation;
  rb->interpolation = 1;
  rb->collisionDetectionMode = 2;
  auto* sphere = tpl->add<SphereCollider>();
  sphere->radius = 0.25f;
  sphere->center = {0, 1, 0};
  sphere->isTrigger = true;
  auto* wheel = tpl->add<WheelCollider>();
  wheel->suspensionDistance = 0.2f;
  wheel->steerAngle = 15;
  GameObject* t = e.addTemplate(std::move(tpl));

  GameObject* copy = e.instantiate(*t);
  auto* crb = copy->get<Rigidbody>();
  // Exact comparisons are right even for the floats, since a copied setting goes through no
  // arithmetic.
  EXPECT_EQ(crb->mass, 3);
  EXPECT_EQ(crb->drag, 0.5f);
  EXPECT_EQ(crb->angularDrag, 2);
  EXPECT_FALSE(crb->useGravity);
  EXPECT_EQ(crb->constraints, FreezeRotation);
  EXPECT_EQ(crb->interpolation, 1);
  EXPECT_EQ(crb->collisionDetectionMode, 2);
  EXPECT_EQ(copy->get<SphereCollider>()->radius, 0.25f);
  EXPECT_EQ(copy->get<SphereCollider>()->center, glm::vec3(0, 1, 0));
  EXPECT_TRUE(copy->get<SphereCollider>()->isTrigger);
  EXPECT_EQ(copy->get<WheelCollider>()->suspensionDistance, 0.2f);
  EXPECT_EQ(copy->get<WheelCollider>()->steerAngle, 15);

  // Finds the method by its name in the registry, as a caller without the C++ type would; the
  // ASSERT guards the call through the pointer.
  const OpInfo* push = registry::of(*crb).op("addForce");
  ASSERT_NE(push, nullptr);
  // The force mode is passed as text, so the call must also turn the name into the enum value.
  const Value args[] = {Value(glm::vec3(0, 0, 6)), Value("Impulse")};
  push->call(*crb, args);
  steps(1);
  // An impulse of 6 on mass 3 gives a speed of 2; drag of 0.5 over one 0.02 s step then takes off
  // 1%, leaving 1.98.
  EXPECT_NEAR(crb->velocity.z, 2 * (1 - 0.5f * 0.02f), 1e-5f);
}

struct BadCase {
  const char* name;
  // Receives the Part, a child of the inactive Car, and puts one wrongly set component on it.
  std::function<void(GameObject*)> add;
  const char* message;
};

class PhysicsBadContent : public Physics, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PhysicsBadContent, IsReportedWithTheObjectAndTheField) {
  GameObject* car = e.create("Car");
  car->setActive(false);  // set up as content is, before it comes alive
  GetParam().add(e.create("Part", car));
  // Nothing may be logged while the Car is inactive: fields are checked on activation, so content
  // can add a component first and fill it in afterwards.
  EXPECT_FALSE(e.platform.log.contains(GetParam().message));
  car->setActive(true);
  EXPECT_TRUE(e.platform.log.contains(GetParam().message)) << GetParam().message;
  EXPECT_TRUE(e.platform.log.contains("'Car/Part'"));
  steps(5);  // and the world goes on
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsBadContent,
    ::testing::Values(BadCase{"ZeroMass", [](GameObject* g) { g->add<Rigidbody>()->mass = 0; },
                              "mass must be a positive number"},
                      BadCase{"NegativeMass", [](GameObject* g) { g->add<Rigidbody>()->mass = -3; },
                              "mass must be a positive number"},
                      BadCase{"NegativeSize",
                              [](GameObject* g) {
                                g->add<BoxCollider>()->size = {1, -1, 1};
                              },
                              "size must be above zero on every axis"},
                      BadCase{"FlatBox",
                              [](GameObject* g) {
                                // Zero is refused like a negative size: a box needs some thickness
                                // on every axis.
                                g->add<BoxCollider>()->size = {1, 0, 1};
                              },
                              "size must be above zero on every axis"},
                      BadCase{"NaNSize",
                              [](GameObject* g) {
                                // NaN compares false with everything, so a plain "size <= 0" check
                                // would let it through; it has a message of its own.
                                g->add<BoxCollider>()->size = {1, NAN, 1};
                              },
                              "center and size must be finite numbers"},
                      BadCase{"NegativeRadius", [](GameObject* g) { g->add<SphereCollider>()->radius = -1; },
                              "radius must be above zero"},
                      BadCase{"ZeroWheel", [](GameObject* g) { g->add<WheelCollider>()->radius = 0; },
                              "radius must be above zero"},
                      BadCase{"ShortTerrain",
                              [](GameObject* g) {
                                auto* t = g->add<TerrainCollider>();
                                // 3 x 3 asks for 9 samples and the next line gives 2.
                                t->columns = t->rows = 3;
                                t->heights = {0, 1};
                              },
                              "heights must hold columns x rows samples"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NonFiniteCase {
  const char* name;
  // Called twice on the same body, so it must be repeatable.
  std::function<void(Rigidbody*)> spoil;
  const char* message;
};

class PhysicsNonFinite : public Physics, public ::testing::WithParamInterface<NonFiniteCase> {};

// A value that is not a number never reaches the world: it is logged once with the object and the
// field, the body goes on from a sound state, and its neighbours are untouched.
TEST_P(PhysicsNonFinite, IsLoggedOnceAndNeverSpreads) {
  floor();
  Rigidbody* rb = cube("Crate", {0, 2, 0});
  Rigidbody* other = cube("Other", {3, 2, 0});
  steps(2);
  // The Crate is already falling, so the bad value meets a body in motion. The steps that follow
  // give the world time to notice it before the second dose.
  GetParam().spoil(rb);
  steps(3);
  // The same fault again on the same body must add no second line to the log.
  GetParam().spoil(rb);
  steps(100);
  EXPECT_TRUE(e.platform.log.contains(GetParam().message)) << GetParam().message;
  EXPECT_TRUE(e.platform.log.contains("'Crate'"));
  size_t count = 0;
  // Counts matching entries, since contains() cannot tell one report from two.
  for (const auto& line : e.platform.log.entries())
    count += line.text.find(GetParam().message) != std::string::npos;
  EXPECT_EQ(count, 1u);
  // Other was never spoiled; checking it beside the Crate shows that the bad value did not spread
  // to a neighbour.
  for (Rigidbody* b : {rb, other}) {
    const glm::vec3 p = b->gameObject()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(b->velocity.x) && std::isfinite(b->velocity.y) && std::isfinite(b->velocity.z));
    EXPECT_NEAR(p.y, 0.5f, 5e-3f);  // both came to rest on the floor
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsNonFinite,
                         ::testing::Values(NonFiniteCase{"Velocity",
                                                         [](Rigidbody* rb) {
                                                           rb->velocity = {NAN, 0, 0};
                                                         },
                                                         "velocity must be finite numbers"},
                                           NonFiniteCase{"Force",
                                                         [](Rigidbody* rb) {
                                                           // Infinity is tested as well as NaN: it is a
                                                           // different value that a check for NaN alone would
                                                           // miss.
                                                           rb->addForce({0, INFINITY, 0});
                                                         },
                                                         "forces added must be finite numbers"},
                                           NonFiniteCase{"Torque",
                                                         [](Rigidbody* rb) {
                                                           rb->addTorque({NAN, 0, 0});
                                                         },
                                                         "torques added must be finite numbers"},
                                           NonFiniteCase{"Position",
                                                         [](Rigidbody* rb) {
                                                           // Goes through the GameObject and not the Rigidbody,
                                                           // so the world must also check positions it reads
                                                           // back from the scene.
                                                           rb->gameObject()->setPosition({0, NAN, 0});
                                                         },
                                                         "position and rotation must be finite numbers"},
                                           NonFiniteCase{
                                               "MovePosition",
                                               [](Rigidbody* rb) {
                                                 rb->movePosition({INFINITY, 0, 0});
                                               },
                                               "movePosition / moveRotation must be finite numbers"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body that falls out of the world is told once and no longer simulated; put back, it goes on.
TEST_F(Physics, ABodyBelowTheWorldIsReportedOnceAndParked) {
  floor();
  Rigidbody* rb = cube("Stray", {30, 2, 0});  // beside the floor: nothing beneath
  // 400 steps of 0.02 s are 8 s of falling, enough to pass the depth at which the body is given
  // up.
  steps(400);
  const float y = rb->gameObject()->position().y;
  EXPECT_LT(y, -100.f);
  EXPECT_TRUE(e.platform.log.contains("fell below the world"));
  steps(100);
  // Compared exactly: a parked body must not move at all, not even by a rounding error.
  EXPECT_EQ(rb->gameObject()->position().y, y);  // no longer falling
  EXPECT_EQ(rb->velocity, glm::vec3(0));
  size_t count = 0;
  for (const auto& line : e.platform.log.entries())
    count += line.text.find("fell below the world") != std::string::npos;
  // Counted after the further 100 steps, so a report repeated on every step would show up.
  EXPECT_EQ(count, 1u);
  // Setting the position is all it takes to bring the body back into the simulation; no other call
  // is made.
  rb->gameObject()->setPosition({0, 2, 0});  // a respawn
  steps(100);
  EXPECT_NEAR(rb->gameObject()->position().y, 0.5f, 5e-3f);
}

// ------------------------------------------------------------------------------------ terrain

// A level's hills as content writes them: a grid of heights under a TerrainCollider, loaded from
// the files; a body dropped on a hill rests on its slope, rays from above meet it, from below pass.
TEST(PhysicsTerrain, LoadedFromContentHoldsBodiesAndAnswersRays) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's files; the
  // next line clears what an earlier process with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("rl_terrain_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the library opens it.
  std::ofstream(dir / "build.json") << R"({ "scenes": ["Hills"] })";
  // 5 x 5 samples 2 m apart: a ridge along x, 2 m high in the middle row, 0 at the edges.
  std::ofstream(dir / "scenes" / "Hills.json") << R"({ "objects": [
    { "name": "Ground", "position": [0, 0, 0], "components": [ { "class": "TerrainCollider",
      "columns": 5, "rows": 5, "spacing": 2,
      "heights": [0, 0, 0, 0, 0,  1, 1, 1, 1, 1,  2, 2, 2, 2, 2,  1, 1, 1, 1, 1,  0, 0, 0, 0, 0] } ] },
    { "name": "Crate", "position": [0, 6, 0], "components": [
      { "class": "Rigidbody" }, { "class": "SphereCollider", "radius": 0.5 } ] } ] })";
  Engine e;
  auto lib = content::ContentLibrary::open(dir.string());
  lib->install(e);
  std::string err;
  ASSERT_TRUE(e.loadSceneNow("Hills", &err)) << err;
  // One frame lasts exactly one fixed step, so 200 frames give the crate 200 steps to settle.
  e.time.frameDuration = e.time.fixedDeltaTime;
  e.frames(200);
  GameObject* crate = nullptr;
  for (auto& r : e.roots(Realm::Scene))
    if (r->name() == "Crate") crate = r.get();
  ASSERT_NE(crate, nullptr);
  EXPECT_NEAR(crate->position().y, 2.5f, 0.05f);  // on the crest: 2 m plus its radius
  PhysicsWorld& w = e.module<PhysicsWorld>();
  std::optional<RaycastHit> down = w.raycast({3, 10, 1}, {0, -1, 0}, 20);
  ASSERT_TRUE(down.has_value());
  // The ground is 2 high at z = 0 and 1 at z = 2, so at z = 1 it is 1.5.
  EXPECT_NEAR(down->point.y, 1.5f, 1e-3f);  // half way down the ridge's side (z = 1)
  // The side falls 1 over a run of 2, so the normal is {0, 2, 1} / sqrt(5): about 0.89 up and 0.45
  // along z.
  EXPECT_GT(down->normal.y, 0.8f);
  EXPECT_GT(down->normal.z, 0.f);  // facing down the slope, away from the crest
  // The ray runs from y = -5 to 15 and crosses the ground at 1.5, so it is the direction, not the
  // length, that makes it miss.
  EXPECT_FALSE(w.raycast({3, -5, 1}, {0, 1, 0}, 20).has_value());  // from beneath: no ground
  fs::remove_all(dir);
}

// The same scene run twice from scratch gives the same bodies and the same events, bit for bit.
TEST(PhysicsDeterminism, SameInputsSameResults) {
  // Each call builds its own Engine, so nothing carries over from the first run to the second.
  auto run = [] {
    Engine e;
    e.time.frameDuration = 1.f / 60;
    auto* ground = e.create("Ground");
    ground->setPosition({0, -0.5f, 0});
    ground->add<BoxCollider>()->size = {20, 1, 20};
    auto* zone = e.create("Zone");
    zone->setPosition({0, 1, 0});
    auto* zc = zone->add<BoxCollider>();
    // With the centre at y = 1 the zone reaches from the ground up to y = 2, so crates falling
    // near the middle enter it.
    zc->size = {4, 2, 4};
    zc->isTrigger = true;
    auto* log = zone->add<Recorder>();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
      auto* g = e.create("Crate" + std::to_string(i));
      // Two rows of three, each crate one unit higher than the last so that they land at different
      // times: i = 4 starts at {0, 6, 1}.
      g->setPosition({float(i % 3) - 1, 2.f + i, float(i / 3)});
      g->setEulerAngles({0, 15.f * i, 0});
      g->add<BoxCollider>();
      auto* rb = g->add<Rigidbody>();
      rb->mass = 1 + i;
      rb->drag = 0.1f * i;
      // Mass, drag, push and spin all grow with i, so the six bodies behave differently. For i = 4
      // the impulse {8, 0, -4} on mass 5 changes the velocity by {1.6, 0, -0.8}.
      rb->addForce({i * 2.f, 0, -i * 1.f}, ForceMode::Impulse);
      rb->addTorque({0, 1.f * i, 0}, ForceMode::VelocityChange);
      bodies.push_back(rb);
    }
    e.frames(240);
    std::vector<float> state;
    for (auto* rb : bodies) {
      const glm::vec3 p = rb->gameObject()->position();
      const glm::quat q = rb->gameObject()->rotation();
      // Ten floats per body, 60 in all, always in the order of creation so that the two runs line
      // up.
      state.insert(state.end(),
                   {p.x, p.y, p.z, q.w, q.x, q.y, q.z, rb->velocity.x, rb->velocity.y, rb->velocity.z});
    }
    // The pair holds copies; the Recorder and the bodies go away with the Engine when the lambda
    // returns.
    return std::make_pair(state, log->events);
  };
  const auto first = run();
  const auto second = run();
  // Exact equality, with no tolerance. A NaN would fail here too, as it never equals itself.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  // Two empty logs would also be equal, so this makes sure that the zone recorded something to
  // compare.
  EXPECT_FALSE(first.second.empty());
}

}  // namespace
}  // namespace rl
