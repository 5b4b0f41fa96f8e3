// The world's Bullet set-up, which pairs may meet, the step's contacts turned into trigger and
// collision events, raycasts and particle rays.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <vector>

#include "engine/physics_internal.h"
#include "engine/render.h"

namespace rl {

namespace {

constexpr float kTouch = 0.01f;   // solids resting on each other keep touching across this gap
constexpr float kUpright = 0.5f;  // a contact normal at least this upward holds a body up
constexpr float kFarRay = 1e5f;   // a ray's reach when asked for more

using Impl = PhysicsWorld::Impl;

const Impl::Tag* tagOf(const btCollisionObject* o) {
  return static_cast<const Impl::Tag*>(o->getUserPointer());
}

// A pair's surface: the root of both frictions, the larger bounce, each from the very collider
// (a compound's child) that touches.
bool combineSurfaces(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                     const btCollisionObjectWrapper* w1, int, int) {
  // The shape carries its collider's surface (see buildShape); an object without one its own.
  auto surface = [](const btCollisionObjectWrapper* w, float& f, float& b) {
    const btCollisionShape* s = w->getCollisionShape();
    if (s->getUserPointer()) {
      const int fi = s->getUserIndex(), bi = s->getUserIndex2();
      std::memcpy(&f, &fi, sizeof f);
      std::memcpy(&b, &bi, sizeof b);
      return;
    }
    f = float(w->getCollisionObject()->getFriction());
    b = float(w->getCollisionObject()->getRestitution());
  };
  float f0, b0, f1, b1;
  surface(w0, f0, b0);
  surface(w1, f1, b1);
  cp.m_combinedFriction = std::sqrt(f0 * f1);
  cp.m_combinedRestitution = std::max(b0, b1);
  return true;
}

class Filter : public btOverlapFilterCallback {
 public:
  explicit Filter(const Impl& m) : m_(m) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    return m_.mayMeet(static_cast<const btCollisionObject*>(a->m_clientObject),
                      static_cast<const btCollisionObject*>(b->m_clientObject));
  }

 private:
  const Impl& m_;
};

class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* c, const Impl& m) : btCollisionDispatcher(c), m_(m) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return m_.mayMeet(a, b);
  }

 private:
  const Impl& m_;
};

// Every enabled component of the object, taken before the first call: a handler may add, remove,
// disable or destroy anything, the object included. A component whose destroy was asked for hears
// events until it goes at the end of the frame, as it still takes its frame steps; while it is being
// torn down (`teardown`) it hears nothing more.
template <class F>
void deliver(GameObject* g, bool teardown, F&& fn) {
  if (!g || (teardown && g->destroyed())) return;
  constexpr size_t kOnStack = 16;
  const size_t n = g->components().size();
  Ref<Component> onStack[kOnStack];
  std::vector<Ref<Component>> spill;
  Ref<Component>* targets = onStack;
  if (n > kOnStack) {
    spill.resize(n);
    targets = spill.data();
  }
  for (size_t i = 0; i < n; ++i) targets[i] = Ref<Component>(g->components()[i].get());
  for (size_t i = 0; i < n; ++i) {
    Component* c = targets[i].get();
    if (!c || (teardown && c->destroyed()) || !c->isActiveAndEnabled()) continue;
    // A handler that throws is reported, and the others still hear the event.
    try {
      fn(c);
    } catch (const std::exception& ex) {
      c->engine().reportStepError(c, "a physics event", ex.what());
    }
  }
}

// Entry of a ray into a box of half extents `half` at the origin: none when it misses, enters beyond
// maxT, or starts inside.
std::optional<float> rayBox(glm::vec3 o, glm::vec3 d, glm::vec3 half, float maxT, glm::vec3* normal) {
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i];
    float t2 = (half[i] - o[i]) / d[i];
    float n = -1;  // travelling up the axis, the ray comes in through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      n = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      side = n;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return std::nullopt;
  }
  if (axis < 0 || tmin < 0 || tmin > maxT) return std::nullopt;
  *normal = glm::vec3(0);
  (*normal)[axis] = side;
  return tmin;
}

