// Bodies and colliders in Bullet's world: the shapes built from the components, the bodies' poses,
// velocities and forces taken in before a step and written back after it, static colliders kept
// where their objects are, bad input kept out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/physics_internal.h"

namespace rl {

using namespace physics_detail;

// ---------------------------------------------------------------------------------------------
// A body's colliders: those in its subtree down to any other body

void PhysicsWorld::Impl::walkBody(BodySlot& b, const GameObject* g, bool top) {
  if (!g->activeInHierarchy()) return;
  if (!top)
    for (auto& c : g->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return;
  for (auto& c : g->components())
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->tracked_ && col->slot_ >= 0)
      b.walk.push_back(col->slot_);
  for (auto& ch : g->children()) walkBody(b, ch.get(), false);
}

// Builds the body's compound from the walk's solids and carries its triggers and wheels along;
// colliders it had and no longer walks to stand as static ground at the next release.
bool PhysicsWorld::Impl::claimColliders(BodySlot& b) {
  const int self = b.tag.body;
  for (int m : b.members)
    if (std::find(b.walk.begin(), b.walk.end(), m) == b.walk.end()) detachFromBody(colliders[m]);
  b.members = b.walk;
  b.solids.clear();
  b.attached.clear();
  b.wheels.clear();
  const bool wasIn = b.inWorld;
  removeFromWorld(b);
  auto compound = std::make_unique<btCompoundShape>(b.members.size() > 8);
  GameObject* bg = b.rb->gameObject();
  const glm::vec3 bodyScale = scaleAbove(bg);
  for (int m : b.members) {
    ColliderSlot& s = colliders[m];
    if (s.body >= 0 && s.body != self) {
      // Taken from another body (a body came alive between them).
      BodySlot& other = bodies[s.body];
      other.members.erase(std::remove(other.members.begin(), other.members.end(), m), other.members.end());
      other.dirty = true;
    }
    if (s.isStatic >= 0) {
      statics[s.isStatic] = statics.back();
      colliders[statics.back()].isStatic = s.isStatic;
      statics.pop_back();
      s.isStatic = -1;
    }
    dropOwnObject(s);
    s.body = self;
    s.tag.body = self;
    s.child = -1;
    buildShape(s);
    if (!s.valid) continue;
    if (s.kind == ColliderSlot::Terrain) {
      if (!s.reported)
        engine.platform.log.error(
            "TerrainCollider on '" + pathOf(s.c->gameObject()) +
            "': terrain is ground and cannot move with a body; it takes no part in physics");
      s.reported = true;
      s.valid = false;
      continue;
    }
    if (s.kind == ColliderSlot::Wheel && !s.trigger) b.wheels.push_back(m);
    if (s.trigger || s.kind == ColliderSlot::Wheel) {
      makeOwnObject(s, true);
      s.tag.body = self;
      b.attached.push_back(m);
      continue;
    }
    glm::vec3 pos, scale;
    glm::quat rot;
    poseIn(s.c->gameObject(), bg, s.p0, pos, rot, scale);
    s.pos = pos;
    s.rot = rot;
    s.child = compound->getNumChildShapes();
    s.tag.role = Tag::BodySolid;
    compound->addChildShape(transformOf(pos * bodyScale, rot), s.shape.get());
    b.solids.push_back(m);
  }
  b.sweepRadius = 0;
  b.direct = false;
  if (b.solids.empty()) {
    b.compound.reset();
    b.body->setCollisionShape(b.empty.get());
    // Wheels alone: swept as a ball the size of the smallest wheel, at the wheels' lowest reach.
    glm::vec3 sum(0);
    float lowest = std::numeric_limits<float>::max();
    for (int m : b.wheels) {
      auto* w = static_cast<WheelCollider*>(colliders[m].c);
      glm::vec3 pos, scale;
      glm::quat rot;
      poseIn(w->gameObject(), bg, glm::vec3(0), pos, rot, scale);
      sum += pos - glm::vec3(0, std::max(0.f, w->suspensionDistance), 0);
      lowest = std::min(lowest, std::abs(w->radius) * maxAbs(colliders[m].scale));
    }
    if (!b.wheels.empty()) {
      b.centre = sum / float(b.wheels.size()) * bodyScale;
      b.sweepRadius = lowest;
    }
  } else {
    b.compound = std::move(compound);
    // One solid at the body's origin meets the world as itself: a compound costs Bullet a table per
    // pair it forms, and a rocket forms pairs all along its flight. The compound stays for queries.
    const ColliderSlot& only = colliders[b.solids.front()];
    b.direct = b.solids.size() == 1 && only.pos == glm::vec3(0) && only.rot == glm::quat(1, 0, 0, 0);
    b.body->setCollisionShape(b.direct ? b.compound->getChildShape(0) : b.compound.get());
    // Continuous collision once it moves more than half its thinnest part in a step.
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    float thin = std::numeric_limits<float>::max();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
      b.compound->getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 d = hi - lo;
      thin = std::min({thin, float(d.x()), float(d.y()), float(d.z())});
    }
    b.sweepRadius = thin * 0.5f;
    b.centre = toGlm((lo + hi) * 0.5f);
    b.compound->getAabb(btTransform::getIdentity(), lo, hi);
    b.centre = toGlm((lo + hi) * 0.5f);
    // A body meets others with its first solid's surface; each solid's own is used per contact.
    ColliderSlot& first = colliders[b.solids.front()];
    b.body->setFriction(first.friction);
    b.body->setRestitution(first.bounce);
  }
  b.dirty = false;
  setMass(b);
  if (wasIn || !b.parked) addToWorld(b);
  return true;
}

