// Colliders and bodies in Bullet's world: the shapes built from the components (bad ones told and
// kept out), static colliders where their objects are, bodies added, weighed and taken away.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/physics_internal.h"

namespace rl {

using namespace physics_detail;

// ---------------------------------------------------------------------------------------------
// Shapes

// Builds the collider's shape from its fields and its scale; false (and a log line naming the
// object and the field, once) when they describe nothing that can collide.
bool PhysicsWorld::Impl::buildShape(ColliderSlot& s) {
  Collider* c = s.c;
  const ShapeParams p = paramsOf(c);
  const glm::vec3 scale = scaleAbove(c->gameObject());
  s.kind = p.kind;
  s.p0 = p.p0;
  s.p1 = p.p1;
  s.f0 = p.f0;
  s.i0 = p.i0;
  s.i1 = p.i1;
  s.trigger = p.trigger;
  s.scale = scale;
  s.friction = std::isfinite(c->friction) ? std::max(0.f, c->friction) : 0.6f;
  s.bounce = std::isfinite(c->bounciness) ? std::clamp(c->bounciness, 0.f, 1.f) : 0.f;
  s.shape.reset();
  s.valid = false;
  const std::string where = " on '" + pathOf(c->gameObject()) + "'";
  auto bad = [&](const std::string& cls, const std::string& field) {
    if (!s.reported)
      engine.platform.log.error(cls + where + ": " + field + "; the collider takes no part in physics");
    s.reported = true;
    return false;
  };
  if (!finite(scale) || maxAbs(scale) <= 0)
    return bad("Collider", "its object's scale must be finite and not zero");
  switch (s.kind) {
    case ColliderSlot::Box: {
      if (!finite(p.p0) || !finite(p.p1)) return bad("BoxCollider", "center and size must be finite numbers");
      if (p.p1.x <= 0 || p.p1.y <= 0 || p.p1.z <= 0)
        return bad("BoxCollider", "size must be above zero on every axis");
      const glm::vec3 half = glm::abs(p.p1 * scale) * 0.5f;
      auto box = std::make_unique<btBoxShape>(toBt(half));
      const float smallest = std::min({half.x, half.y, half.z});
      box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
      s.shape = std::move(box);
      break;
    }
    case ColliderSlot::Sphere:
      if (!finite(p.p0) || !std::isfinite(p.f0))
        return bad("SphereCollider", "center and radius must be finite numbers");
      if (p.f0 <= 0) return bad("SphereCollider", "radius must be above zero");
      s.shape = std::make_unique<btSphereShape>(p.f0 * maxAbs(scale));
      break;
    case ColliderSlot::Wheel: {
      auto* w = static_cast<WheelCollider*>(c);
      if (!std::isfinite(w->radius) || w->radius <= 0)
        return bad("WheelCollider", "radius must be above zero");
      if (!std::isfinite(w->suspensionDistance) || w->suspensionDistance < 0)
        return bad("WheelCollider", "suspensionDistance must not be negative");
      s.shape = std::make_unique<btSphereShape>(w->radius * maxAbs(scale));
      break;
    }
    case ColliderSlot::Terrain: {
      auto* t = static_cast<TerrainCollider*>(c);
      if (t->columns < 2 || t->rows < 2) return bad("TerrainCollider", "columns and rows must be 2 or more");
      if (size_t(t->columns) * size_t(t->rows) != t->heights.size())
        return bad("TerrainCollider",
                   "heights must hold columns x rows samples, got " + std::to_string(t->heights.size()));
      if (!std::isfinite(t->spacing) || t->spacing <= 0)
        return bad("TerrainCollider", "spacing must be above zero");
      if (!finite(t->center)) return bad("TerrainCollider", "center must be finite");
      float lo = std::numeric_limits<float>::max(), hi = -lo;
      for (float h : t->heights) {
        if (!std::isfinite(h)) return bad("TerrainCollider", "heights must be finite numbers");
        lo = std::min(lo, h);
        hi = std::max(hi, h);
      }
      s.heights = t->heights;
      // Bullet centres the grid on the middle of its height range: the object's origin is kept at
      // height 0 by moving the shape up by that middle (see placeStatic).
      auto hf = std::make_unique<btHeightfieldTerrainShape>(t->columns, t->rows, s.heights.data(), 1.f, lo,
                                                            hi, 1, PHY_FLOAT, false);
      hf->setLocalScaling(
          btVector3(t->spacing * std::abs(scale.x), std::abs(scale.y), t->spacing * std::abs(scale.z)));
      hf->buildAccelerator();
      s.f0 = p.f0;
      s.p1 = glm::vec3(lo, hi, 0);  // kept for the offset; a change of heights is not watched
      s.shape = std::move(hf);
      break;
    }
    case ColliderSlot::Point:
      return false;
  }
  s.shape->setUserPointer(&s.tag);
  // Its surface rides on the shape, so a contact with one child of a compound uses that child's.
  int fi, bi;
  std::memcpy(&fi, &s.friction, sizeof fi);
  std::memcpy(&bi, &s.bounce, sizeof bi);
  s.shape->setUserIndex(fi);
  s.shape->setUserIndex2(bi);
  s.valid = true;
  return true;
}

void PhysicsWorld::Impl::makeOwnObject(ColliderSlot& s, bool moving) {
  dropOwnObject(s);
  if (!s.valid) return;
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(s.shape.get());
  o->setUserPointer(&s.tag);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (s.trigger || s.kind == ColliderSlot::Wheel) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o->setCollisionFlags(flags);
  o->setFriction(s.friction);
  o->setRestitution(s.bounce);
  // Static ground sleeps: the world does not re-read its bounds every step; moving sensors never do.
  o->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  s.tag.role = s.trigger ? Tag::Trigger : s.kind == ColliderSlot::Wheel ? Tag::Wheel : Tag::StaticSolid;
  glm::vec3 pos;
  glm::quat rot;
  worldPoseOf(s, pos, rot);
  s.pos = pos;
  s.rot = rot;
  o->setWorldTransform(transformOf(pos, rot));
  world->addCollisionObject(
      o.get(), moving ? kBodyGroup : kStaticGroup,
      moving ? btBroadphaseProxy::AllFilter : btBroadphaseProxy::AllFilter ^ kStaticGroup);
  s.object = std::move(o);
  if (!moving && !s.trigger) {
    btVector3 lo, hi;
    s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), lo, hi);
    floorY = anyFloor ? std::min(floorY, float(lo.y())) : float(lo.y());
    anyFloor = true;
  }
}