std::optional<float> raySphere(glm::vec3 o, glm::vec3 d, float r, float maxT, glm::vec3* normal) {
  const float cc = glm::dot(o, o) - r * r;
  if (cc < 0) return std::nullopt;
  const float b = glm::dot(o, d);
  const float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxT) return std::nullopt;
  const glm::vec3 n = o + d * t;
  *normal = glm::length(n) > 0 ? glm::normalize(n) : -d;
  return t;
}

// A ray against one shape placed at t (world): the entry distance and normal.
std::optional<float> rayShape(const btCollisionShape* shape, const btTransform& t, glm::vec3 origin,
                              glm::vec3 dir, float maxT, glm::vec3* normal) {
  const btTransform inv = t.inverse();
  const glm::vec3 o = toGlm(inv * toBt(origin));
  const glm::vec3 d = toGlm(inv.getBasis() * toBt(dir));
  glm::vec3 n;
  std::optional<float> hit;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      hit = rayBox(o, d, toGlm(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()), maxT, &n);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      hit = raySphere(o, d, float(static_cast<const btSphereShape*>(shape)->getRadius()), maxT, &n);
      break;
    case TERRAIN_SHAPE_PROXYTYPE: {
      // Bullet's own ray through the grid; only from above counts.
      btCollisionWorld::ClosestRayResultCallback cb(toBt(origin), toBt(origin + dir * maxT));
      cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
      btCollisionObject probe;
      probe.setCollisionShape(const_cast<btCollisionShape*>(shape));
      probe.setWorldTransform(t);
      btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), toBt(origin)),
                                      btTransform(btQuaternion::getIdentity(), toBt(origin + dir * maxT)),
                                      &probe, shape, t, cb);
      if (!cb.hasHit()) return std::nullopt;
      const glm::vec3 wn = glm::normalize(toGlm(cb.m_hitNormalWorld));
      if (glm::dot(wn, dir) > 0) return std::nullopt;
      *normal = wn;
      return float(cb.m_closestHitFraction) * maxT;
    }
    default:
      return std::nullopt;
  }
  if (hit) *normal = toGlm(t.getBasis() * toBt(n));
  return hit;
}

}  // namespace

// Bullet's memory comes from operator new like the rest of the engine's, so the allocation counts
// of the benchmarks see it, through free lists by size: Bullet makes and drops small tables as
// bodies meet new neighbours, and a steady ride takes them back from the lists instead of the heap.
namespace {
constexpr size_t kHeader = 16;        // before each block: its size class, keeping the block aligned
constexpr size_t kClassBytes = 64;    // size classes every 64 bytes ...
constexpr size_t kPooledUpTo = 4096;  // ... up to here; larger blocks go straight to the heap
struct FreeLists {
  std::mutex lock;
  std::vector<void*> lists[kPooledUpTo / kClassBytes + 1];
};
FreeLists& freeLists() {
  static FreeLists* f = new FreeLists;  // never destroyed: Bullet may free after static teardown
  return *f;
}
void* bulletAlloc(size_t n) {
  const size_t cls = (n + kClassBytes - 1) / kClassBytes;
  if (cls * kClassBytes <= kPooledUpTo) {
    FreeLists& f = freeLists();
    std::lock_guard<std::mutex> hold(f.lock);
    if (!f.lists[cls].empty()) {
      void* p = f.lists[cls].back();
      f.lists[cls].pop_back();
      return p;
    }
  }
  auto* raw = static_cast<unsigned char*>(::operator new(kHeader + cls * kClassBytes));
  std::memcpy(raw, &cls, sizeof cls);
  return raw + kHeader;
}
void bulletFree(void* p) {
  if (!p) return;
  unsigned char* raw = static_cast<unsigned char*>(p) - kHeader;
  size_t cls;
  std::memcpy(&cls, raw, sizeof cls);
  if (cls * kClassBytes <= kPooledUpTo) {
    FreeLists& f = freeLists();
    std::lock_guard<std::mutex> hold(f.lock);
    f.lists[cls].push_back(p);
    return;
  }
  ::operator delete(raw);
}
}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& w) : owner(w), engine(w.engine_) {
  static const bool routed = [] {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    return true;
  }();
  (void)routed;
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get(), *this);
  broadphase = std::make_unique<btDbvtBroadphase>();
  filter = std::make_unique<Filter>(*this);
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                    config.get());
  world->setGravity(btVector3(0, 0, 0));  // each body takes its own, or none
  world->setForceUpdateAllAabbs(false);   // static ground keeps its bounds until it moves
  gContactAddedCallback = combineSurfaces;
}