// Same colliders as last step: a solid whose fields changed rebuilds the compound, one its object
// moved on the body just moves its child.
void PhysicsWorld::Impl::refreshChildPoses(BodySlot& b) {
  GameObject* bg = b.rb->gameObject();
  bool rebuild = b.dirty;
  for (int m : b.members) {
    ColliderSlot& s = colliders[m];
    const glm::vec3 scale = scaleAbove(s.c->gameObject());
    if (!sameParams(s, paramsOf(s.c), scale) || s.c->friction != s.friction || s.c->bounciness != s.bounce) {
      if (!(s.reported && !s.valid)) rebuild = true;
    }
  }
  if (rebuild) {
    b.walk = b.members;
    claimColliders(b);
    return;
  }
  if (!b.compound) return;
  const glm::vec3 bodyScale = scaleAbove(bg);
  bool moved = false;
  for (int m : b.solids) {
    ColliderSlot& s = colliders[m];
    glm::vec3 pos, scale;
    glm::quat rot;
    poseIn(s.c->gameObject(), bg, s.p0, pos, rot, scale);
    if (pos == s.pos && rot == s.rot) continue;
    if (!finite(pos) || !finite(rot)) continue;
    if (b.direct) {  // no longer at the origin: it needs the compound after all
      b.walk = b.members;
      claimColliders(b);
      return;
    }
    s.pos = pos;
    s.rot = rot;
    b.compound->updateChildTransform(s.child, transformOf(pos * bodyScale, rot), false);
    moved = true;
  }
  if (moved) {
    b.compound->recalculateLocalAabb();
    if (b.inWorld) world->updateSingleAabb(b.body.get());
  }
}

// Triggers and wheels of a body stand where their objects are.
void PhysicsWorld::Impl::placeAttached(BodySlot& b) {
  for (int m : b.attached) {
    ColliderSlot& s = colliders[m];
    if (!s.object) continue;
    glm::vec3 pos;
    glm::quat rot;
    worldPoseOf(s, pos, rot);
    if (!finite(pos) || !finite(rot)) continue;
    if (pos == s.pos && rot == s.rot) continue;
    s.pos = pos;
    s.rot = rot;
    s.object->setWorldTransform(transformOf(pos, rot));
  }
}

void PhysicsWorld::Impl::releaseUnclaimed() {
  for (int slot : homeless) {
    ColliderSlot& s = colliders[slot];
    if (!s.c || s.body >= 0 || s.object) continue;
    if (s.isStatic < 0) {
      s.isStatic = int(statics.size());
      statics.push_back(slot);
    }
    placeStatic(s);
  }
  homeless.clear();
}

// A rolling sweep over static colliders: a script that moves or resizes one is seen within a few
// steps in a huge level, at once in a level of a couple of thousand.
void PhysicsWorld::Impl::sweepStatics() {
  const size_t n = statics.size();
  if (n == 0) return;
  const size_t count = std::min(n, kSweepPerStep);
  for (size_t i = 0; i < count; ++i) {
    if (sweepAt >= statics.size()) sweepAt = 0;
    ColliderSlot& s = colliders[statics[sweepAt++]];
    if (s.c) placeStatic(s);
  }
}

// ---------------------------------------------------------------------------------------------
// The step's phases around Bullet's

void PhysicsWorld::Impl::applyMoves() {
  for (BodySlot& b : bodies) {
    Rigidbody* rb = b.rb;
    if (!rb) continue;
    GameObject* g = rb->gameObject();
    if (rb->movePos_ && finite(*rb->movePos_)) g->setPosition(*rb->movePos_);
    if (rb->moveRot_ && finite(*rb->moveRot_)) g->setRotation(glm::normalize(*rb->moveRot_));
    if ((rb->movePos_ && !finite(*rb->movePos_)) || (rb->moveRot_ && !finite(*rb->moveRot_)))
      reportBody(b, 4, "movePosition / moveRotation must be finite numbers; the move is ignored");
    rb->movePos_.reset();
    rb->moveRot_.reset();
  }
}

