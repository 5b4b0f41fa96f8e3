#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/reflect.h"
#include "engine/render.h"

namespace rl {

namespace {

constexpr float kMinMass = 1e-7f;
constexpr float kLandSkin = 1e-3f;     // a shape sunk this little into a top still counts as above it
constexpr float kContactSlop = 0.01f;  // shapes resting on each other keep touching across this gap
constexpr float kWheelSlop = 0.02f;    // a wheel this far above its rest height still grips
constexpr float kUprightWheel = 0.3f;  // a wheel tipped further than this (up.y) holds nothing
constexpr int kResolvePasses = 4;

struct Aabb {
  glm::vec3 min{0}, max{0};
};

bool overlapXZ(const Aabb& a, const Aabb& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.z < b.max.z && b.min.z < a.max.z;
}
bool overlap(const Aabb& a, const Aabb& b) {
  return overlapXZ(a, b) && a.min.y < b.max.y && b.min.y < a.max.y;
}
Aabb shifted(Aabb a, glm::vec3 d) {
  return {a.min + d, a.max + d};
}
Aabb grown(Aabb a, float e) {
  return {a.min - glm::vec3(e), a.max + glm::vec3(e)};
}

float maxAbs(glm::vec3 v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// Entry of a ray into a box: none when it misses, enters beyond maxT, or starts inside.
std::optional<float> rayBox(glm::vec3 o, glm::vec3 d, const Aabb& b, float maxT, glm::vec3* normal) {
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < b.min[i] || o[i] > b.max[i]) return std::nullopt;
      continue;
    }
    float t1 = (b.min[i] - o[i]) / d[i];
    float t2 = (b.max[i] - o[i]) / d[i];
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
  if (normal) {
    *normal = glm::vec3(0);
    (*normal)[axis] = side;
  }
  return tmin;
}

std::optional<float> raySphere(glm::vec3 o, glm::vec3 d, glm::vec3 c, float r, float maxT,
                               glm::vec3* normal) {
  const glm::vec3 oc = o - c;
  const float cc = glm::dot(oc, oc) - r * r;
  if (cc < 0) return std::nullopt;
  const float b = glm::dot(oc, d);
  const float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  const float t = -b - std::sqrt(disc);
  if (t < 0 || t > maxT) return std::nullopt;
  if (normal) {
    const glm::vec3 n = o + d * t - c;
    *normal = glm::length(n) > 0 ? glm::normalize(n) : -d;
  }
  return t;
}

// Asked for every collider at every step: walks the components in place rather than listing them.
Rigidbody* bodyAbove(const GameObject* g) {
  for (; g; g = g->parent())
    for (auto& c : g->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

std::string pathOf(const GameObject* g) {
  std::string p = g->name();
  for (g = g->parent(); g; g = g->parent()) p = g->name() + "/" + p;
  return p;
}

// Every enabled component of the object, taken before the first call: a handler may add, remove,
// disable or destroy anything, the object included. A component whose destroy was asked for hears
// events until it goes at the end of the frame, as it still takes its frame steps; while it is being
// torn down (`teardown`) it hears nothing more.
template <class F>
void deliver(GameObject* g, bool teardown, F&& fn) {
  if (!g || (teardown && g->destroyed())) return;
  // A snapshot, as a handler may add or remove components. An object carries a handful: they are
  // kept on the stack, as a gun hits every step and a rocket crosses volumes in flight.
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

}  // namespace

struct PhysicsWorld::Shape {
  enum Kind { Box, Sphere, Wheel };
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;  // none: static
  Kind kind = Box;
  Aabb box;
  glm::vec3 center{0};
  float radius = 0;
  bool trigger = false;
  // Blocks bodies and reports collisions. Wheels hold their body up through their ray instead.
  bool solid() const { return !trigger && kind != Wheel; }
  bool dynamic() const { return body && !body->isKinematic; }
};

struct PhysicsWorld::Event {
  enum Type { Enter, Stay, Exit, Hit, Particle } type = Enter;
  Key key{};
  int side = 0;                   // of a trigger pair: 0 for its collider a, 1 for b
  bool teardown = false;          // sent while a collider is being destroyed
  Ref<GameObject> first, second;  // the receiving objects: a collider's own and its body's
  Ref<Collider> other;
  Ref<GameObject> otherObject;  // for particle hits
  glm::vec3 point{0}, relativeVelocity{0};
};

struct PhysicsWorld::Scratch {
  std::vector<Shape> all, ground, mine, cur;
  std::vector<Collider*> own;
  std::vector<int> nextShape;  // a body's shapes in `all`, linked from Rigidbody::firstShape_
  std::vector<WheelCollider*> wheels;
  std::vector<Event> events, hits;
  std::vector<Pair> ended;
  std::vector<Event> exits;  // one ended overlap's, sent outside any dispatch
};

// ---------------------------------------------------------------------------------------------
// Components

void Rigidbody::addForce(glm::vec3 f, ForceMode m) {
  const float ms = std::max(mass, kMinMass);
  switch (m) {
    case ForceMode::Force:
      accel_ += f / ms;
      break;
    case ForceMode::Acceleration:
      accel_ += f;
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

// The stand-in's inertia is the mass about every axis.
void Rigidbody::addTorque(glm::vec3 t, ForceMode m) {
  const float ms = std::max(mass, kMinMass);
  switch (m) {
    case ForceMode::Force:
      angularAccel_ += t / ms;
      break;
    case ForceMode::Acceleration:
      angularAccel_ += t;
      break;
    case ForceMode::Impulse:
      deltaW_ += t / ms;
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

PhysicsWorld::PhysicsWorld(Engine& e) : engine_(e), scratch_(std::make_unique<Scratch>()) {
  listener_ = e.componentStateListeners.size();
  e.componentStateListeners.push_back([this](Component* c, bool on) {
    if (on && dynamic_cast<ParticleSystem*>(c)) trackEmitter(c);
  });
  // Whatever came alive before the world was first asked for.
  e.forEachObject([this](GameObject* g) {
    for (auto& c : g->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* col = dynamic_cast<Collider*>(c.get()))
        track(col);
      else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
        track(rb);
      else if (dynamic_cast<ParticleSystem*>(c.get()))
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
  if (c->serial_ == 0) c->serial_ = nextSerial_++;
  if (c->tracked_) return;
  c->tracked_ = true;
  c->trackIndex_ = int(colliders_.size());
  colliders_.emplace_back(c);
  const std::string where = " on '" + pathOf(c->gameObject()) + "'";
  auto& log = engine_.platform.log;
  if (auto* b = dynamic_cast<BoxCollider*>(c); b && (b->size.x < 0 || b->size.y < 0 || b->size.z < 0))
    log.error("BoxCollider" + where + ": size must not be negative; its absolute value is used");
  if (auto* s = dynamic_cast<SphereCollider*>(c); s && s->radius < 0)
    log.error("SphereCollider" + where + ": radius must not be negative; its absolute value is used");
  if (auto* w = dynamic_cast<WheelCollider*>(c); w && (w->radius < 0 || w->suspensionDistance < 0))
    log.error("WheelCollider" + where + ": radius and suspensionDistance must not be negative");
}

void PhysicsWorld::track(Rigidbody* b) {
  if (b->tracked_) return;
  b->tracked_ = true;
  bodies_.emplace_back(b);
  if (!(b->mass > 0))
    engine_.platform.log.error("Rigidbody on '" + pathOf(b->gameObject()) + "': mass must be positive, got " +
                               std::to_string(b->mass));
  if (b->drag < 0 || b->angularDrag < 0)
    engine_.platform.log.error("Rigidbody on '" + pathOf(b->gameObject()) + "': drag must not be negative");
}

void PhysicsWorld::trackEmitter(Component* c) {
  for (auto& em : emitters_)
    if (em.system.get() == c) return;
  emitters_.push_back(Emitter{Ref<Component>(c), {}, {}});
}

void PhysicsWorld::untrack(Collider* c) {
  c->tracked_ = false;
  if (auto* w = dynamic_cast<WheelCollider*>(c)) w->grounded_ = false;
  // A hole until the next step or unload closes the list up: hiding a level of thousands of
  // colliders must not search the list once for each.
  if (c->trackIndex_ >= 0 && size_t(c->trackIndex_) < colliders_.size() &&
      colliders_[c->trackIndex_].get() == c)
    colliders_[c->trackIndex_] = Ref<Collider>();
  c->trackIndex_ = -1;
  const uint64_t s = c->serial_;
  for (auto it = contacts_.begin(); it != contacts_.end();)
    it = (it->first.first == s || it->first.second == s) ? contacts_.erase(it) : std::next(it);
  std::vector<Pair> ended;
  for (auto it = triggers_.begin(); it != triggers_.end();) {
    if (it->first.first == s || it->first.second == s) {
      ended.push_back(it->second);
      it = triggers_.erase(it);
    } else {
      ++it;
    }
  }
  // Sent now, while both colliders still exist: one being destroyed will not be there next step.
  for (const Pair& p : ended) sendExit(p, c->destroyed());
}

void PhysicsWorld::sendExit(const Pair& p, bool teardown) {
  // Outside a dispatch nothing else can be using the scratch list: an exit a handler causes while
  // this one is dispatched is queued in pendingExits_.
  std::vector<Event> queued;
  std::vector<Event>& events = dispatching_ > 0 ? queued : scratch_->exits;
  events.clear();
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
    events.push_back(std::move(ev));
  }
  if (dispatching_ > 0)
    pendingExits_.insert(pendingExits_.end(), events.begin(), events.end());
  else
    dispatch(events);
}

void PhysicsWorld::prune() {
  auto gone = [](auto& r) {
    if (!r) return true;
    if (r->isActiveAndEnabled()) return false;
    r->tracked_ = false;
    return true;
  };
  colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), gone), colliders_.end());
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->trackIndex_ = int(i);
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), gone), bodies_.end());
  emitters_.erase(
      std::remove_if(emitters_.begin(), emitters_.end(), [](const Emitter& e) { return !e.system; }),
      emitters_.end());
}

void PhysicsWorld::sceneUnloaded() {
  prune();
  auto dead = [](const Pair& p) { return !p.a || !p.b; };
  for (auto it = triggers_.begin(); it != triggers_.end();)
    it = dead(it->second) ? triggers_.erase(it) : std::next(it);
  std::vector<uint64_t> live;
  for (auto& c : colliders_) live.push_back(c->serial_);
  std::sort(live.begin(), live.end());
  auto isLive = [&](uint64_t s) { return std::binary_search(live.begin(), live.end(), s); };
  for (auto it = contacts_.begin(); it != contacts_.end();)
    it = (isLive(it->first.first) && isLive(it->first.second)) ? std::next(it) : contacts_.erase(it);
  for (auto& em : emitters_) {
    em.lastHit.reset();
    em.events.clear();
  }
}

// ---------------------------------------------------------------------------------------------
// Shapes and queries

std::vector<PhysicsWorld::Shape> PhysicsWorld::shapes() const {
  std::vector<Shape> out;
  out.reserve(colliders_.size());
  for (auto& r : colliders_) {
    Collider* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    out.push_back(shapeOf(c, c->attachedRigidbody()));
  }
  return out;
}

PhysicsWorld::Shape PhysicsWorld::shapeOf(Collider* c, Rigidbody* body) {
  Shape s;
  s.collider = c;
  s.body = body;
  s.trigger = c->isTrigger;
  const GameObject* g = c->gameObject();
  if (auto* b = dynamic_cast<BoxCollider*>(c)) {
    s.kind = Shape::Box;
    const glm::vec3 half = glm::abs(b->size) * 0.5f;
    // The centre and the eight corners go up the chain together, each level doing to every point
    // what GameObject::transformPoint does to one: the same results for a ninth of the walking.
    glm::vec3 pts[9];
    pts[0] = b->center;
    for (int i = 0; i < 8; ++i)
      pts[i + 1] =
          b->center + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    for (const GameObject* o = g; o; o = o->parent())
      for (glm::vec3& p : pts) p = o->localRotation * (o->localScale * p) + o->localPosition;
    s.center = pts[0];
    s.box = {glm::vec3(std::numeric_limits<float>::max()), glm::vec3(-std::numeric_limits<float>::max())};
    for (int i = 1; i < 9; ++i) {
      s.box.min = glm::min(s.box.min, pts[i]);
      s.box.max = glm::max(s.box.max, pts[i]);
    }
    return s;
  }
  if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
    s.kind = Shape::Sphere;
    s.center = g->transformPoint(sp->center);
    s.radius = std::abs(sp->radius) * maxAbs(g->lossyScale());
  } else if (auto* w = dynamic_cast<WheelCollider*>(c)) {
    s.kind = Shape::Wheel;
    s.center = g->position();
    s.radius = std::abs(w->radius) * maxAbs(g->lossyScale());
  } else {
    s.kind = Shape::Sphere;  // a bare collider is a point
    s.center = g->position();
  }
  s.box = {s.center - glm::vec3(s.radius), s.center + glm::vec3(s.radius)};
  return s;
}

namespace {

bool overlapShapes(const Aabb& ab, bool aRound, glm::vec3 ac, float ar, const Aabb& bb, bool bRound,
                   glm::vec3 bc, float br) {
  if (aRound && bRound) {
    const glm::vec3 d = ac - bc;
    return glm::dot(d, d) < (ar + br) * (ar + br);
  }
  if (aRound || bRound) {
    const Aabb& box = aRound ? bb : ab;
    const glm::vec3 c = aRound ? ac : bc;
    const float r = aRound ? ar : br;
    const glm::vec3 d = c - glm::clamp(c, box.min, box.max);
    return glm::dot(d, d) < r * r;
  }
  return overlap(ab, bb);
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::castRay(const std::vector<Shape>& all, glm::vec3 origin,
                                                glm::vec3 dir, float maxDistance, const Rigidbody* skipBody,
                                                const GameObject* skipObject) {
  const float len = glm::length(dir);
  if (!(len > 0) || !(maxDistance >= 0)) return std::nullopt;
  dir /= len;
  std::optional<RaycastHit> best;
  for (const Shape& s : all) {
    if (s.trigger || (skipBody && s.body == skipBody) || s.collider->gameObject() == skipObject) continue;
    glm::vec3 n;
    const float reach = best ? best->distance : maxDistance;
    std::optional<float> t = s.kind == Shape::Box ? rayBox(origin, dir, s.box, reach, &n)
                                                  : raySphere(origin, dir, s.center, s.radius, reach, &n);
    if (t && (!best || *t < best->distance)) best = RaycastHit{s.collider, origin + dir * *t, *t, n};
  }
  return best;
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance) const {
  return castRay(shapes(), origin, dir, maxDistance, nullptr, nullptr);
}

std::vector<ParticleCollisionEvent> PhysicsWorld::collisionEvents(const Component& particleSystem,
                                                                  const GameObject& other) const {
  for (auto& em : emitters_)
    if (em.system.get() == &particleSystem && em.lastHit.get() == &other) return em.events;
  return {};
}

void PhysicsWorld::collisionEvents(const Component& particleSystem, const GameObject& other,
                                   std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (auto& em : emitters_)
    if (em.system.get() == &particleSystem && em.lastHit.get() == &other) {
      out.assign(em.events.begin(), em.events.end());
      return;
    }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::simulate(Rigidbody& rb, float dt, const std::vector<Shape>& ground,
                            const std::vector<Collider*>& own) {
  GameObject* g = rb.gameObject();
  glm::vec3 v = rb.velocity + rb.deltaV_ + rb.accel_ * dt;
  glm::vec3 w = rb.angularVelocity + rb.deltaW_ + rb.angularAccel_ * dt;
  if (rb.useGravity) v += gravity * dt;
  rb.accel_ = rb.angularAccel_ = rb.deltaV_ = rb.deltaW_ = glm::vec3(0);
  v *= std::max(0.f, 1.f - rb.drag * dt);
  w *= std::max(0.f, 1.f - rb.angularDrag * dt);
  for (int i = 0; i < 3; ++i) {
    if (rb.constraints & (FreezePositionX << i)) v[i] = 0;
    if (rb.constraints & (FreezeRotationX << i)) w[i] = 0;
  }
  rb.impactVelocity_ = v;

  const glm::vec3 start = g->position();
  const float spin = glm::length(w) * dt;
  if (spin > 0) g->setRotation(glm::normalize(glm::angleAxis(spin, w / glm::length(w)) * g->rotation()));
  g->setPosition(start + v * dt);
  const glm::vec3 moved = v * dt;

  // Solid shapes against the ground: a shape that was above a top and now reaches into it has
  // landed, however far it fell in the step; any other overlap leaves by the shortest way out.
  // The lists keep their storage from body to body and step to step (see fixedStep).
  std::vector<Shape>& mine = scratch_->mine;
  std::vector<WheelCollider*>& wheels = scratch_->wheels;
  mine.clear();
  wheels.clear();
  for (Collider* c : own) {
    Shape s = shapeOf(c, &rb);
    if (s.solid()) mine.push_back(s);
    if (auto* wc = dynamic_cast<WheelCollider*>(c); wc && !wc->isTrigger) wheels.push_back(wc);
  }
  bool grounded = false;
  glm::vec3 off(0);
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    bool pushed = false;
    for (const Shape& s : mine) {
      const Aabb before = shifted(s.box, -moved);
      for (const Shape& gr : ground) {
        const Aabb cur = shifted(s.box, off);
        const Aabb& o = gr.box;
        if (before.min.y >= o.max.y - kLandSkin && cur.min.y < o.max.y && overlapXZ(cur, o)) {
          off.y += o.max.y - cur.min.y;
          v.y = std::max(v.y, 0.f);
          grounded = pushed = true;
        } else if (before.max.y <= o.min.y + kLandSkin && cur.max.y > o.min.y && overlapXZ(cur, o)) {
          off.y -= cur.max.y - o.min.y;
          v.y = std::min(v.y, 0.f);
          pushed = true;
        } else if (overlap(cur, o)) {
          int axis = 1;
          float depth = std::numeric_limits<float>::max(), dirSign = 0;
          for (int i : {1, 0, 2}) {
            const float up = o.max[i] - cur.min[i], down = cur.max[i] - o.min[i];
            if (std::min(up, down) < depth) {
              depth = std::min(up, down);
              axis = i;
              dirSign = up <= down ? 1.f : -1.f;
            }
          }
          off[axis] += dirSign * depth;
          if (v[axis] * dirSign < 0) v[axis] = 0;
          if (axis == 1 && dirSign > 0) grounded = true;
          pushed = true;
        }
      }
    }
    if (!pushed) break;
  }

  // Wheels: a ray from the centre down to rest height (from where the centre was, when it fell
  // past a top in this step); ground within reach lifts the body so the wheel rests on it.
  const glm::vec3 travelled = moved + off;
  float lift = 0;
  for (WheelCollider* wc : wheels) {
    wc->grounded_ = false;
    GameObject* wg = wc->gameObject();
    if (wg->up().y < kUprightWheel) continue;
    const glm::vec3 c = wg->position() + off;
    const float reach =
        std::abs(wc->radius) * maxAbs(wg->lossyScale()) + std::max(0.f, wc->suspensionDistance);
    const float top = std::max(c.y, c.y - travelled.y);
    const glm::vec3 origin(c.x, top, c.z);
    const float len = (top - c.y) + reach + kWheelSlop;
    std::optional<float> nearest;
    for (const Shape& gr : ground) {
      std::optional<float> t = gr.kind == Shape::Box
                                   ? rayBox(origin, {0, -1, 0}, gr.box, len, nullptr)
                                   : raySphere(origin, {0, -1, 0}, gr.center, gr.radius, len, nullptr);
      if (t && (!nearest || *t < *nearest)) nearest = t;
    }
    if (!nearest) continue;
    wc->grounded_ = true;
    lift = std::max(lift, (top - *nearest) + reach - c.y);
  }
  if (lift > 0) {
    off.y += lift;
    v.y = std::max(v.y, 0.f);
  }
  grounded =
      grounded || std::any_of(wheels.begin(), wheels.end(), [](WheelCollider* w) { return w->grounded_; });

  glm::vec3 end = g->position() + off;
  for (int i = 0; i < 3; ++i)
    if (rb.constraints & (FreezePositionX << i)) end[i] = start[i];
  g->setPosition(end);
  rb.velocity = v;
  rb.angularVelocity = w;
  rb.grounded_ = grounded;
}

// Dynamic bodies pushed into each other part along the shallowest axis, the lighter one moving
// more, and stop closing in on each other along it.
bool PhysicsWorld::separateBodies(const std::vector<Shape>& all) {
  bool any = false;
  // Only what moves can be pushed: static shapes never pair with each other here.
  std::vector<Shape>& cur = scratch_->cur;
  cur.clear();
  for (const Shape& s : all)
    if (s.solid() && s.dynamic()) cur.push_back(s);
  for (size_t i = 0; i < cur.size(); ++i) {
    for (size_t j = i + 1; j < cur.size(); ++j) {
      Shape& a = cur[i];
      Shape& b = cur[j];
      if (a.body == b.body) continue;
      if (!overlap(a.box, b.box)) continue;
      int axis = 1;
      float depth = std::numeric_limits<float>::max(), sign = 0;  // sign: the way b leaves
      for (int k : {1, 0, 2}) {
        const float up = a.box.max[k] - b.box.min[k], down = b.box.max[k] - a.box.min[k];
        if (std::min(up, down) < depth) {
          depth = std::min(up, down);
          axis = k;
          sign = up <= down ? 1.f : -1.f;
        }
      }
      Rigidbody* ra = a.body;
      Rigidbody* rb = b.body;
      const int freeze = FreezePositionX << axis;
      float ia = (ra->constraints & freeze) ? 0.f : 1.f / std::max(ra->mass, kMinMass);
      float ib = (rb->constraints & freeze) ? 0.f : 1.f / std::max(rb->mass, kMinMass);
      if (ia + ib <= 0) continue;
      glm::vec3 da(0), db(0);
      da[axis] = -sign * depth * ia / (ia + ib);
      db[axis] = sign * depth * ib / (ia + ib);
      ra->gameObject()->setPosition(ra->gameObject()->position() + da);
      rb->gameObject()->setPosition(rb->gameObject()->position() + db);
      for (Shape& s : cur) {
        if (s.body == ra)
          s.box = shifted(s.box, da), s.center += da;
        else if (s.body == rb)
          s.box = shifted(s.box, db), s.center += db;
      }
      const float closing = (ra->velocity[axis] - rb->velocity[axis]) * sign;
      if (closing > 0 && ia > 0 && ib > 0) {
        const float ma = std::max(ra->mass, kMinMass), mb = std::max(rb->mass, kMinMass);
        const float common = (ma * ra->velocity[axis] + mb * rb->velocity[axis]) / (ma + mb);
        ra->velocity[axis] = rb->velocity[axis] = common;
      } else if (closing > 0) {
        (ia > 0 ? ra : rb)->velocity[axis] = (ia > 0 ? rb : ra)->velocity[axis];
      }
      any = true;
    }
  }
  return any;
}

void PhysicsWorld::fixedStep(float dt) {
  prune();
  // Moves asked of bodies land first, so a kinematic body is where its script sent it before
  // anything meets it.
  for (auto& r : bodies_) {
    Rigidbody* rb = r.get();
    if (!rb) continue;
    if (rb->movePos_) rb->gameObject()->setPosition(*rb->movePos_);
    if (rb->moveRot_) rb->gameObject()->setRotation(*rb->moveRot_);
    rb->movePos_.reset();
    rb->moveRot_.reset();
  }

  // Steps never nest (handlers run from dispatch, which steps nothing), so one set of lists does.
  Scratch& sc = *scratch_;
  std::vector<Shape>& all = sc.all;
  std::vector<Shape>& ground = sc.ground;
  std::vector<Collider*>& own = sc.own;
  std::vector<Event>& events = sc.events;
  std::vector<Event>& hits = sc.hits;
  std::vector<Pair>& ended = sc.ended;
  all.clear();
  ground.clear();
  events.clear();
  hits.clear();
  ended.clear();
  for (auto& r : colliders_) {
    Collider* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    all.push_back(shapeOf(c, c->attachedRigidbody()));
  }
  // Only bodies move from here to the events, and nothing comes alive or goes: the shapes of
  // static colliders (no body above them) stay as they are, the others are taken again.
  auto retakeBodyShapes = [&] {
    for (Shape& s : all)
      if (s.body) s = shapeOf(s.collider, s.body);
  };
  for (const Shape& s : all)
    if (s.solid() && !s.dynamic()) ground.push_back(s);
  // Each body's own shapes, in list order, linked through nextShape: one pass however many bodies.
  std::vector<int>& nextShape = sc.nextShape;
  nextShape.assign(all.size(), -1);
  for (auto& r : bodies_)
    if (Rigidbody* b = r.get()) b->firstShape_ = -1;
  for (const Shape& s : all)
    if (s.body) s.body->firstShape_ = -1;
  for (size_t i = all.size(); i-- > 0;)
    if (Rigidbody* b = all[i].body) {
      nextShape[i] = b->firstShape_;
      b->firstShape_ = int(i);
    }
  for (auto& r : bodies_) {
    Rigidbody* rb = r.get();
    if (!rb || !rb->isActiveAndEnabled()) continue;
    if (rb->isKinematic) {
      // Physics does not move it; it keeps no speed to fly on with when it is released.
      rb->velocity = rb->angularVelocity = rb->impactVelocity_ = glm::vec3(0);
      rb->accel_ = rb->angularAccel_ = rb->deltaV_ = rb->deltaW_ = glm::vec3(0);
      rb->grounded_ = false;
      for (int k = rb->firstShape_; k >= 0; k = nextShape[k])
        if (all[k].kind == Shape::Wheel) static_cast<WheelCollider*>(all[k].collider)->grounded_ = false;
      continue;
    }
    own.clear();
    for (int k = rb->firstShape_; k >= 0; k = nextShape[k]) own.push_back(all[k].collider);
    simulate(*rb, dt, ground, own);
  }
  retakeBodyShapes();
  if (separateBodies(all)) retakeBodyShapes();

  auto bodyObject = [](const Shape& s) { return s.body ? s.body->gameObject() : nullptr; };

  // Pairs that involve a body: each body shape against every other shape, body pairs once.
  for (auto& [k, p] : triggers_) p.seen = p.fresh = false;
  for (auto& [k, seen] : contacts_) seen = false;
  for (size_t i = 0; i < all.size(); ++i) {
    const Shape& a = all[i];
    if (!a.body) continue;
    for (size_t j = 0; j < all.size(); ++j) {
      const Shape& b = all[j];
      if (i == j || b.body == a.body || (b.body && j < i)) continue;
      const Key key = std::minmax(a.collider->serial_, b.collider->serial_);
      const bool aFirst = a.collider->serial_ < b.collider->serial_;
      if (a.trigger || b.trigger) {
        if (!overlapShapes(a.box, a.kind != Shape::Box, a.center, a.radius, b.box, b.kind != Shape::Box,
                           b.center, b.radius))
          continue;
        const Shape& lo = aFirst ? a : b;
        const Shape& hi = aFirst ? b : a;
        auto [it, added] = triggers_.try_emplace(key);
        Pair& p = it->second;
        if (added) {
          p.a = lo.collider;
          p.b = hi.collider;
          p.fresh = true;
        }
        p.bodyA = bodyObject(lo);
        p.bodyB = bodyObject(hi);
        p.seen = true;
      } else if (a.solid() && b.solid() && (a.dynamic() || b.dynamic()) &&
                 overlap(grown(a.box, kContactSlop), b.box)) {
        auto [it, added] = contacts_.try_emplace(key, true);
        it->second = true;
        if (!added) continue;
        const glm::vec3 lo = glm::max(a.box.min - glm::vec3(kContactSlop), b.box.min);
        const glm::vec3 hi = glm::min(a.box.max + glm::vec3(kContactSlop), b.box.max);
        const glm::vec3 va = a.body->impactVelocity_;
        const glm::vec3 vb = b.body ? b.body->impactVelocity_ : glm::vec3(0);
        for (int side = 0; side < 2; ++side) {
          const Shape& self = side == 0 ? a : b;
          const Shape& other = side == 0 ? b : a;
          Event ev;
          ev.type = Event::Hit;
          ev.first = self.collider->gameObject();
          ev.second = bodyObject(self);
          ev.other = other.collider;
          ev.point = (lo + hi) * 0.5f;
          ev.relativeVelocity = side == 0 ? vb - va : va - vb;
          hits.push_back(std::move(ev));
        }
      }
    }
  }
  for (auto it = contacts_.begin(); it != contacts_.end();)
    it = it->second ? std::next(it) : contacts_.erase(it);

  for (auto it = triggers_.begin(); it != triggers_.end();) {
    Pair& p = it->second;
    if (!p.seen) {
      ended.push_back(p);
      it = triggers_.erase(it);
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

  // Playing emitters with collision on look along their forward axis; a new object in the line
  // of fire is reported to both ends.
  for (Emitter& em : emitters_) {
    auto* ps = dynamic_cast<ParticleSystem*>(em.system.get());
    if (!ps || !ps->isActiveAndEnabled() || !ps->isPlaying() || !ps->collisionEnabled) {
      em.lastHit.reset();
      em.events.clear();
      continue;
    }
    GameObject* g = ps->gameObject();
    std::optional<RaycastHit> hit =
        castRay(all, g->position(), g->forward(), ps->collisionRange, bodyAbove(g), g);
    if (!hit) {
      em.lastHit.reset();
      em.events.clear();
      continue;
    }
    GameObject* target = hit->collider->gameObject();
    em.events = {ParticleCollisionEvent{hit->collider, hit->point, hit->normal}};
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

  for (const Pair& p : ended) sendExit(p, false);
  dispatch(events);
}

void PhysicsWorld::dispatch(const std::vector<Event>& events) {
  ++dispatching_;
  for (const Event& ev : events) {
    run(ev);
    // Overlaps a handler ended are closed right after the event it was handling, so every
    // listener of that event has heard it before the exit.
    while (!pendingExits_.empty()) {
      std::vector<Event> exits;
      exits.swap(pendingExits_);
      for (const Event& x : exits) run(x);
    }
  }
  --dispatching_;
}

void PhysicsWorld::run(const Event& ev) {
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
      auto it = triggers_.find(ev.key);
      if (it == triggers_.end()) return;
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
  Reflect<Collider, Component>("Collider").field("isTrigger", &Collider::isTrigger);
  Reflect<BoxCollider, Collider>("BoxCollider")
      .field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
  Reflect<SphereCollider, Collider>("SphereCollider")
      .field("center", &SphereCollider::center)
      .field("radius", &SphereCollider::radius);
  Reflect<WheelCollider, Collider>("WheelCollider")
      .field("radius", &WheelCollider::radius)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle);
  return true;
}();
}  // namespace

}  // namespace rl