PhysicsWorld::Impl::~Impl() {
  for (BodySlot& b : bodies) removeFromWorld(b);
  for (ColliderSlot& s : colliders) dropOwnObject(s);
}

// Which pairs of Bullet objects may meet: at least one moves with a body, never two of one body;
// a trigger meets anything, a wheel only triggers, two solids only when one of them is dynamic.
bool PhysicsWorld::Impl::mayMeet(const btCollisionObject* a, const btCollisionObject* b) const {
  const Tag* ta = tagOf(a);
  const Tag* tb = tagOf(b);
  if (!ta || !tb) return false;
  if (ta->body < 0 && tb->body < 0) return false;
  if (ta->body == tb->body) return false;
  if (ta->role == Tag::Trigger || tb->role == Tag::Trigger) return true;
  if (ta->role == Tag::Wheel || tb->role == Tag::Wheel) return false;
  auto dynamic = [&](const Tag* t) { return t->body >= 0 && !bodies[t->body].kinematic; };
  return dynamic(ta) || dynamic(tb);
}

Collider* PhysicsWorld::Impl::colliderOf(const btCollisionObject* o, int childIndex) const {
  const Tag* t = tagOf(o);
  if (!t) return nullptr;
  if (t->collider >= 0) return colliders[t->collider].c;
  if (t->body < 0) return nullptr;
  const BodySlot& b = bodies[t->body];
  if (b.direct && !b.solids.empty()) return colliders[b.solids.front()].c;
  if (childIndex < 0 || size_t(childIndex) >= b.solids.size()) return nullptr;
  return colliders[b.solids[childIndex]].c;
}

// ---------------------------------------------------------------------------------------------
// Contacts and overlaps of the step

void PhysicsWorld::Impl::collectTouches() {
  touches.clear();
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const Tag* t0 = tagOf(m->getBody0());
    const Tag* t1 = tagOf(m->getBody1());
    if (!t0 || !t1) continue;
    const bool trigger = t0->role == Tag::Trigger || t1->role == Tag::Trigger;
    const float reach = trigger ? 0.f : kTouch;
    int first = -1;
    glm::vec3 sum(0);
    int count = 0;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > reach) {
        // Solids still in the manifold keep a contact going; only a closer one starts one.
        if (!trigger && first < 0 && count == 0) first = -2 - j;
        continue;
      }
      if (first < 0) first = j;
      if (first < 0) first = j;
      sum += toGlm(p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
      ++count;
      if (!trigger) {
        // Held up: the normal on the lower one points at the body above.
        const float up = float(p.m_normalWorldOnB.y());
        if (t0->body >= 0 && up > kUpright && bodies[t0->body].rb) bodies[t0->body].rb->grounded_ = true;
        if (t1->body >= 0 && -up > kUpright && bodies[t1->body].rb) bodies[t1->body].rb->grounded_ = true;
      }
    }
    if (first == -1) continue;
    const bool near = first < -1;
    if (near) first = -2 - first;
    const btManifoldPoint& p = m->getContactPoint(first);
    const int ca = t0->collider >= 0 ? t0->collider : -1;
    const int cb = t1->collider >= 0 ? t1->collider : -1;
    auto slotOf = [&](const Tag* t, int own, int child) {
      if (own >= 0) return own;
      if (t->body < 0) return -1;
      const BodySlot& b = bodies[t->body];
      if (b.direct) return b.solids.front();
      return child >= 0 && size_t(child) < b.solids.size() ? b.solids[child] : -1;
    };
    const int a = slotOf(t0, ca, p.m_index0);
    const int b = slotOf(t1, cb, p.m_index1);
    if (a < 0 || b < 0 || !colliders[a].c || !colliders[b].c) continue;
    Touch t;
    const bool aFirst = colliders[a].c->serial_ < colliders[b].c->serial_;
    t.a = aFirst ? a : b;
    t.b = aFirst ? b : a;
    t.key = {colliders[t.a].c->serial_, colliders[t.b].c->serial_};
    t.point = count > 0 ? sum / float(count) : toGlm(p.getPositionWorldOnB());
    t.trigger = trigger;
    t.near = near;
    touches.push_back(t);
  }
  for (BodySlot& b : bodies)
    if (b.rb && b.wheelGround) b.rb->grounded_ = true;
  // One order whatever Bullet's: by the colliders' first appearance.
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    return x.key != y.key ? x.key < y.key : (!x.near && y.near);
  });
}