void PhysicsWorld::Impl::dropOwnObject(ColliderSlot& s) {
  if (!s.object) return;
  world->removeCollisionObject(s.object.get());
  s.object.reset();
}

// A collider with no body: rebuilt when its fields changed, moved when its object did.
void PhysicsWorld::Impl::placeStatic(ColliderSlot& s) {
  const ShapeParams p = paramsOf(s.c, s.kind);
  // One walk up the tree gives the pose and the scale.
  const glm::vec3 at = s.kind == ColliderSlot::Terrain ? p.p0 + glm::vec3(0, (s.p1.x + s.p1.y) * 0.5f, 0)
                       : s.kind == ColliderSlot::Wheel ? glm::vec3(0)
                                                       : p.p0;
  glm::vec3 pos, scale;
  glm::quat rot;
  poseIn(s.c->gameObject(), nullptr, at, pos, rot, scale);
  s.body = -1;
  s.child = -1;
  s.tag.body = -1;
  const bool same = sameParams(s, p, scale) && s.c->friction == s.friction && s.c->bounciness == s.bounce;
  if (!same || (!s.shape && !s.reported)) buildShape(s);
  if (!s.valid) {
    dropOwnObject(s);
    return;
  }
  if (!same || !s.object) {
    makeOwnObject(s, false);
    return;
  }
  if (pos == s.pos && rot == s.rot) return;
  if (!finite(pos) || !finite(rot)) return;
  s.pos = pos;
  s.rot = rot;
  s.object->setWorldTransform(transformOf(pos, rot));
  world->updateSingleAabb(s.object.get());
}

// ---------------------------------------------------------------------------------------------
// Tracking

int PhysicsWorld::Impl::addCollider(Collider* c) {
  int slot;
  if (!freeColliders.empty()) {
    slot = freeColliders.back();
    freeColliders.pop_back();
  } else {
    slot = int(colliders.size());
    colliders.emplace_back();
  }
  ColliderSlot& s = colliders[slot];
  s = ColliderSlot{};
  s.c = c;
  s.ref = c;
  s.tag.collider = slot;
  buildShape(s);             // bad content is told as it comes alive
  homeless.push_back(slot);  // static ground unless a body claims it first
  return slot;
}

// A collider that came alive under a body joins it at once.
void PhysicsWorld::Impl::joinBody(Collider* c) {
  Rigidbody* rb = c->attachedRigidbody();
  if (!rb || rb->slot_ < 0) return;
  BodySlot& b = bodies[rb->slot_];
  b.walk.clear();
  walkBody(b, rb->gameObject(), true);
  if (b.walk != b.members) claimColliders(b);
}

void PhysicsWorld::Impl::removeCollider(int slot) {
  ColliderSlot& s = colliders[slot];
  if (s.body >= 0) {
    BodySlot& b = bodies[s.body];
    b.walk = b.members;
    b.walk.erase(std::remove(b.walk.begin(), b.walk.end(), slot), b.walk.end());
    s.c = nullptr;  // not walked into again
    claimColliders(b);
  }
  dropOwnObject(s);
  if (s.isStatic >= 0) {
    statics[s.isStatic] = statics.back();
    colliders[statics.back()].isStatic = s.isStatic;
    statics.pop_back();
  }
  s = ColliderSlot{};
  freeColliders.push_back(slot);
}

