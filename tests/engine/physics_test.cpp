#include "engine/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics_support.h"
#include "engine/reflect.h"
#include "engine/render.h"

namespace rl {
namespace {

using namespace physics_test;
// ------------------------------------------------------------------------------------- bodies

struct RestCase {
  const char* name;
  bool wheels;
  float dropFrom;
  float floorThickness;
  // A unit cube rests at its half height, 0.5. The wheeled body rests at 1: its wheel centres sit
  // 0.7 above the floor and its origin 0.3 above them.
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
    // A body without wheels must not count as grounded just because the loop found nothing to
    // object to.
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
  // Turning the body tells the two calls apart: addForce keeps pushing along the world's z, while
  // addRelativeForce ends up along the world's x.
  rb->gameObject()->setEulerAngles({0, 90, 0});  // the body's z is the world's x
  if (p.relative)
    rb->addRelativeForce({0, 0, 10}, p.mode);
  else
    rb->addForce({0, 0, 10}, p.mode);
  // A push is only stored by the call; velocity changes when the next step uses it.
  EXPECT_EQ(rb->velocity, glm::vec3(0));
  steps(1);
  EXPECT_NEAR(rb->velocity.x, p.expectVelocity.x, 1e-5f);
  EXPECT_NEAR(rb->velocity.z, p.expectVelocity.z, 1e-5f);
  const glm::vec3 after = rb->velocity;
  const glm::vec3 at = rb->gameObject()->position();
  steps(1);
  EXPECT_EQ(rb->velocity, after);  // spent: no drag, nothing more added
  // With a constant velocity one step moves the body by velocity times 0.02, for example 0.2 for a
  // speed of 10.
  EXPECT_NEAR(glm::length(rb->gameObject()->position() - at), glm::length(after) * 0.02f, 1e-5f);
}

// The values follow from the push of 10, mass 2 and a step of 0.02. Force gives 10 * 0.02 / 2 =
// 0.1, Acceleration leaves out the mass and gives 0.2, Impulse leaves out the time and gives 10 /
// 2 = 5, and VelocityChange leaves out both. The relative impulse is the same 5, turned onto x.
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
  // With drag 1 and a step of 0.02 the factor is 0.98, and 0.98^50 is about 0.364: the speed drops
  // from 10 to about 3.64 and the spin from 2 to about 0.73. The first term of the sum below is
  // 0.98 and not 1 because drag acts before the body is moved in the same step.
  steps(50);
  // Each step keeps 1 - drag * dt of the speed.
  EXPECT_NEAR(rb->velocity.x, 10 * std::pow(0.98f, 50), 1e-3f);
  EXPECT_NEAR(rb->angularVelocity.y, 2 * std::pow(0.98f, 50), 1e-4f);
  // Turned by the sum of the decaying spin: 2 * dt * (0.98 + 0.98^2 + ... + 0.98^50) radians.
  EXPECT_NEAR(rb->gameObject()->eulerAngles().y, 71.40f, 0.05f);

  // Placed at z = 5 so that it travels along x clear of the first body. The comparison is exact:
  // with no drag the velocity must not pick up even a rounding error.
  Rigidbody* still = cube("Still", {0, 0, 5}, false);
  still->velocity = {3, 0, 0};
  steps(50);
  EXPECT_EQ(still->velocity, glm::vec3(3, 0, 0));  // no drag, no loss
}

struct FreezeCase {
  const char* name;
  int constraints;
  // What is expected per axis; turns is about yaw only, the one spin the test gives.
  bool movesX, movesY, movesZ, turns;
};

class PhysicsConstraints : public Physics, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(PhysicsConstraints, FrozenAxesDoNotMove) {
  const FreezeCase& p = GetParam();
  Rigidbody* rb = cube("Body", {0, 10, 0});
  rb->constraints = p.constraints;
  rb->velocity = {3, 0, 3};
  rb->angularVelocity = {0, 1, 0};
  // Each axis gets a reason to move: speed and push on x and z, push and gravity on y. Over 20
  // steps the push of 5 outweighs gravity and a free body ends about 1.2 above its start, so y
  // differs clearly from 10.
  rb->addForce({5, 5, 5}, ForceMode::VelocityChange);
  steps(20);
  const glm::vec3 pos = rb->gameObject()->position();
  // Compared exactly, since a frozen axis must keep its coordinate without drift; a tolerance
  // would hide a slow creep.
  EXPECT_EQ(pos.x != 0, p.movesX);
  EXPECT_EQ(pos.y != 10, p.movesY);
  EXPECT_EQ(pos.z != 0, p.movesZ);
  EXPECT_EQ(rb->gameObject()->eulerAngles().y != 0, p.turns);
  // The speed along a frozen y must be zero as well. Gravity building up unseen while the axis is
  // held would shoot the body off once it was released.
  if (!p.movesY) {
    EXPECT_EQ(rb->velocity.y, 0);
  }
}

// Constraints are bit flags joined with |, as the PositionXZ case does.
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
  // Gravity, a set velocity and a push are all at work here, and none of them may shift a
  // kinematic body.
  steps(20);
  EXPECT_EQ(rb->gameObject()->position(), glm::vec3(0, 3, 0));

