#include "engine/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/render.h"

namespace rl {
namespace {

using Strings = std::vector<std::string>;

// Writes every physics callback its object receives as "kind:other", and can act from inside one.
class Recorder : public Component {
 public:
  Strings events;
  std::vector<Collision> collisions;
  std::function<void(const std::string& kind, Collider* other)> hook;

  void onTriggerEnter(Collider* o) override { note("enter", o); }
  void onTriggerStay(Collider* o) override { note("stay", o); }
  void onTriggerExit(Collider* o) override { note("exit", o); }
  void onCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    note("collision", c.collider);
  }
  void onParticleCollision(GameObject* o) override { events.push_back("particle:" + o->name()); }

 private:
  void note(const std::string& kind, Collider* o) {
    events.push_back(kind + ":" + o->gameObject()->name());
    if (hook) hook(kind, o);
  }
};

// Moves its object to `target` in the frame step, as a level script moving a kinematic body would.
class ScriptMover : public Component {
 public:
  std::optional<glm::vec3> target;
  void update() override {
    if (target) gameObject()->setPosition(*target);
    target.reset();
  }
};

Strings since(const Strings& all, size_t from) {
  return Strings(all.begin() + std::min(from, all.size()), all.end());
}

class Physics : public ::testing::Test {
 public:
  Physics() { e.time.frameDuration = e.time.fixedDeltaTime; }  // one physics step per frame

  GameObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
    GameObject* g = e.create(name);
    g->setPosition(pos);
    auto* c = g->add<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return g;
  }
  // A flat floor whose top face is y = 0, reaching from -half to +half in x and z.
  GameObject* floor(float half = 10, float thickness = 1) {
    return box("Ground", {0, -thickness / 2, 0}, {2 * half, thickness, 2 * half});
  }
  Rigidbody* cube(const std::string& name, glm::vec3 pos, bool gravity = true) {
    auto* rb = box(name, pos, glm::vec3(1))->add<Rigidbody>();
    rb->useGravity = gravity;
    return rb;
  }
  // A body held by four wheels, each centre 0.3 below the body's origin.
  Rigidbody* wheeled(const std::string& name, glm::vec3 pos) {
    GameObject* g = e.create(name);
    g->setPosition(pos);
    auto* rb = g->add<Rigidbody>();
    for (glm::vec3 at : {glm::vec3(-0.6f, -0.3f, 1), glm::vec3(0.6f, -0.3f, 1), glm::vec3(-0.6f, -0.3f, -1),
                         glm::vec3(0.6f, -0.3f, -1)}) {
      GameObject* w = e.create("Wheel", g);
      w->localPosition = at;
      w->add<WheelCollider>();  // radius 0.4, suspension 0.3
    }
    return rb;
  }
  void steps(int n) { e.frames(n); }
  PhysicsWorld& world() { return e.module<PhysicsWorld>(); }

  Engine e;
};

// ------------------------------------------------------------------------------------- bodies

struct RestCase {
  const char* name;
  bool wheels;
  float dropFrom;
  float floorThickness;
  float restY;  // where the body's origin comes to rest
};

class PhysicsRest : public Physics, public ::testing::WithParamInterface<RestCase> {
 protected:
  Rigidbody* make(glm::vec3 pos) { return GetParam().wheels ? wheeled("Body", pos) : cube("Body", pos); }
  bool wheelsGrounded(Rigidbody* rb) {
    std::vector<WheelCollider*> w;
    rb->gameObject()->getAllInChildren(w);
    for (auto* x : w)
      if (!x->isGrounded()) return false;
    return !w.empty();
  }
};

TEST_P(PhysicsRest, FallsOntoAStaticBoxAndRestsOnIt) {
  const RestCase& p = GetParam();
  floor(10, p.floorThickness);
  Rigidbody* rb = make({0, p.dropFrom, 0});
  steps(5);
  EXPECT_FALSE(rb->grounded());
  EXPECT_LT(rb->velocity.y, 0);
  steps(400);
  EXPECT_NEAR(rb->gameObject()->position().y, p.restY, 5e-3f);
  EXPECT_NEAR(rb->velocity.y, 0, 1e-3f);
  EXPECT_TRUE(rb->grounded());
  if (p.wheels) {
    EXPECT_TRUE(wheelsGrounded(rb));
  }
}