int PhysicsWorld::Impl::addBody(Rigidbody* rb) {
  int slot;
  if (!freeBodies.empty()) {
    slot = freeBodies.back();
    freeBodies.pop_back();
  } else {
    slot = int(bodies.size());
    bodies.emplace_back();
  }
  BodySlot& b = bodies[slot];
  b = BodySlot{};
  b.rb = rb;
  b.ref = rb;
  b.tag.body = slot;
  b.tag.role = Tag::BodySolid;
  b.empty = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.empty.get(), btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  b.body->setDamping(0, 0);
  b.body->setSleepingThresholds(0, 0);
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  GameObject* g = rb->gameObject();
  b.pos = g->position();
  b.rot = g->rotation();
  if (!finite(b.pos) || !finite(b.rot)) {
    reportBody(b, 1, "position and rotation must be finite numbers; the body starts at the origin");
    b.pos = glm::vec3(0);
    b.rot = glm::quat(1, 0, 0, 0);
    g->setPose(b.pos, b.rot);
    b.pos = g->position();
    b.rot = g->rotation();
  }
  b.body->setCenterOfMassTransform(transformOf(b.pos, b.rot));
  b.kinematic = rb->isKinematic;
  setMass(b);
  addToWorld(b);
  // Its colliders join it now: what comes alive is built in the frame it comes alive.
  b.walk.clear();
  walkBody(b, g, true);
  if (!b.walk.empty()) claimColliders(b);
  return slot;
}

void PhysicsWorld::Impl::removeBody(int slot) {
  BodySlot& b = bodies[slot];
  removeFromWorld(b);
  for (int m : b.members) detachFromBody(colliders[m]);
  b.body.reset();
  b.compound.reset();
  b = BodySlot{};
  freeBodies.push_back(slot);
}

void PhysicsWorld::Impl::detachFromBody(ColliderSlot& s) {
  dropOwnObject(s);
  s.body = -1;
  s.child = -1;
  s.tag.body = -1;
  if (s.c) homeless.push_back(s.tag.collider);
}

void PhysicsWorld::Impl::addToWorld(BodySlot& b) {
  if (b.inWorld || b.parked) return;
  int flags = b.body->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (!b.compound) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.body->setCollisionFlags(flags);
  world->addRigidBody(b.body.get(), kBodyGroup, b.compound ? btBroadphaseProxy::AllFilter : 0);
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
}

void PhysicsWorld::Impl::removeFromWorld(BodySlot& b) {
  if (!b.inWorld) return;
  world->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::setMass(BodySlot& b) {
  Rigidbody* rb = b.rb;
  float m = rb->mass;
  if (!(m > 0) || !std::isfinite(m)) {
    reportBody(b, 2, "mass must be a positive number, got " + std::to_string(rb->mass) + "; 1 is used");
    m = 1;
  }
  b.mass = rb->mass;
  if (b.kinematic) {
    b.body->setMassProps(0, btVector3(0, 0, 0));
    b.body->updateInertiaTensor();
    return;
  }
  btVector3 inertia(m, m, m);
  if (b.compound && b.compound->getNumChildShapes() > 0) {
    // Each solid's share of the mass by its volume, its own inertia moved to the body's origin
    // (the diagonal kept: the body turns about its object's axes).
    float total = 0;
    std::vector<float>& vol = volumes;
    vol.clear();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
      btVector3 lo, hi;
      b.compound->getChildShape(i)->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 d = hi - lo;
      vol.push_back(std::max(1e-6f, float(d.x() * d.y() * d.z())));
      total += vol.back();
    }
    inertia.setZero();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
      const float mi = m * vol[i] / total;
      btVector3 own;
      b.compound->getChildShape(i)->calculateLocalInertia(mi, own);
      const btTransform& t = b.compound->getChildTransform(i);
      const btMatrix3x3 r = t.getBasis();
      const btVector3 o = t.getOrigin();
      for (int k = 0; k < 3; ++k) {
        // The rotated tensor's diagonal, and the parallel-axis term.
        float ik = 0;
        for (int j = 0; j < 3; ++j) ik += r[k][j] * r[k][j] * own[j];
        ik += mi * (o.length2() - o[k] * o[k]);
        inertia[k] += ik;
      }
    }
    for (int k = 0; k < 3; ++k) inertia[k] = std::max(inertia[k], 1e-4f * m);
  }
  b.body->setMassProps(m, inertia);
  b.body->updateInertiaTensor();
}

void PhysicsWorld::Impl::reportBody(BodySlot& b, uint32_t bit, const std::string& what) {
  if (b.reported & bit) return;
  b.reported |= bit;
  engine.platform.log.error("Rigidbody on '" + pathOf(b.rb->gameObject()) + "': " + what);
}

}  // namespace rl