// The body's colliders taken again when its subtree changed, else only their poses within it.
void PhysicsWorld::Impl::refreshMembers(BodySlot& b) {
  b.walk.clear();
  walkBody(b, b.rb->gameObject(), true);
  if (b.walk != b.members)
    claimColliders(b);
  else
    refreshChildPoses(b);
}

void PhysicsWorld::Impl::syncBodies(float dt) {
  for (BodySlot& b : bodies) {
    if (!b.rb) continue;
    refreshMembers(b);
    pushBody(b, dt);
  }
}

void PhysicsWorld::Impl::pushBody(BodySlot& b, float dt) {
  Rigidbody* rb = b.rb;
  GameObject* g = rb->gameObject();
  rb->grounded_ = false;
  for (int w : b.wheels) static_cast<WheelCollider*>(colliders[w].c)->grounded_ = false;
  glm::vec3 pos = g->position();
  glm::quat rot = g->rotation();
  if (!finite(pos) || !finite(rot)) {
    reportBody(b, 8, "position and rotation must be finite numbers; it is put back where it was");
    g->setPose(b.pos, b.rot);
    pos = g->position();
    rot = g->rotation();
  }
  const bool moved = pos != b.pos || rot != b.rot;
  if (b.parked) {
    if (!moved) return;
    b.parked = false;  // put somewhere else: back in the world
    addToWorld(b);
  }
  if (rb->isKinematic != b.kinematic) {
    removeFromWorld(b);
    b.kinematic = rb->isKinematic;
    setMass(b);
    addToWorld(b);
  } else if (rb->mass != b.mass) {
    setMass(b);
  }
  b.wheelGround = false;
  btRigidBody& body = *b.body;
  if (moved) {
    b.pos = pos;
    b.rot = rot;
    if (b.kinematic)
      body.setWorldTransform(transformOf(pos, rot));  // Bullet takes its speed from the move
    else
      body.setCenterOfMassTransform(transformOf(pos, rot));
  }
  placeAttached(b);
  if (b.kinematic) {
    // Physics does not move it; it keeps no speed to fly on with when it is released.
    rb->velocity = rb->angularVelocity = glm::vec3(0);
    rb->force_ = rb->torque_ = rb->deltaV_ = rb->deltaW_ = rb->torqueImpulse_ = rb->torqueForce_ =
        glm::vec3(0);
    b.preVelocity = glm::vec3(0);
    return;
  }
  auto clean = [&](glm::vec3& v, uint32_t bit, const char* what) {
    if (finite(v)) return;
    reportBody(b, bit, std::string(what) + " must be finite numbers; it is taken as zero");
    v = glm::vec3(0);
  };
  clean(rb->velocity, 16, "velocity");
  clean(rb->angularVelocity, 32, "angularVelocity");
  clean(rb->force_, 64, "forces added");
  clean(rb->deltaV_, 64, "forces added");
  clean(rb->torque_, 128, "torques added");
  clean(rb->deltaW_, 128, "torques added");
  clean(rb->torqueImpulse_, 128, "torques added");
  clean(rb->torqueForce_, 128, "torques added");
  const float drag = std::isfinite(rb->drag) ? std::max(0.f, rb->drag) : 0.f;
  const float angularDrag = std::isfinite(rb->angularDrag) ? std::max(0.f, rb->angularDrag) : 0.f;
  if (drag != rb->drag || angularDrag != rb->angularDrag)
    reportBody(b, 256, "drag and angularDrag must be numbers of zero or more");

  glm::vec3 v = rb->velocity + rb->deltaV_ + rb->force_ * dt;
  const glm::vec3 spin = rb->torqueImpulse_ + rb->torqueForce_ * dt;
  glm::vec3 w = rb->angularVelocity + rb->deltaW_ + rb->torque_ * dt;
  if (spin != glm::vec3(0)) w += toGlm(body.getInvInertiaTensorWorld() * toBt(spin));
  rb->force_ = rb->torque_ = rb->deltaV_ = rb->deltaW_ = rb->torqueImpulse_ = rb->torqueForce_ = glm::vec3(0);
  v *= std::max(0.f, 1.f - drag * dt);
  w *= std::max(0.f, 1.f - angularDrag * dt);
  glm::vec3 linear(1), angular(1);
  for (int i = 0; i < 3; ++i) {
    if (rb->constraints & (FreezePositionX << i)) linear[i] = 0, v[i] = 0;
    if (rb->constraints & (FreezeRotationX << i)) angular[i] = 0, w[i] = 0;
  }
  body.setLinearFactor(toBt(linear));
  body.setAngularFactor(toBt(angular));
  const glm::vec3 grav = rb->useGravity && finite(owner.gravity) ? owner.gravity : glm::vec3(0);
  body.setGravity(toBt(grav));
  body.setLinearVelocity(toBt(v));
  body.setAngularVelocity(toBt(w));
  b.preVelocity = v + grav * linear * dt;
  b.start = pos;
  b.startRot = rot;
}