  // movePosition is a request that the next step carries out, so the position read right after it
  // is still the old one.
  rb->movePosition({1, 2, 3});
  EXPECT_EQ(rb->gameObject()->position(), glm::vec3(0, 3, 0));
  steps(1);
  EXPECT_EQ(rb->gameObject()->position(), glm::vec3(1, 2, 3));

  // Released, it falls from rest: it kept no speed from its kinematic time.
  rb->isKinematic = false;
  // x staying at exactly 1 shows that neither the velocity of 5 nor the push given earlier
  // survived; only gravity acts, lowering y from 2.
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
  // The floor has no Rigidbody, yet its object is told about the collision just like the crate.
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
  // The crate's underside falls 5 units, so it lands at sqrt(2 * 9.81 * 5), about 9.9. The sign is
  // positive because the ground's zero minus the crate's -9.9 points up.
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 5), 0.5f);  // the ground coming up at it

  // Lifting the crate off ends the contact, which makes the next landing a new one. It then has
  // 2.5 to fall, about 36 of the 100 steps.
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

  // One enter, a stay at every later step inside, one exit: 30 steps inside, give or take the one at
  // an edge, which the narrowphase may see as touching.
  const Strings& seen = gateLog->events;
  ASSERT_GE(seen.size(), 31u);
  ASSERT_LE(seen.size(), 32u);
  Strings expect{"enter:Hull"};
  for (size_t i = 0; i + 2 < seen.size(); ++i) expect.push_back("stay:Hull");
  expect.push_back("exit:Hull");
  EXPECT_EQ(seen, expect);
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
  // Moving alone sends nothing. This holds for the script case too, whose extra frame runs its
  // physics step before the script moves the body.
  EXPECT_TRUE(log->events.empty());
  steps(1);
  EXPECT_EQ(log->events, Strings{"enter:Kin"});
  steps(1);
  EXPECT_EQ(log->events, (Strings{"enter:Kin", "stay:Kin"}));
  GetParam().move(*this, rb, {10, 0, 0});
  // Taken after the move on purpose: the script case runs a frame in which physics still finds the
  // body inside and logs one more stay.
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

// A collider without a body is static ground, yet a script may move it: the world reads static
// colliders again at every step (256 a step in a level of more), so a zone moved onto a body reacts at
// the next step, and a wall moved in front of a crate stops it.
TEST_F(Physics, StaticCollidersMovedByAScriptAreWhereTheyWereMoved) {
  auto* log = box("Zone", {-10, 0, 0}, {2, 2, 2}, true)->add<Recorder>();
  cube("Crate", {0, 0, 0}, false);
  steps(3);
  EXPECT_TRUE(log->events.empty());
  log->gameObject()->setPosition({0, 0, 0});
  steps(1);
  EXPECT_EQ(log->events, Strings{"enter:Crate"});

  floor(50);
  GameObject* wall = box("Wall", {0, 1, -20}, {4, 2, 0.5f});
  Rigidbody* rb = cube("Runner", {0, 0.5f, 0});
  steps(10);
  rb->velocity = {0, 0, 4};
  wall->setPosition({0, 1, 3});
  steps(100);
  EXPECT_LT(rb->gameObject()->position().z,
            2.8f);  // stopped at the wall's face (z = 2.75 less half its size)
}

struct LeaveCase {
  const char* name;
  bool actOnTrigger;  // else on the body
  std::function<void(Engine&, GameObject*)> act;
  bool lastStay;   // a destroy lands at the frame end: the frame's physics step still sees it
  bool comesBack;  // undoing the act makes it enter again
  // Null in the cases that destroy something, so it is called only when comesBack is set.
  std::function<void(GameObject*)> undo;
};

class PhysicsLeave : public Physics, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(PhysicsLeave, ColliderGoneWhileInsideSendsExitAndNoMoreStays) {
  const LeaveCase& p = GetParam();
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneLog = zone->add<Recorder>();
  Rigidbody* rb = cube("Body", {0, 0, 0}, false);
  auto* bodyLog = rb->gameObject()->add<Recorder>();
  // Listen on the side that is not acted on, since the other one is hidden, disabled or gone
  // afterwards.
  Recorder* witness = p.actOnTrigger ? bodyLog : zoneLog;
  const std::string other = p.actOnTrigger ? "Zone" : "Body";
  steps(3);
  ASSERT_EQ(witness->events, (Strings{"enter:" + other, "stay:" + other, "stay:" + other}));