void PhysicsWorld::Impl::buildEvents() {
  events.clear();
  hits.clear();
  ended.clear();
  for (auto& [k, p] : triggers) p.seen = p.fresh = false;
  for (auto& [k, seen] : contacts) seen = false;
  auto bodyObject = [&](int slot) -> GameObject* {
    const int b = colliders[slot].body;
    return b >= 0 && bodies[b].rb ? bodies[b].rb->gameObject() : nullptr;
  };
  auto velocityOf = [&](int slot) {
    const int b = colliders[slot].body;
    if (b < 0 || !bodies[b].rb) return glm::vec3(0);
    return bodies[b].kinematic ? toGlm(bodies[b].body->getLinearVelocity()) : bodies[b].preVelocity;
  };
  for (size_t i = 0; i < touches.size(); ++i) {
    const Touch& t = touches[i];
    if (i > 0 && touches[i - 1].key == t.key) continue;
    if (t.trigger) {
      auto [it, added] = triggers.try_emplace(t.key);
      Pair& p = it->second;
      if (added) {
        p.a = colliders[t.a].c;
        p.b = colliders[t.b].c;
        p.fresh = true;
      }
      p.bodyA = bodyObject(t.a);
      p.bodyB = bodyObject(t.b);
      p.seen = true;
      continue;
    }
    if (t.near) {
      if (auto it = contacts.find(t.key); it != contacts.end()) it->second = true;
      continue;
    }
    auto [it, added] = contacts.try_emplace(t.key, true);
    it->second = true;
    if (!added) continue;
    const glm::vec3 va = velocityOf(t.a), vb = velocityOf(t.b);
    for (int side = 0; side < 2; ++side) {
      const int self = side == 0 ? t.a : t.b;
      const int other = side == 0 ? t.b : t.a;
      Event ev;
      ev.type = Event::Hit;
      ev.first = colliders[self].c->gameObject();
      ev.second = bodyObject(self);
      ev.other = colliders[other].c;
      ev.point = t.point;
      ev.relativeVelocity = side == 0 ? vb - va : va - vb;
      hits.push_back(std::move(ev));
    }
  }
  for (auto it = contacts.begin(); it != contacts.end();)
    it = it->second ? std::next(it) : contacts.erase(it);
  for (auto it = triggers.begin(); it != triggers.end();) {
    Pair& p = it->second;
    if (!p.seen) {
      ended.push_back(p);
      it = triggers.erase(it);
      continue;
    }
    for (int side = 0; side < 2; ++side) {
      Event ev;
      ev.type = p.fresh ? Event::Enter : Event::Stay;
      ev.key = it->first;
      ev.side = side;
      const Ref<Collider>& self = side == 0 ? p.a : p.b;
      ev.first = self ? self->gameObject() : nullptr;
      ev.second = side == 0 ? p.bodyA : p.bodyB;
      ev.other = side == 0 ? p.b : p.a;
      events.push_back(std::move(ev));
    }
    ++it;
  }
  events.insert(events.end(), std::make_move_iterator(hits.begin()), std::make_move_iterator(hits.end()));
}