// Continuous collision: Bullet sweeps only single convex shapes, and a body here is a compound, so
// a body that moved more than half its thinnest part in the step is swept as a ball of that size
// from where it was, and stopped where the ball first met something solid; the next step's contact
// takes it from there.
void PhysicsWorld::Impl::sweep(BodySlot& b, glm::vec3& p, const glm::quat& q) {
  if (b.sweepRadius <= 0 || b.kinematic) return;
  const glm::vec3 from = b.start + b.startRot * b.centre;
  const glm::vec3 to = p + q * b.centre;
  const glm::vec3 motion = to - from;
  const float dist = glm::length(motion);
  if (dist <= b.sweepRadius) return;
  struct Closest : btCollisionWorld::ClosestConvexResultCallback {
    const Impl* m;
    const btCollisionObject* me;
    Closest(const btVector3& a, const btVector3& z) : ClosestConvexResultCallback(a, z) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o != me && o->hasContactResponse() && m->mayMeet(me, o);
    }
  } cb(toBt(from), toBt(to));
  cb.m = this;
  cb.me = b.body.get();
  btSphereShape ball(b.sweepRadius);
  world->convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), toBt(from)),
                         btTransform(btQuaternion::getIdentity(), toBt(to)), cb);
  if (!cb.hasHit()) return;
  // Stopped at the surface, no longer closing on it: the contact starts at the next step.
  p = b.start + motion * float(cb.m_closestHitFraction);
  b.body->setCenterOfMassTransform(transformOf(p, q));
  const btVector3 n = cb.m_hitNormalWorld.normalized();
  const btVector3 v = b.body->getLinearVelocity();
  const btScalar into = v.dot(n);
  if (into < 0) b.body->setLinearVelocity(v - n * into);
}

void PhysicsWorld::Impl::simulate(float dt) {
  world->stepSimulation(dt, 0, dt);
}

void PhysicsWorld::Impl::pullBodies() {
  for (BodySlot& b : bodies) {
    Rigidbody* rb = b.rb;
    if (!rb || !b.inWorld) continue;
    if (b.kinematic) continue;
    const btTransform& t = b.body->getWorldTransform();
    glm::vec3 p = toGlm(t.getOrigin());
    glm::quat q = toGlm(t.getRotation());
    if (finite(p) && finite(q)) sweep(b, p, q);
    glm::vec3 v = toGlm(b.body->getLinearVelocity());
    glm::vec3 w = toGlm(b.body->getAngularVelocity());
    if (!finite(p) || !finite(q) || !finite(v) || !finite(w)) {
      // Never seen, but never let it out: the body stops where it was.
      reportBody(b, 512, "the simulation gave a non-finite state; the body is stopped");
      p = b.start;
      q = b.rot;
      v = w = glm::vec3(0);
      b.body->setCenterOfMassTransform(transformOf(p, q));
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    for (int i = 0; i < 3; ++i)
      if (rb->constraints & (FreezePositionX << i)) p[i] = b.start[i];
    if (rb->constraints & FreezeRotation) {
      if ((rb->constraints & FreezeRotation) == FreezeRotation) q = b.rot;
    }
    GameObject* g = rb->gameObject();
    g->setPose(p, q);
    b.pos = g->position();
    b.rot = g->rotation();
    rb->velocity = v;
    rb->angularVelocity = w;
    world->updateSingleAabb(b.body.get());
    if (anyFloor && p.y < floorY - owner.fallLimit) {
      engine.platform.log.warning("Rigidbody on '" + pathOf(g) + "' fell below the world (y " +
                                  std::to_string(int(p.y)) + "): no longer simulated until it is put back");
      b.parked = true;
      removeFromWorld(b);
      rb->velocity = rb->angularVelocity = glm::vec3(0);
    }
  }
}

// Bodies and colliders brought up to date for a query between steps.
void PhysicsWorld::Impl::syncForQuery() {
  for (BodySlot& b : bodies) {
    if (!b.rb) continue;
    refreshMembers(b);
    GameObject* g = b.rb->gameObject();
    const glm::vec3 pos = g->position();
    const glm::quat rot = g->rotation();
    if (finite(pos) && finite(rot) && (pos != b.pos || rot != b.rot)) {
      b.pos = pos;
      b.rot = rot;
      b.body->setWorldTransform(transformOf(pos, rot));
      if (b.inWorld) world->updateSingleAabb(b.body.get());
    }
    placeAttached(b);
  }
  releaseUnclaimed();
}

}  // namespace rl