  GameObject* target = p.actOnTrigger ? zone : rb->gameObject();
  p.act(e, target);
  // More steps than the exit needs, so that any stay sent after it would show up in the
  // comparison.
  steps(5);
  Strings expect{"exit:" + other};
  if (p.lastStay) expect.insert(expect.begin(), "stay:" + other);
  EXPECT_EQ(since(witness->events, 3), expect);
  if (p.comesBack) {
    p.undo(target);
    steps(1);
    // Index 4 skips the enter, the two stays and the exit. That fits because no case that comes
    // back has an extra last stay; one with both would need 5.
    EXPECT_EQ(since(witness->events, 4), Strings{"enter:" + other});
  }
}

// Disabling and deactivating take effect at once, so the exit comes next and undoing them gives a
// new enter. Destroying waits for the end of the frame, hence lastStay, and cannot be undone.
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
  // No step runs between setEnabled and this check, so the exit must have been sent from within
  // that call.
  EXPECT_EQ(zoneLog->events, (Strings{"enter:Body", "exit:Body"}));
}

TEST_F(Physics, HandlersMayDeactivateDestroyAndCreateDuringDispatch) {
  GameObject* zone = box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* zoneLog = zone->add<Recorder>();
  // Added after zoneLog, so it is the later of two listeners on the same object and shows what
  // happens to one whose turn is still to come.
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
    // The hook also runs for the exit it causes and for C's own enter. Acting only on an enter
    // while C does not exist makes this happen once.
    if (kind != "enter" || e.find("C")) return;
    // Hiding A calls for an exit while its enter is still being handed round. The exit has to wait
    // until spare has had that enter, or spare would hear them in the wrong order.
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
  // C is created in the middle of the first step but enters in the second, then stays in the
  // third.
  EXPECT_EQ(since(zoneLog->events, 2), (Strings{"enter:C", "stay:C"}));
  EXPECT_EQ(spareSeen.size(), 2u);
  // The destroy asked for inside the handler has been carried out by now, leaving zoneLog as the
  // only Recorder.
  EXPECT_EQ(zone->getAll<Recorder>().size(), 1u);
}

// A service first asked for by a handler (a sound played on entry, say) joins the frame while the
// world's step is running.
template <int N>
struct CountingModule : EngineModule {
  // A module is built with its engine. N serves only to make separate types, so that each number
  // gives a module of its own with its own counter.
  explicit CountingModule(Engine&) {}
  int steps = 0;
  void fixedStep(float) override { ++steps; }
};

TEST_F(Physics, HandlersMayBringInANewEngineModule) {
  auto* log = box("Zone", {0, 0, 0}, {4, 4, 4}, true)->add<Recorder>();
  e.module<CountingModule<0>>();  // stepped after the world
  // Runs on the enter and on both stays, but just the first call creates the module; later ones
  // find it. That creation happens while the engine is stepping its modules, so the stepping must
  // cope with one more joining.
  log->hook = [&](const std::string&, Collider*) { e.module<CountingModule<1>>(); };
  cube("Body", {0, 0, 0}, false);
  steps(3);
  // The module that was already there must be neither skipped nor stepped twice when the other
  // joins.
  EXPECT_EQ(e.module<CountingModule<0>>().steps, 3);
  EXPECT_EQ(e.module<CountingModule<1>>().steps, 3);  // joined the step that created it
}

TEST_F(Physics, KinematicBodiesAndTriggerBodiesTriggerButStaticPairsDoNot) {
  auto* zoneLog = box("Zone", {0, 0, 0}, {4, 4, 4}, true)->add<Recorder>();
  // Lies within the zone, as does most of the ghost, and the two overlap from z = 1 to 1.7.
  // Nothing may be sent for these pairs, as no body takes part in them.
  auto* wallLog = box("Wall", {0, 0, 1.2f}, {1, 1, 1})->add<Recorder>();          // static solid in the zone
  auto* ghostLog = box("Ghost", {0, 0, 1.5f}, {1, 1, 1}, true)->add<Recorder>();  // static trigger on it
  Rigidbody* kin = cube("Kin", {1.2f, 0, -1});
  kin->isKinematic = true;
  Rigidbody* probe = cube("Probe", {-1.2f, 0, -1}, false);  // a body that is itself a trigger
  probe->gameObject()->get<BoxCollider>()->isTrigger = true;
  steps(1);
  // The order counts too: Kin was created before Probe and is reported first.
  EXPECT_EQ(zoneLog->events, (Strings{"enter:Kin", "enter:Probe"}));
  EXPECT_TRUE(wallLog->events.empty());
  EXPECT_TRUE(ghostLog->events.empty());
  EXPECT_EQ(kin->gameObject()->position(), glm::vec3(1.2f, 0, -1));
}

}  // namespace
}  // namespace rl