// Playing emitters with collision on look along their forward axis; a new object in the line of
// fire is reported to both ends.
void PhysicsWorld::Impl::fireParticles() {
  for (Emitter& em : emitters) {
    auto* ps = dynamic_cast<ParticleSystem*>(em.system.get());
    if (!ps || !ps->isActiveAndEnabled() || !ps->isPlaying() || !ps->collisionEnabled) {
      em.lastHit.reset();
      em.events.clear();
      continue;
    }
    GameObject* g = ps->gameObject();
    Rigidbody* own = g->getInParent<Rigidbody>();
    const int skip = own && own->isActiveAndEnabled() ? own->slot_ : -1;
    std::optional<RaycastHit> hit = castRay(g->position(), g->forward(), ps->collisionRange, skip, g);
    if (!hit) {
      em.lastHit.reset();
      em.events.clear();
      continue;
    }
    GameObject* target = hit->collider->gameObject();
    em.events.clear();
    em.events.push_back(ParticleCollisionEvent{hit->collider, hit->point, hit->normal});
    if (em.lastHit.get() == target) continue;
    em.lastHit = target;
    Event toEmitter;
    toEmitter.type = Event::Particle;
    toEmitter.first = g;
    toEmitter.otherObject = target;
    events.push_back(std::move(toEmitter));
    Event toTarget;
    toTarget.type = Event::Particle;
    toTarget.first = target;
    Rigidbody* tb = hit->collider->attachedRigidbody();
    toTarget.second = tb ? tb->gameObject() : nullptr;
    toTarget.otherObject = g;
    events.push_back(std::move(toTarget));
  }
}

// ---------------------------------------------------------------------------------------------
// Rays: the broadphase finds what lies along the ray, each candidate is met exactly.

std::optional<RaycastHit> PhysicsWorld::Impl::castRay(glm::vec3 origin, glm::vec3 dir, float maxDistance,
                                                      int skipBody, const GameObject* skipObject) const {
  const float len = glm::length(dir);
  if (!(len > 0) || !(maxDistance >= 0) || !finite(origin) || !std::isfinite(len) || std::isnan(maxDistance))
    return std::nullopt;
  dir /= len;
  const float reach = std::min(maxDistance, kFarRay);
  struct Cast : btBroadphaseRayCallback {
    const Impl* m;
    glm::vec3 origin, dir;
    float reach;
    int skipBody;
    const GameObject* skipObject;
    std::optional<RaycastHit> best;
    bool process(const btBroadphaseProxy* proxy) override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      const Tag* t = tagOf(o);
      if (!t || t->role == Tag::Trigger || t->role == Tag::Wheel) return true;
      const float limit = best ? best->distance : reach;
      auto consider = [&](const btCollisionShape* shape, const btTransform& at, int slot) {
        Collider* c = m->colliders[slot].c;
        if (!c || c->gameObject() == skipObject) return;
        glm::vec3 n;
        const float lim = best ? best->distance : limit;
        if (std::optional<float> d = rayShape(shape, at, origin, dir, lim, &n);
            d && (!best || *d < best->distance))
          best = RaycastHit{c, origin + dir * *d, *d, n};
      };
      if (t->collider >= 0) {
        consider(o->getCollisionShape(), o->getWorldTransform(), t->collider);
      } else if (t->body >= 0 && t->body != skipBody) {
        const BodySlot& b = m->bodies[t->body];
        if (!b.compound) return true;
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
          consider(b.compound->getChildShape(i), o->getWorldTransform() * b.compound->getChildTransform(i),
                   b.solids[i]);
      }
      return true;
    }
  } cast;
  cast.m = this;
  cast.origin = origin;
  cast.dir = dir;
  cast.reach = reach;
  cast.skipBody = skipBody;
  cast.skipObject = skipObject;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
  const btVector3 d = toBt(dir);
  for (int i = 0; i < 3; ++i) cast.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
  for (int i = 0; i < 3; ++i) cast.m_signs[i] = cast.m_rayDirectionInverse[i] < 0;
  cast.m_lambda_max = reach;
  broadphase->rayTest(from, to, cast);
  return cast.best;
}