TEST_P(PhysicsRest, RidingOffTheEdgeFalls) {
  const RestCase& p = GetParam();
  floor(5, p.floorThickness)->get<BoxCollider>()->friction = 0;  // ends at z = 5; ice, so a box slides
  Rigidbody* rb = make({0, p.restY + 0.05f, 0});
  steps(50);
  rb->velocity = {0, 0, 4};  // along the wheels' heading: they roll
  steps(30);                 // z = 2.4: still over the floor
  EXPECT_NEAR(rb->gameObject()->position().y, p.restY, 5e-3f);
  EXPECT_TRUE(rb->grounded());
  steps(70);  // z = 8
  EXPECT_GT(rb->gameObject()->position().z, 7.f);
  EXPECT_LT(rb->gameObject()->position().y, p.restY - 1.f);
  EXPECT_LT(rb->velocity.y, -3.f);
  EXPECT_FALSE(rb->grounded());
  if (p.wheels) {
    EXPECT_FALSE(wheelsGrounded(rb));
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsRest,
                         ::testing::Values(RestCase{"Box", false, 5, 1, 0.5f},
                                           // the springs rest half pushed in: wheel centres radius +
                                           // half the travel (0.55) above the top
                                           RestCase{"Wheels", true, 5, 1, 0.85f},
                                           // 60 m/s at the plate: far more than its thickness per step
                                           RestCase{"BoxFastOntoThinPlate", false, 200, 0.1f, 0.5f},
                                           RestCase{"WheelsFastOntoThinPlate", true, 200, 0.1f, 0.85f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
  const char* name;
  ForceMode mode;
  bool relative;
  glm::vec3 expectVelocity;  // after one step, for a push of 10 along the body's z with mass 2
};

class PhysicsForces : public Physics, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForces, PushesChangeVelocityOnceAtTheNextStep) {
  const ForceCase& p = GetParam();
  Rigidbody* rb = cube("Body", {0, 0, 0}, false);
  rb->mass = 2;
  rb->gameObject()->setEulerAngles({0, 90, 0});  // the body's z is the world's x
  if (p.relative)
    rb->addRelativeForce({0, 0, 10}, p.mode);
  else
    rb->addForce({0, 0, 10}, p.mode);
  EXPECT_EQ(rb->velocity, glm::vec3(0));
  steps(1);
  EXPECT_NEAR(rb->velocity.x, p.expectVelocity.x, 1e-5f);
  EXPECT_NEAR(rb->velocity.z, p.expectVelocity.z, 1e-5f);
  const glm::vec3 after = rb->velocity;
  const glm::vec3 at = rb->gameObject()->position();
  steps(1);
  EXPECT_EQ(rb->velocity, after);  // spent: no drag, nothing more added
  EXPECT_NEAR(glm::length(rb->gameObject()->position() - at), glm::length(after) * 0.02f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsForces,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, {0, 0, 0.1f}},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, {0, 0, 0.2f}},
                      ForceCase{"Impulse", ForceMode::Impulse, false, {0, 0, 5}},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, {0, 0, 10}},
                      ForceCase{"RelativeImpulse", ForceMode::Impulse, true, {5, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, TorqueTurnsTheBodyAndDragSlowsBothMotions) {
  Rigidbody* rb = cube("Body", {0, 0, 0}, false);
  rb->drag = 1;
  rb->angularDrag = 1;
  rb->velocity = {10, 0, 0};
  rb->addRelativeTorque({0, 2, 0}, ForceMode::VelocityChange);
  steps(50);
  // Each step keeps 1 - drag * dt of the speed.
  EXPECT_NEAR(rb->velocity.x, 10 * std::pow(0.98f, 50), 1e-3f);
  EXPECT_NEAR(rb->angularVelocity.y, 2 * std::pow(0.98f, 50), 1e-4f);
  // Turned by the sum of the decaying spin: 2 * dt * (0.98 + 0.98^2 + ... + 0.98^50) radians.
  EXPECT_NEAR(rb->gameObject()->eulerAngles().y, 71.40f, 0.05f);

  Rigidbody* still = cube("Still", {0, 0, 5}, false);
  still->velocity = {3, 0, 0};
  steps(50);
  EXPECT_EQ(still->velocity, glm::vec3(3, 0, 0));  // no drag, no loss
}

struct FreezeCase {
  const char* name;
  int constraints;
  bool movesX, movesY, movesZ, turns;
};

class PhysicsConstraints : public Physics, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(PhysicsConstraints, FrozenAxesDoNotMove) {
  const FreezeCase& p = GetParam();
  Rigidbody* rb = cube("Body", {0, 10, 0});
  rb->constraints = p.constraints;
  rb->velocity = {3, 0, 3};
  rb->angularVelocity = {0, 1, 0};
  rb->addForce({5, 5, 5}, ForceMode::VelocityChange);
  steps(20);
  const glm::vec3 pos = rb->gameObject()->position();
  EXPECT_EQ(pos.x != 0, p.movesX);
  EXPECT_EQ(pos.y != 10, p.movesY);
  EXPECT_EQ(pos.z != 0, p.movesZ);
  EXPECT_EQ(rb->gameObject()->eulerAngles().y != 0, p.turns);
  if (!p.movesY) {
    EXPECT_EQ(rb->velocity.y, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsConstraints,
    ::testing::Values(FreezeCase{"None", None, true, true, true, true},
                      FreezeCase{"PositionX", FreezePositionX, false, true, true, true},
                      FreezeCase{"PositionYHoldsAgainstGravity", FreezePositionY, true, false, true, true},
                      FreezeCase{"PositionXZ", FreezePositionX | FreezePositionZ, false, true, false, true},
                      FreezeCase{"RotationY", FreezeRotationY, true, true, true, false},
                      FreezeCase{"All", FreezeAll, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, KinematicBodiesAreNotMovedByPhysics) {
  floor();
  Rigidbody* rb = cube("Lift", {0, 3, 0});
  rb->isKinematic = true;
  rb->velocity = {5, 0, 0};
  rb->addForce({0, 100, 0}, ForceMode::VelocityChange);
  steps(20);
  EXPECT_EQ(rb->gameObject()->position(), glm::vec3(0, 3, 0));

  rb->movePosition({1, 2, 3});
  EXPECT_EQ(rb->gameObject()->position(), glm::vec3(0, 3, 0));
  steps(1);
  EXPECT_EQ(rb->gameObject()->position(), glm::vec3(1, 2, 3));

  // Released, it falls from rest: it kept no speed from its kinematic time.
  rb->isKinematic = false;
  steps(1);
  EXPECT_EQ(rb->gameObject()->position().x, 1);
  EXPECT_LT(rb->gameObject()->position().y, 2);
}

TEST_F(Physics, DynamicBodiesMeetingPushApartAndBothReportTheCollision) {
  floor(50);
  Rigidbody* hit = cube("Parked", {5, 0.5f, 0});
  Rigidbody* rocket = cube("Rocket", {0, 0.5f, 0});
  auto* parkedLog = hit->gameObject()->add<Recorder>();
  auto* rocketLog = rocket->gameObject()->add<Recorder>();
  steps(5);
  for (Recorder* r : {parkedLog, rocketLog}) {
    r->events.clear();  // both landed on the floor
    r->collisions.clear();
  }
  rocket->velocity = {10, 0, 0};
  steps(50);
  EXPECT_GT(hit->gameObject()->position().x, 5.5f);  // shoved along
  EXPECT_GE(hit->gameObject()->position().x - rocket->gameObject()->position().x, 1.f - 1e-2f);
  // Each hears the other once; a crate knocked off its feet may land on the floor again as well.
  auto named = [](const Recorder* r, const std::string& what) {
    return std::count(r->events.begin(), r->events.end(), what);
  };
  EXPECT_EQ(named(rocketLog, "collision:Parked"), 1);
  EXPECT_EQ(named(parkedLog, "collision:Rocket"), 1);
  auto toParked = std::find_if(rocketLog->collisions.begin(), rocketLog->collisions.end(),
                               [](const Collision& c) { return c.gameObject->name() == "Parked"; });
  ASSERT_NE(toParked, rocketLog->collisions.end());
  EXPECT_LT(toParked->relativeVelocity.x, -5.f);  // the other came at it
}

// ---------------------------------------------------------------------------------- collisions

TEST_F(Physics, CollisionEnterOnceOnLandingAndAgainOnTheNextLanding) {
  auto* groundLog = floor()->add<Recorder>();
  Rigidbody* rb = cube("Crate", {2, 5.5f, 0});
  auto* crateLog = rb->gameObject()->add<Recorder>();
  steps(200);
  EXPECT_EQ(crateLog->events, Strings{"collision:Ground"});
  EXPECT_EQ(groundLog->events, Strings{"collision:Crate"});
  ASSERT_EQ(crateLog->collisions.size(), 1u);
  const Collision& c = crateLog->collisions[0];
  EXPECT_EQ(c.gameObject->name(), "Ground");
  EXPECT_NEAR(c.point.y, 0, 0.02f);
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 5), 0.5f);  // the ground coming up at it

  rb->gameObject()->setPosition({2, 3, 0});
  steps(100);
  EXPECT_EQ(crateLog->events, (Strings{"collision:Ground", "collision:Ground"}));
}

// ------------------------------------------------------------------------------------ triggers

TEST_F(Physics, BodyPassingThroughATriggerGetsEnterStayEachStepAndExit) {
  e.time.frameDuration = 0.05f;                                // two or three physics steps per frame
  GameObject* gate = box("Gate", {5, 0, 0}, {2, 2, 2}, true);  // x from 4 to 6
  auto* gateLog = gate->add<Recorder>();
  gate->add<Recorder>()->setEnabled(false);
  Rigidbody* rb = e.create("Mover")->add<Rigidbody>();
  rb->useGravity = false;
  rb->gameObject()->setPosition({0.05f, 0, 0});
  auto* moverLog = rb->gameObject()->add<Recorder>();
  GameObject* hull = e.create("Hull", rb->gameObject());
  hull->add<BoxCollider>();
  auto* hullLog = hull->add<Recorder>();
  rb->velocity = {5, 0, 0};  // 0.1 per step: inside from x = 3.55 to 6.45, 30 steps
  e.frames(40);              // 100 steps

  Strings expect{"enter:Hull"};
  for (int i = 0; i < 29; ++i) expect.push_back("stay:Hull");
  expect.push_back("exit:Hull");
  EXPECT_EQ(gateLog->events, expect);
  for (auto& s : expect) s.replace(s.find(':') + 1, std::string::npos, "Gate");
  EXPECT_EQ(hullLog->events, expect);   // the collider's own object
  EXPECT_EQ(moverLog->events, expect);  // and its body's
}

using MoveFn = std::function<void(Physics&, Rigidbody*, glm::vec3)>;
struct MoveCase {
  const char* name;
  MoveFn move;
};

class PhysicsKinematicTrigger : public Physics, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PhysicsKinematicTrigger, ReactsAtTheNextStepAfterTheMove) {
  auto* log = box("Zone", {0, 0, 0}, {2, 2, 2}, true)->add<Recorder>();
  Rigidbody* rb = cube("Kin", {-10, 0, 0});
  rb->isKinematic = true;
  rb->gameObject()->add<ScriptMover>();
  steps(3);
  GetParam().move(*this, rb, {0, 0, 0});
  EXPECT_TRUE(log->events.empty());
  steps(1);
  EXPECT_EQ(log->events, Strings{"enter:Kin"});
  steps(1);
  EXPECT_EQ(log->events, (Strings{"enter:Kin", "stay:Kin"}));
  GetParam().move(*this, rb, {10, 0, 0});
  const size_t before = log->events.size();
  steps(3);
  EXPECT_EQ(since(log->events, before), Strings{"exit:Kin"});
  EXPECT_EQ(rb->gameObject()->position(), glm::vec3(10, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsKinematicTrigger,
    ::testing::Values(MoveCase{"TeleportOfTheRoot", [](Physics&, Rigidbody* rb,
                                                       glm::vec3 p) { rb->gameObject()->setPosition(p); }},
                      MoveCase{"MovePosition",
                               [](Physics&, Rigidbody* rb, glm::vec3 p) { rb->movePosition(p); }},
                      // the script moves it in the frame step, after that frame's physics step
                      MoveCase{"ScriptInTheFrameStep",
                               [](Physics& t, Rigidbody* rb, glm::vec3 p) {
                                 rb->gameObject()->get<ScriptMover>()->target = p;
                                 t.e.frame();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
  const char* name;
  bool actOnTrigger;  // else on the body
  std::function<void(Engine&, GameObject*)> act;
  bool lastStay;   // a destroy lands at the frame end: the frame's physics step still sees it
  bool comesBack;  // undoing the act makes it enter again
  std::function<void(GameObject*)> undo;
};

class PhysicsLeave : public Physics, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsLeave, ColliderGoneWhileInsideSendsExitAndNoMoreStays) {
  const LeaveCase& p = GetParam();
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneLog = zone->add<Recorder>();
  Rigidbody* rb = cube("Body", {0, 0, 0}, false);
  auto* bodyLog = rb->gameObject()->add<Recorder>();
  Recorder* witness = p.actOnTrigger ? bodyLog : zoneLog;
  const std::string other = p.actOnTrigger ? "Zone" : "Body";
  steps(3);
  ASSERT_EQ(witness->events, (Strings{"enter:" + other, "stay:" + other, "stay:" + other}));

  GameObject* target = p.actOnTrigger ? zone : rb->gameObject();
  p.act(e, target);
  steps(5);
  Strings expect{"exit:" + other};
  if (p.lastStay) expect.insert(expect.begin(), "stay:" + other);
  EXPECT_EQ(since(witness->events, 3), expect);
  if (p.comesBack) {
    p.undo(target);
    steps(1);
    EXPECT_EQ(since(witness->events, 4), Strings{"enter:" + other});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsLeave,
    ::testing::Values(LeaveCase{"BodyColliderDisabled", false,
                                [](Engine&, GameObject* g) { g->get<BoxCollider>()->setEnabled(false); },
                                false, true, [](GameObject* g) { g->get<BoxCollider>()->setEnabled(true); }},
                      LeaveCase{"BodyDeactivated", false, [](Engine&, GameObject* g) { g->setActive(false); },
                                false, true, [](GameObject* g) { g->setActive(true); }},
                      LeaveCase{"BodyDestroyed", false, [](Engine& e, GameObject* g) { e.destroy(g); }, true,
                                false, nullptr},
                      LeaveCase{"BodyColliderDestroyed", false,
                                [](Engine& e, GameObject* g) { e.destroy(g->get<BoxCollider>()); }, true,
                                false, nullptr},
                      LeaveCase{"TriggerDeactivated", true,
                                [](Engine&, GameObject* g) { g->setActive(false); }, false, true,
                                [](GameObject* g) { g->setActive(true); }},
                      LeaveCase{"TriggerDestroyed", true, [](Engine& e, GameObject* g) { e.destroy(g); },
                                true, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics, ExitIsSentAtTheMomentTheColliderIsDisabled) {
  auto* zoneLog = box("Zone", {0, 0, 0}, {4, 4, 4}, true)->add<Recorder>();
  Rigidbody* rb = cube("Body", {0, 0, 0}, false);
  steps(1);
  rb->gameObject()->get<BoxCollider>()->setEnabled(false);
  EXPECT_EQ(zoneLog->events, (Strings{"enter:Body", "exit:Body"}));
}

TEST_F(Physics, HandlersMayDeactivateDestroyAndCreateDuringDispatch) {
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneLog = zone->add<Recorder>();
  auto* spare = zone->add<Recorder>();
  Strings spareSeen;  // spare is gone after the frame
  spare->hook = [&](const std::string& kind, Collider* o) {
    spareSeen.push_back(kind + ":" + o->gameObject()->name());
  };
  Rigidbody* a = cube("A", {-1, 0, 0}, false);
  Rigidbody* b = cube("B", {1, 0, 0}, false);
  auto* aLog = a->gameObject()->add<Recorder>();
  auto* bLog = b->gameObject()->add<Recorder>();
  // Both arrive in the same step; the first enter hides both, destroys a listener of the zone and
  // puts a new body in.
  zoneLog->hook = [&](const std::string& kind, Collider*) {
    if (kind != "enter" || e.find("C")) return;
    a->gameObject()->setActive(false);
    b->gameObject()->setActive(false);
    e.destroy(spare);
    cube("C", {0, 0, 0}, false);
  };
  steps(1);
  EXPECT_EQ(zoneLog->events, (Strings{"enter:A", "exit:A"}));  // B's enter, not yet sent, is dropped
  EXPECT_EQ(spareSeen, (Strings{"enter:A", "exit:A"}));        // heard the enter before the exit
  EXPECT_EQ(aLog->events, Strings{});                          // hidden before its side of the enter was sent
  EXPECT_EQ(bLog->events, Strings{});
  steps(2);
  EXPECT_EQ(since(zoneLog->events, 2), (Strings{"enter:C", "stay:C"}));
  EXPECT_EQ(spareSeen.size(), 2u);
  EXPECT_EQ(zone->getAll<Recorder>().size(), 1u);
}

// A service first asked for by a handler (a sound played on entry, say) joins the frame while the
// world's step is running.
template <int N>
struct CountingModule : EngineModule {
  explicit CountingModule(Engine&) {}
  int steps = 0;
  void fixedStep(float) override { ++steps; }
};

TEST_F(Physics, HandlersMayBringInANewEngineModule) {
  auto* log = box("Zone", {0, 0, 0}, {4, 4, 4}, true)->add<Recorder>();
  e.module<CountingModule<0>>();  // stepped after the world
  log->hook = [&](const std::string&, Collider*) { e.module<CountingModule<1>>(); };
  cube("Body", {0, 0, 0}, false);
  steps(3);
  EXPECT_EQ(e.module<CountingModule<0>>().steps, 3);
  EXPECT_EQ(e.module<CountingModule<1>>().steps, 3);  // joined the step that created it
}

TEST_F(Physics, KinematicBodiesAndTriggerBodiesTriggerButStaticPairsDoNot) {
  auto* zoneLog = box("Zone", {0, 0, 0}, {4, 4, 4}, true)->add<Recorder>();
  auto* wallLog = box("Wall", {0, 0, 1.2f}, {1, 1, 1})->add<Recorder>();          // static solid in the zone
  auto* ghostLog = box("Ghost", {0, 0, 1.5f}, {1, 1, 1}, true)->add<Recorder>();  // static trigger on it
  Rigidbody* kin = cube("Kin", {1.2f, 0, -1});
  kin->isKinematic = true;
  Rigidbody* probe = cube("Probe", {-1.2f, 0, -1}, false);  // a body that is itself a trigger
  probe->gameObject()->get<BoxCollider>()->isTrigger = true;
  steps(1);
  EXPECT_EQ(zoneLog->events, (Strings{"enter:Kin", "enter:Probe"}));
  EXPECT_TRUE(wallLog->events.empty());
  EXPECT_TRUE(ghostLog->events.empty());
  EXPECT_EQ(kin->gameObject()->position(), glm::vec3(1.2f, 0, -1));
}

// ------------------------------------------------------------------------------------- queries

struct RayCase {
  const char* name;
  glm::vec3 origin, dir;
  float maxDistance;
  const char* hit;  // nullptr: nothing
  float distance;
  glm::vec3 normal;
};

class PhysicsRaycast : public Physics, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycast, HitsTheNearestSolidColliderItEnters) {
  const RayCase& p = GetParam();
  box("Box", {5, 0, 0}, {2, 2, 2});  // x from 4 to 6
  box("Mist", {2, 0, 0}, {1, 4, 4}, true);
  GameObject* ball = e.create("Ball");
  ball->setPosition({10, 0, 0});
  ball->add<SphereCollider>()->radius = 1;
  std::optional<RaycastHit> h = world().raycast(p.origin, p.dir, p.maxDistance);
  if (!p.hit) {
    EXPECT_FALSE(h.has_value());
    return;
  }
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->collider->gameObject()->name(), p.hit);
  EXPECT_NEAR(h->distance, p.distance, 1e-4f);
  EXPECT_NEAR(glm::length(h->point - (p.origin + glm::normalize(p.dir) * p.distance)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(h->normal - p.normal), 0, 1e-4f);
}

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

class PhysicsParticles : public Physics {
 public:
  void SetUp() override {
    gun = e.create("Gun");  // at the origin, facing +z
    ps = gun->add<ParticleSystem>();
    ps->stop();  // it played as it was added
    ps->collisionEnabled = true;
    ps->collisionRange = 20;
    gunLog = gun->add<Recorder>();
    target = box("Saucer", {0, 0, 10}, {2, 2, 2});
    targetLog = target->add<Recorder>();
  }
  GameObject* gun = nullptr;
  ParticleSystem* ps = nullptr;
  Recorder* gunLog = nullptr;
  GameObject* target = nullptr;
  Recorder* targetLog = nullptr;
};

TEST_F(PhysicsParticles, PlayingEmitterReportsEachNewObjectInItsLineOfFire) {
  steps(3);
  EXPECT_TRUE(gunLog->events.empty());
  ps->play();
  steps(10);
  EXPECT_EQ(gunLog->events, Strings{"particle:Saucer"});
  EXPECT_EQ(targetLog->events, Strings{"particle:Gun"});
  std::vector<ParticleCollisionEvent> ev = world().collisionEvents(*ps, *target);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].collider, target->get<BoxCollider>());
  EXPECT_NEAR(glm::length(ev[0].intersection - glm::vec3(0, 0, 9)), 0, 1e-4f);
  EXPECT_TRUE(world().collisionEvents(*ps, *gun).empty());

  // A nearer object steps into the line, then leaves it: each change of target is a new hit.
  GameObject* drone = box("Drone", {0, 0, 5}, {1, 1, 1});
  steps(2);
  drone->setActive(false);
  steps(2);
  EXPECT_EQ(gunLog->events, (Strings{"particle:Saucer", "particle:Drone", "particle:Saucer"}));

  ps->stop();
  steps(2);
  EXPECT_TRUE(world().collisionEvents(*ps, *target).empty());
  ps->play();
  steps(2);
  EXPECT_EQ(gunLog->events.size(), 4u);
}

struct QuietCase {
  const char* name;
  std::function<void(PhysicsParticles&)> setup;
};

class PhysicsParticlesQuiet : public PhysicsParticles, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(PhysicsParticlesQuiet, NothingIsReported) {
  ps->play();
  GetParam().setup(*this);
  steps(5);
  EXPECT_TRUE(gunLog->events.empty());
  EXPECT_TRUE(targetLog->events.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsParticlesQuiet,
    ::testing::Values(QuietCase{"Stopped", [](PhysicsParticles& t) { t.ps->stop(); }},
                      QuietCase{"CollisionOff", [](PhysicsParticles& t) { t.ps->collisionEnabled = false; }},
                      QuietCase{"OutOfRange", [](PhysicsParticles& t) { t.ps->collisionRange = 8.9f; }},
                      QuietCase{"AimedAway",
                                [](PhysicsParticles& t) {
                                  t.gun->setEulerAngles({0, 90, 0});
                                }},
                      QuietCase{"TargetIsATrigger",
                                [](PhysicsParticles& t) { t.target->get<BoxCollider>()->isTrigger = true; }},
                      // the gun rides on a body whose hull stands in the line of fire
                      QuietCase{"OwnBody",
                                [](PhysicsParticles& t) {
                                  GameObject* car = t.e.create("Car");
                                  car->add<Rigidbody>()->useGravity = false;
                                  t.e.create("Hull", car)->add<BoxCollider>()->center = {0, 0, 3};
                                  t.gun->setParent(car);
                                  t.target->setActive(false);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------------- content and repeats

TEST_F(Physics, CopiesOfATemplateCarryEverySettingAndCanBePushedByName) {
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

  const OpInfo* push = registry::of(*crb).op("addForce");
  ASSERT_NE(push, nullptr);
  const Value args[] = {Value(glm::vec3(0, 0, 6)), Value("Impulse")};
  push->call(*crb, args);
  steps(1);
  EXPECT_NEAR(crb->velocity.z, 2 * (1 - 0.5f * 0.02f), 1e-5f);
}

struct BadCase {
  const char* name;
  std::function<void(GameObject*)> add;
  const char* message;
};

class PhysicsBadContent : public Physics, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PhysicsBadContent, IsReportedWithTheObjectAndTheField) {
  GameObject* car = e.create("Car");
  car->setActive(false);  // set up as content is, before it comes alive
  GetParam().add(e.create("Part", car));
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
                      BadCase{"NegativeSize", [](GameObject* g) { g->add<BoxCollider>()->size = {1, -1, 1}; },
                              "size must be above zero on every axis"},
                      BadCase{"FlatBox", [](GameObject* g) { g->add<BoxCollider>()->size = {1, 0, 1}; },
                              "size must be above zero on every axis"},
                      BadCase{"NaNSize", [](GameObject* g) { g->add<BoxCollider>()->size = {1, NAN, 1}; },
                              "center and size must be finite numbers"},
                      BadCase{"NegativeRadius", [](GameObject* g) { g->add<SphereCollider>()->radius = -1; },
                              "radius must be above zero"},
                      BadCase{"ZeroWheel", [](GameObject* g) { g->add<WheelCollider>()->radius = 0; },
                              "radius must be above zero"},
                      BadCase{"ShortTerrain",
                              [](GameObject* g) {
                                auto* t = g->add<TerrainCollider>();
                                t->columns = t->rows = 3;
                                t->heights = {0, 1};
                              },
                              "heights must hold columns x rows samples"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NonFiniteCase {
  const char* name;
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
  GetParam().spoil(rb);
  steps(3);
  GetParam().spoil(rb);
  steps(100);
  EXPECT_TRUE(e.platform.log.contains(GetParam().message)) << GetParam().message;
  EXPECT_TRUE(e.platform.log.contains("'Crate'"));
  size_t count = 0;
  for (const auto& line : e.platform.log.entries()) count += line.text.find(GetParam().message) != std::string::npos;
  EXPECT_EQ(count, 1u);
  for (Rigidbody* b : {rb, other}) {
    const glm::vec3 p = b->gameObject()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(b->velocity.x) && std::isfinite(b->velocity.y) && std::isfinite(b->velocity.z));
    EXPECT_NEAR(p.y, 0.5f, 5e-3f);  // both came to rest on the floor
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsNonFinite,
    ::testing::Values(NonFiniteCase{"Velocity", [](Rigidbody* rb) { rb->velocity = {NAN, 0, 0}; },
                                    "velocity must be finite numbers"},
                      NonFiniteCase{"Force", [](Rigidbody* rb) { rb->addForce({0, INFINITY, 0}); },
                                    "forces added must be finite numbers"},
                      NonFiniteCase{"Torque", [](Rigidbody* rb) { rb->addTorque({NAN, 0, 0}); },
                                    "torques added must be finite numbers"},
                      NonFiniteCase{"Position",
                                    [](Rigidbody* rb) { rb->gameObject()->setPosition({0, NAN, 0}); },
                                    "position and rotation must be finite numbers"},
                      NonFiniteCase{"MovePosition", [](Rigidbody* rb) { rb->movePosition({INFINITY, 0, 0}); },
                                    "movePosition / moveRotation must be finite numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

// A body that falls out of the world is told once and no longer simulated; put back, it goes on.
TEST_F(Physics, ABodyBelowTheWorldIsReportedOnceAndParked) {
  floor();
  Rigidbody* rb = cube("Stray", {30, 2, 0});  // beside the floor: nothing beneath
  steps(400);
  const float y = rb->gameObject()->position().y;
  EXPECT_LT(y, -100.f);
  EXPECT_TRUE(e.platform.log.contains("fell below the world"));
  steps(100);
  EXPECT_EQ(rb->gameObject()->position().y, y);  // no longer falling
  EXPECT_EQ(rb->velocity, glm::vec3(0));
  size_t count = 0;
  for (const auto& line : e.platform.log.entries()) count += line.text.find("fell below the world") != std::string::npos;
  EXPECT_EQ(count, 1u);
  rb->gameObject()->setPosition({0, 2, 0});  // a respawn
  steps(100);
  EXPECT_NEAR(rb->gameObject()->position().y, 0.5f, 5e-3f);
}

// The same scene run twice from scratch gives the same bodies and the same events, bit for bit.
TEST(PhysicsDeterminism, SameInputsSameResults) {
  auto run = [] {
    Engine e;
    e.time.frameDuration = 1.f / 60;
    auto* ground = e.create("Ground");
    ground->setPosition({0, -0.5f, 0});
    ground->add<BoxCollider>()->size = {20, 1, 20};
    auto* zone = e.create("Zone");
    zone->setPosition({0, 1, 0});
    auto* zc = zone->add<BoxCollider>();
    zc->size = {4, 2, 4};
    zc->isTrigger = true;
    auto* log = zone->add<Recorder>();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
      auto* g = e.create("Crate" + std::to_string(i));
      g->setPosition({float(i % 3) - 1, 2.f + i, float(i / 3)});
      g->setEulerAngles({0, 15.f * i, 0});
      g->add<BoxCollider>();
      auto* rb = g->add<Rigidbody>();
      rb->mass = 1 + i;
      rb->drag = 0.1f * i;
      rb->addForce({i * 2.f, 0, -i * 1.f}, ForceMode::Impulse);
      rb->addTorque({0, 1.f * i, 0}, ForceMode::VelocityChange);
      bodies.push_back(rb);
    }
    e.frames(240);
    std::vector<float> state;
    for (auto* rb : bodies) {
      const glm::vec3 p = rb->gameObject()->position();
      const glm::quat q = rb->gameObject()->rotation();
      state.insert(state.end(),
                   {p.x, p.y, p.z, q.w, q.x, q.y, q.z, rb->velocity.x, rb->velocity.y, rb->velocity.z});
    }
    return std::make_pair(state, log->events);
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  EXPECT_FALSE(first.second.empty());
}

}  // namespace
}  // namespace rl
