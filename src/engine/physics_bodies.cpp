// Bodies and colliders in Bullet's world: the shapes built from the components, the bodies' poses,
// velocities and forces taken in before a step and written back after it, static colliders kept
// where their objects are, bad input kept out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/physics_internal.h"

namespace rl {

namespace {

constexpr float kDefaultMargin = 0.04f;
constexpr size_t kSweepPerStep = 2048;  // static colliders re-read per step (all of them in a small level)
constexpr int kBodyGroup = 1, kStaticGroup = 2;

float maxAbs(glm::vec3 v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// The pose of a point of g's frame in the frame of `stop` (an ancestor; none: the world), and the
// scale on the way, composed the way GameObject::transformPoint composes it.
void poseIn(const GameObject* g, const GameObject* stop, glm::vec3 point, glm::vec3& pos, glm::quat& rot,
            glm::vec3& scale) {
  pos = point;
  rot = glm::quat(1, 0, 0, 0);
  scale = glm::vec3(1);
  for (const GameObject* o = g; o && o != stop; o = o->parent()) {
    pos = o->localRotation * (o->localScale * pos) + o->localPosition;
    rot = o->localRotation * rot;
    scale *= o->localScale;
  }
}

glm::vec3 scaleAbove(const GameObject* g) {
  glm::vec3 s(1);
  for (; g; g = g->parent()) s *= g->localScale;
  return s;
}

// The fields a collider's shape is built from; a change in any rebuilds it.
struct ShapeParams {
  PhysicsWorld::Impl::ColliderSlot::Kind kind;
  glm::vec3 p0{0}, p1{0};
  float f0 = 0;
  int i0 = 0, i1 = 0;
  bool trigger = false;
};

ShapeParams paramsOf(const Collider* c) {
  using K = PhysicsWorld::Impl::ColliderSlot;
  ShapeParams p{K::Point};
  p.trigger = c->isTrigger;
  if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
    p.kind = K::Box;
    p.p0 = b->center;
    p.p1 = b->size;
  } else if (auto* s = dynamic_cast<const SphereCollider*>(c)) {
    p.kind = K::Sphere;
    p.p0 = s->center;
    p.f0 = s->radius;
  } else if (auto* w = dynamic_cast<const WheelCollider*>(c)) {
    p.kind = K::Wheel;
    p.f0 = w->radius;
  } else if (auto* t = dynamic_cast<const TerrainCollider*>(c)) {
    p.kind = K::Terrain;
    p.p0 = t->center;
    p.f0 = t->spacing;
    p.i0 = t->columns;
    p.i1 = t->rows;
  }
  return p;
}

bool sameParams(const PhysicsWorld::Impl::ColliderSlot& s, const ShapeParams& p, glm::vec3 scale) {
  return s.kind == p.kind && s.p0 == p.p0 && s.p1 == p.p1 && s.f0 == p.f0 && s.i0 == p.i0 && s.i1 == p.i1 &&
         s.trigger == p.trigger && s.scale == scale;
}

btTransform transformOf(glm::vec3 p, glm::quat q) {
  return btTransform(toBt(glm::normalize(q)), toBt(p));
}

}  // namespace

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
  if (!finite(scale) || maxAbs(scale) <= 0) return bad("Collider", "its object's scale must be finite and not zero");
  switch (s.kind) {
    case ColliderSlot::Box: {
      if (!finite(p.p0) || !finite(p.p1)) return bad("BoxCollider", "center and size must be finite numbers");
      if (p.p1.x <= 0 || p.p1.y <= 0 || p.p1.z <= 0) return bad("BoxCollider", "size must be above zero on every axis");
      const glm::vec3 half = glm::abs(p.p1 * scale) * 0.5f;
      auto box = std::make_unique<btBoxShape>(toBt(half));
      const float smallest = std::min({half.x, half.y, half.z});
      box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
      s.shape = std::move(box);
      break;
    }
    case ColliderSlot::Sphere:
      if (!finite(p.p0) || !std::isfinite(p.f0)) return bad("SphereCollider", "center and radius must be finite numbers");
      if (p.f0 <= 0) return bad("SphereCollider", "radius must be above zero");
      s.shape = std::make_unique<btSphereShape>(p.f0 * maxAbs(scale));
      break;
    case ColliderSlot::Wheel: {
      auto* w = static_cast<WheelCollider*>(c);
      if (!std::isfinite(w->radius) || w->radius <= 0) return bad("WheelCollider", "radius must be above zero");
      if (!std::isfinite(w->suspensionDistance) || w->suspensionDistance < 0)
        return bad("WheelCollider", "suspensionDistance must not be negative");
      s.shape = std::make_unique<btSphereShape>(w->radius * maxAbs(scale));
      break;
    }
    case ColliderSlot::Terrain: {
      auto* t = static_cast<TerrainCollider*>(c);
      if (t->columns < 2 || t->rows < 2) return bad("TerrainCollider", "columns and rows must be 2 or more");
      if (size_t(t->columns) * size_t(t->rows) != t->heights.size())
        return bad("TerrainCollider", "heights must hold columns x rows samples, got " + std::to_string(t->heights.size()));
      if (!std::isfinite(t->spacing) || t->spacing <= 0) return bad("TerrainCollider", "spacing must be above zero");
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
      auto hf = std::make_unique<btHeightfieldTerrainShape>(t->columns, t->rows, s.heights.data(), 1.f, lo, hi, 1,
                                                            PHY_FLOAT, false);
      hf->setLocalScaling(btVector3(t->spacing * std::abs(scale.x), std::abs(scale.y), t->spacing * std::abs(scale.z)));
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

// Where a collider of its own stands in the world: its centre and rotation.
static void worldPoseOf(const PhysicsWorld::Impl::ColliderSlot& s, glm::vec3& pos, glm::quat& rot) {
  glm::vec3 scale;
  poseIn(s.c->gameObject(), nullptr, s.p0, pos, rot, scale);
  if (s.kind == PhysicsWorld::Impl::ColliderSlot::Terrain) {
    auto* t = static_cast<const TerrainCollider*>(s.c);
    const glm::vec3 mid = t->center + glm::vec3(0, (s.p1.x + s.p1.y) * 0.5f, 0);
    poseIn(s.c->gameObject(), nullptr, mid, pos, rot, scale);
  } else if (s.kind == PhysicsWorld::Impl::ColliderSlot::Wheel) {
    poseIn(s.c->gameObject(), nullptr, glm::vec3(0), pos, rot, scale);
  }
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
  world->addCollisionObject(o.get(), moving ? kBodyGroup : kStaticGroup,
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
  const ShapeParams p = paramsOf(s.c);
  const glm::vec3 scale = scaleAbove(s.c->gameObject());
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
  glm::vec3 pos;
  glm::quat rot;
  worldPoseOf(s, pos, rot);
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
  // Its colliders are found by the walk at the next step (or query).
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
  int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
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

// ---------------------------------------------------------------------------------------------
// A body's colliders: those in its subtree down to any other body

void PhysicsWorld::Impl::walkBody(BodySlot& b, const GameObject* g, bool top) {
  if (!g->activeInHierarchy()) return;
  if (!top)
    for (auto& c : g->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return;
  for (auto& c : g->components())
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->tracked_ && col->slot_ >= 0) b.walk.push_back(col->slot_);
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
        engine.platform.log.error("TerrainCollider on '" + pathOf(s.c->gameObject()) +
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
    b.body->setCollisionShape(b.compound.get());
    // Continuous collision once it moves more than half its thinnest part in a step.
    btVector3 lo, hi;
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

void PhysicsWorld::Impl::syncBodies(float dt) {
  for (BodySlot& b : bodies) {
    if (!b.rb) continue;
    b.walk.clear();
    walkBody(b, b.rb->gameObject(), true);
    if (b.walk != b.members)
      claimColliders(b);
    else
      refreshChildPoses(b);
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
    rb->force_ = rb->torque_ = rb->deltaV_ = rb->deltaW_ = rb->torqueImpulse_ = rb->torqueForce_ = glm::vec3(0);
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
      engine.platform.log.warning("Rigidbody on '" + pathOf(g) + "' fell below the world (y " + std::to_string(int(p.y)) +
                               "): no longer simulated until it is put back");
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
    b.walk.clear();
    walkBody(b, b.rb->gameObject(), true);
    if (b.walk != b.members)
      claimColliders(b);
    else
      refreshChildPoses(b);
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