// ---------------------------------------------------------------------------------------------
// Delivery

void PhysicsWorld::Impl::endPairsOf(uint64_t serial, bool teardown) {
  for (auto it = contacts.begin(); it != contacts.end();)
    it = (it->first.first == serial || it->first.second == serial) ? contacts.erase(it) : std::next(it);
  std::vector<Pair> gone;
  for (auto it = triggers.begin(); it != triggers.end();) {
    if (it->first.first == serial || it->first.second == serial) {
      gone.push_back(it->second);
      it = triggers.erase(it);
    } else {
      ++it;
    }
  }
  for (const Pair& p : gone) sendExit(p, teardown);
}

void PhysicsWorld::Impl::sendExit(const Pair& p, bool teardown) {
  // Outside a dispatch nothing else can be using the scratch list: an exit a handler causes while
  // this one is dispatched is queued in pendingExits.
  std::vector<Event> queued;
  std::vector<Event>& out = dispatching > 0 ? queued : exits;
  out.clear();
  for (int side = 0; side < 2; ++side) {
    if (!(side == 0 ? p.enteredA : p.enteredB)) continue;
    const Ref<Collider>& self = side == 0 ? p.a : p.b;
    Event ev;
    ev.type = Event::Exit;
    ev.side = side;
    ev.teardown = teardown;
    ev.first = self ? self->gameObject() : nullptr;
    ev.second = side == 0 ? p.bodyA : p.bodyB;
    ev.other = side == 0 ? p.b : p.a;
    out.push_back(std::move(ev));
  }
  if (dispatching > 0)
    pendingExits.insert(pendingExits.end(), out.begin(), out.end());
  else
    dispatch(out);
}

void PhysicsWorld::Impl::dispatch(const std::vector<Event>& list) {
  ++dispatching;
  for (const Event& ev : list) {
    run(ev);
    // Overlaps a handler ended are closed right after the event it was handling, so every
    // listener of that event has heard it before the exit.
    while (!pendingExits.empty()) {
      std::vector<Event> xs;
      xs.swap(pendingExits);
      for (const Event& x : xs) run(x);
    }
  }
  --dispatching;
}

void PhysicsWorld::Impl::run(const Event& ev) {
  GameObject* first = ev.first.get();
  GameObject* second = ev.second.get();
  if (second == first) second = nullptr;
  auto both = [&](auto&& fn) {
    deliver(first, ev.teardown, fn);
    deliver(second, ev.teardown, fn);
  };
  switch (ev.type) {
    case Event::Enter:
    case Event::Stay: {
      // Stale once a handler before it ended the overlap.
      auto it = triggers.find(ev.key);
      if (it == triggers.end()) return;
      if (ev.type == Event::Enter) (ev.side == 0 ? it->second.enteredA : it->second.enteredB) = true;
      both([&](Component* c) {
        if (Collider* o = ev.other.get())
          ev.type == Event::Enter ? c->onTriggerEnter(o) : c->onTriggerStay(o);
      });
      break;
    }
    case Event::Exit:
      both([&](Component* c) {
        if (Collider* o = ev.other.get()) c->onTriggerExit(o);
      });
      break;
    case Event::Hit:
      both([&](Component* c) {
        Collider* o = ev.other.get();
        if (!o) return;
        Collision col;
        col.collider = o;
        col.gameObject = o->gameObject();
        col.point = ev.point;
        col.relativeVelocity = ev.relativeVelocity;
        c->onCollisionEnter(col);
      });
      break;
    case Event::Particle:
      both([&](Component* c) {
        if (GameObject* o = ev.otherObject.get()) c->onParticleCollision(o);
      });
      break;
  }
}

}  // namespace rl
