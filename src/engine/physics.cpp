// The physics components and the world's bookkeeping: what is tracked, the public calls, the
// registration of the classes. The step itself is in physics_bodies.cpp, physics_wheels.cpp and
// physics_events.cpp.
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics_internal.h"
#include "engine/reflect.h"
#include "engine/render.h"

namespace rl {

namespace {

// Asked whenever a collider comes alive: walks the components in place rather than listing them.
Rigidbody* bodyAbove(const GameObject* g) {
  for (; g; g = g->parent())
    for (auto& c : g->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace

std::string pathOf(const GameObject* g) {
  if (!g) return "?";
  std::string p = g->name();
  for (g = g->parent(); g; g = g->parent()) p = g->name() + "/" + p;
  return p;
}

// ---------------------------------------------------------------------------------------------
// Components

void Rigidbody::addForce(glm::vec3 f, ForceMode m) {
  const float ms = mass > 0 && std::isfinite(mass) ? mass : 1.f;
  switch (m) {
    case ForceMode::Force:
      force_ += f / ms;
      break;
    case ForceMode::Acceleration:
      force_ += f;
      break;
    case ForceMode::Impulse:
      deltaV_ += f / ms;
      break;
    case ForceMode::VelocityChange:
      deltaV_ += f;
      break;
  }
}

void Rigidbody::addRelativeForce(glm::vec3 f, ForceMode m) {
  addForce(gameObject()->rotation() * f, m);
}

void Rigidbody::addTorque(glm::vec3 t, ForceMode m) {
  switch (m) {
    case ForceMode::Force:
      torqueForce_ += t;
      break;
    case ForceMode::Acceleration:
      torque_ += t;
      break;
    case ForceMode::Impulse:
      torqueImpulse_ += t;
      break;
    case ForceMode::VelocityChange:
      deltaW_ += t;
      break;
  }
}

void Rigidbody::addRelativeTorque(glm::vec3 t, ForceMode m) {
  addTorque(gameObject()->rotation() * t, m);
}
void Rigidbody::movePosition(glm::vec3 p) {
  movePos_ = p;
}
void Rigidbody::moveRotation(glm::quat q) {
  moveRot_ = q;
}

void Rigidbody::awake() {
  engine().module<PhysicsWorld>();
}
void Rigidbody::onEnable() {
  engine().module<PhysicsWorld>().track(this);
}
void Rigidbody::onDisable() {
  grounded_ = false;
  if (auto* w = engine().findModule<PhysicsWorld>()) w->untrack(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  return bodyAbove(gameObject());
}

void Collider::awake() {
  engine().module<PhysicsWorld>();
}
void Collider::onEnable() {
  engine().module<PhysicsWorld>().track(this);
}
void Collider::onDisable() {
  if (auto* w = engine().findModule<PhysicsWorld>()) w->untrack(this);
}

// ---------------------------------------------------------------------------------------------
// Tracking

PhysicsWorld::PhysicsWorld(Engine& e) : engine_(e), impl_(std::make_unique<Impl>(*this)) {
  listener_ = e.componentStateListeners.size();
  e.componentStateListeners.push_back([this](Component* c, bool on) {
    if (on && dynamic_cast<ParticleSystem*>(c)) trackEmitter(c);
  });
  // Whatever came alive before the world was first asked for: bodies first, so their colliders
  // join them rather than standing as static ground for a step.
  for (int pass = 0; pass < 2; ++pass)
    e.forEachObject([this, pass](GameObject* g) {
      for (auto& c : g->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && pass == 0)
          track(rb);
        else if (auto* col = dynamic_cast<Collider*>(c.get()); col && pass == 1)
          track(col);
        else if (dynamic_cast<ParticleSystem*>(c.get()) && pass == 1)
          trackEmitter(c.get());
      }
      return true;
    });
}

PhysicsWorld::~PhysicsWorld() {
  if (listener_ < engine_.componentStateListeners.size())
    engine_.componentStateListeners[listener_] = [](Component*, bool) {};
}

void PhysicsWorld::track(Collider* c) {
  if (c->serial_ == 0) c->serial_ = impl_->nextSerial++;
  if (c->tracked_) return;
  c->tracked_ = true;
  c->slot_ = impl_->addCollider(c);
  impl_->joinBody(c);
}

void PhysicsWorld::untrack(Collider* c) {
  if (!c->tracked_) return;
  c->tracked_ = false;
  if (auto* w = dynamic_cast<WheelCollider*>(c)) {
    w->grounded_ = false;
    w->compression_ = w->lastCompression_ = 0;
  }
  const int slot = c->slot_;
  c->slot_ = -1;
  if (slot >= 0) impl_->removeCollider(slot);
  // Sent now, while both colliders still exist: one being destroyed will not be there next step.
  impl_->endPairsOf(c->serial_, c->destroyed());
}

void PhysicsWorld::track(Rigidbody* b) {
  if (b->tracked_) return;
  b->tracked_ = true;
  // A body back in the world after it left (its object hidden, it disabled) starts at rest, as a
  // vehicle put back at a checkpoint must not carry on with the fall it was taken out of.
  if (b->wasTracked_) {
    b->velocity = b->angularVelocity = glm::vec3(0);
    b->force_ = b->torque_ = b->deltaV_ = b->deltaW_ = b->torqueImpulse_ = b->torqueForce_ = glm::vec3(0);
  }
  b->wasTracked_ = true;
  b->slot_ = impl_->addBody(b);
}

void PhysicsWorld::untrack(Rigidbody* b) {
  if (!b->tracked_) return;
  b->tracked_ = false;
  if (b->slot_ >= 0) impl_->removeBody(b->slot_);
  b->slot_ = -1;
}

void PhysicsWorld::trackEmitter(Component* c) {
  for (auto& em : impl_->emitters)
    if (em.system.get() == c) return;
  impl_->emitters.push_back(Impl::Emitter{Ref<Component>(c), {}, {}});
}

void PhysicsWorld::sceneUnloaded() {
  Impl& m = *impl_;
  auto dead = [](const Impl::Pair& p) { return !p.a || !p.b; };
  for (auto it = m.triggers.begin(); it != m.triggers.end();)
    it = dead(it->second) ? m.triggers.erase(it) : std::next(it);
  std::vector<uint64_t> live;
  for (auto& s : m.colliders)
    if (s.c) live.push_back(s.c->serial_);
  std::sort(live.begin(), live.end());
  auto isLive = [&](uint64_t s) { return std::binary_search(live.begin(), live.end(), s); };
  for (auto it = m.contacts.begin(); it != m.contacts.end();)
    it = (isLive(it->first.first) && isLive(it->first.second)) ? std::next(it) : m.contacts.erase(it);
  m.emitters.erase(
      std::remove_if(m.emitters.begin(), m.emitters.end(), [](const Impl::Emitter& e) { return !e.system; }),
      m.emitters.end());
  for (auto& em : m.emitters) {
    em.lastHit.reset();
    em.events.clear();
  }
}

// ---------------------------------------------------------------------------------------------
// The step, phase by phase; each phase is one function of Impl.

void PhysicsWorld::fixedStep(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& m = *impl_;
  m.applyMoves();        // moves asked of bodies land first
  m.syncBodies(dt);      // bodies' shapes, poses, velocities and forces into the world
  m.releaseUnclaimed();  // colliders whose body went stand as static ground
  m.sweepStatics();      // static colliders a script moved or resized
  m.driveWheels(dt);     // suspension and tyres push the bodies
  m.simulate(dt);        // Bullet's step: contacts found, solved, bodies moved
  m.pullBodies();        // poses and velocities back onto the objects
  m.collectTouches();    // the step's contacts and overlaps
  m.buildEvents();       // enters, stays, exits, collisions
  m.fireParticles();     // emitters' rays
  for (const Impl::Pair& p : m.ended) m.sendExit(p, false);
  m.dispatch(m.events);
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance) const {
  impl_->syncForQuery();
  return impl_->castRay(origin, dir, maxDistance, -1, nullptr);
}

std::vector<ParticleCollisionEvent> PhysicsWorld::collisionEvents(const Component& particleSystem,
                                                                  const GameObject& other) const {
  for (auto& em : impl_->emitters)
    if (em.system.get() == &particleSystem && em.lastHit.get() == &other) return em.events;
  return {};
}

void PhysicsWorld::collisionEvents(const Component& particleSystem, const GameObject& other,
                                   std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (auto& em : impl_->emitters)
    if (em.system.get() == &particleSystem && em.lastHit.get() == &other) {
      out.assign(em.events.begin(), em.events.end());
      return;
    }
}

// ---------------------------------------------------------------------------------------------

namespace {
const bool registered = [] {
  registerEnum<ForceMode>("ForceMode",
                          {{"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3}});
  Reflect<Rigidbody, Component>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("velocity", &Rigidbody::velocity)
      .field("angularVelocity", &Rigidbody::angularVelocity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("interpolation", &Rigidbody::interpolation)
      .field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
      .field("constraints", &Rigidbody::constraints)
      .op("addForce", &Rigidbody::addForce)
      .op("addRelativeForce", &Rigidbody::addRelativeForce)
      .op("addTorque", &Rigidbody::addTorque)
      .op("addRelativeTorque", &Rigidbody::addRelativeTorque)
      .op("movePosition", &Rigidbody::movePosition);
  Reflect<Collider, Component>("Collider")
      .field("isTrigger", &Collider::isTrigger)
      .field("friction", &Collider::friction)
      .field("bounciness", &Collider::bounciness);
  Reflect<BoxCollider, Collider>("BoxCollider")
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
  Reflect<SphereCollider, Collider>("SphereCollider")
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
  Reflect<TerrainCollider, Collider>("TerrainCollider")
      .field("center", &TerrainCollider::center)
      .field("columns", &TerrainCollider::columns)
      .field("rows", &TerrainCollider::rows)
      .field("spacing", &TerrainCollider::spacing)
      .field("heights", &TerrainCollider::heights);
  Reflect<WheelCollider, Collider>("WheelCollider")
      .field("radius", &WheelCollider::radius)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("spring", &WheelCollider::spring)
      .field("damper", &WheelCollider::damper)
      .field("targetPosition", &WheelCollider::targetPosition)
      .field("forwardGrip", &WheelCollider::forwardGrip)
      .field("sidewaysGrip", &WheelCollider::sidewaysGrip)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle);
  return true;
}();
}  // namespace

}  // namespace rl
