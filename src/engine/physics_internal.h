#pragma once
// The physics world's inside, shared by the engine's physics files only: Bullet's objects for every
// tracked body and collider, the pairs in progress and the step's working lists.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics.h"

namespace rl {

inline btVector3 toBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline bool finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(glm::quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
std::string pathOf(const GameObject* g);

struct PhysicsWorld::Impl {
  using Key = std::pair<uint64_t, uint64_t>;

  // What a Bullet collision object stands for: a body (its compound of solid colliders) or one
  // collider of its own (a static solid, a trigger, a wheel's sensor).
  struct Tag {
    enum Role { BodySolid, StaticSolid, Trigger, Wheel } role = StaticSolid;
    int body = -1;      // the body it moves with (-1: static)
    int collider = -1;  // the collider this object is (-1: a body's compound)
  };

  struct ColliderSlot {
    Collider* c = nullptr;
    Ref<Collider> ref;
    enum Kind { Box, Sphere, Wheel, Terrain, Point } kind = Point;
    int body = -1;   // the body slot it moves with (-1: static)
    int child = -1;  // its index in that body's compound (solid colliders of bodies)
    bool trigger = false;
    bool valid = false;    // its shape can be built (no degenerate size)
    bool claimed = false;  // seen by its body's walk this step
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // none while it is a child of a body's compound
    std::vector<float> heights;                 // a terrain's samples, as Bullet reads them
    Tag tag;
    // What the shape and pose were built from, to see changes.
    glm::vec3 p0{0}, p1{0}, scale{1};
    float f0 = 0;
    int i0 = 0, i1 = 0;
    glm::vec3 pos{0};
    glm::quat rot{1, 0, 0, 0};
    float friction = 0, bounce = 0;
    bool reported = false;  // its bad content was logged
    int isStatic = -1;      // its place in `statics`
  };

  struct BodySlot {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    Tag tag;
    std::vector<int> solids;    // collider slots in the compound, by child index
    std::vector<int> attached;  // triggers and wheels carried along: their own objects
    std::vector<int> wheels;
    std::vector<int> members;  // every collider it carries, as last walked
    std::vector<int> walk;     // this step's walk of its subtree, to compare with the last
    bool dirty = false;        // lost a collider to another body: rebuild
    bool direct = false;       // its one solid is its shape in the world (the compound stays for queries)
    bool inWorld = false;
    bool kinematic = false;
    bool parked = false;  // fell out of the world
    float mass = 0;
    glm::vec3 pos{0};  // the pose and velocity written back after the last step
    glm::quat rot{1, 0, 0, 0};
    glm::vec3 preVelocity{0};  // before the solver: what a collision reports
    glm::vec3 start{0};        // where the step began
    glm::quat startRot{1, 0, 0, 0};
    glm::vec3 centre{0};       // the middle of its solids, in its own frame
    float sweepRadius = 0;     // the ball it is swept as when it moves fast
    bool wheelGround = false;  // a wheel held it up in this step
    uint32_t reported = 0;     // bad-input fields already logged, one bit each
  };

  struct Pair {
    Ref<Collider> a, b;            // a has the lower serial
    Ref<GameObject> bodyA, bodyB;  // the body objects at the last overlap: where exits go
    bool seen = false, fresh = false;
    bool enteredA = false, enteredB = false;  // each side only hears an exit after its enter
  };
  struct Emitter {
    Ref<Component> system;
    Ref<GameObject> lastHit;
    std::vector<ParticleCollisionEvent> events;
  };
  struct Event {
    enum Type { Enter, Stay, Exit, Hit, Particle } type = Enter;
    Key key{};
    int side = 0;                   // of a trigger pair: 0 for its collider a, 1 for b
    bool teardown = false;          // sent while a collider is being destroyed
    Ref<GameObject> first, second;  // the receiving objects: a collider's own and its body's
    Ref<Collider> other;
    Ref<GameObject> otherObject;  // for particle hits
    glm::vec3 point{0}, relativeVelocity{0};
  };
  // A contact or overlap seen in this step's manifolds.
  struct Touch {
    Key key;
    int a = -1, b = -1;  // collider slots, a the lower serial
    glm::vec3 point{0};
    bool trigger = false;
    bool near = false;  // solids close but not touching: keeps a contact, starts none
  };

  explicit Impl(PhysicsWorld& w);
  ~Impl();

  PhysicsWorld& owner;
  Engine& engine;

  // Bullet, in the order it must be built and torn down.
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  // Deques: Bullet holds pointers to the slots' tags, which must not move as the lists grow.
  std::deque<ColliderSlot> colliders;
  std::vector<int> freeColliders;
  std::deque<BodySlot> bodies;
  std::vector<int> freeBodies;
  std::vector<int> homeless;  // colliders no body holds: static ground at the next release
  std::vector<int> statics;   // collider slots of static colliders, for the rolling sweep
  size_t sweepAt = 0;
  float floorY = 0;  // the lowest solid static collider's bottom
  bool anyFloor = false;
  uint64_t nextSerial = 1;

  std::vector<Emitter> emitters;
  std::map<Key, Pair> triggers;
  std::map<Key, bool> contacts;  // solid pairs touching; the flag marks this step's sightings
  int dispatching = 0;
  std::vector<Event> pendingExits;  // ended by a handler: sent once the event it was handling is done

  // Working lists of a step, kept with their storage so a steady step allocates nothing.
  std::vector<Touch> touches;
  std::vector<Event> events, hits, exits;
  std::vector<Pair> ended;
  std::vector<float> volumes;
  struct WheelWork {
    WheelCollider* wheel = nullptr;
    float radius = 0, load = 0;
    bool bottomed = false;
    glm::vec3 contact{0}, normal{0}, velocity{0};
  };
  std::vector<WheelWork> wheelWork;

  // ---- tracking (physics.cpp)
  int addCollider(Collider* c);
  void joinBody(Collider* c);
  void removeCollider(int slot);
  int addBody(Rigidbody* b);
  void removeBody(int slot);

  // ---- shapes and bodies (physics_bodies.cpp)
  bool buildShape(ColliderSlot& s);
  void placeStatic(ColliderSlot& s);
  void makeOwnObject(ColliderSlot& s, bool moving);
  void dropOwnObject(ColliderSlot& s);
  void detachFromBody(ColliderSlot& s);
  void rebuildCompound(BodySlot& b);
  void setMass(BodySlot& b);
  void addToWorld(BodySlot& b);
  void removeFromWorld(BodySlot& b);
  void walkBody(BodySlot& b, const GameObject* g, bool top);
  bool mayMeet(const btCollisionObject* a, const btCollisionObject* b) const;
  bool claimColliders(BodySlot& b);
  void refreshChildPoses(BodySlot& b);
  void refreshMembers(BodySlot& b);
  void placeAttached(BodySlot& b);
  void releaseUnclaimed();

  // ---- the step's phases (physics_bodies.cpp, physics_wheels.cpp, physics_events.cpp)
  void applyMoves();
  void syncBodies(float dt);
  void pushBody(BodySlot& b, float dt);
  void sweepStatics();
  void driveWheels(float dt);
  void simulate(float dt);
  void sweep(BodySlot& b, glm::vec3& p, const glm::quat& q);
  void pullBodies();
  void collectTouches();
  void buildEvents();
  void fireParticles();
  void syncForQuery();

  // ---- queries (physics_events.cpp)
  std::optional<RaycastHit> castRay(glm::vec3 origin, glm::vec3 dir, float maxDistance, int skipBody,
                                    const GameObject* skipObject) const;
  Collider* colliderOf(const btCollisionObject* o, int childIndex) const;

  // ---- events (physics_events.cpp)
  void endPairsOf(uint64_t serial, bool teardown);
  void dispatch(const std::vector<Event>& events);
  void run(const Event& ev);
  void sendExit(const Pair& p, bool teardown);

  // ---- bad input
  void reportBody(BodySlot& b, uint32_t bit, const std::string& what);
};

// Shared by the physics files: poses up the tree, the fields a shape is built from.
namespace physics_detail {

constexpr float kDefaultMargin = 0.04f;
constexpr size_t kSweepPerStep =
    256;  // static colliders re-read per step: every one, in a level of this game
constexpr int kBodyGroup = 1, kStaticGroup = 2;

inline float maxAbs(glm::vec3 v) {
  return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// The pose of a point of g's frame in the frame of `stop` (an ancestor; none: the world), and the
// scale on the way, composed the way GameObject::transformPoint composes it.
inline void poseIn(const GameObject* g, const GameObject* stop, glm::vec3 point, glm::vec3& pos,
                   glm::quat& rot, glm::vec3& scale) {
  pos = point;
  rot = glm::quat(1, 0, 0, 0);
  scale = glm::vec3(1);
  for (const GameObject* o = g; o && o != stop; o = o->parent()) {
    pos = o->localRotation * (o->localScale * pos) + o->localPosition;
    rot = o->localRotation * rot;
    scale *= o->localScale;
  }
}

inline glm::vec3 scaleAbove(const GameObject* g) {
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

// `known`: the kind the collider was found to be, so the sweep over static ground asks no casts.
inline ShapeParams paramsOf(const Collider* c, PhysicsWorld::Impl::ColliderSlot::Kind known =
                                                   PhysicsWorld::Impl::ColliderSlot::Point) {
  using K = PhysicsWorld::Impl::ColliderSlot;
  ShapeParams p{K::Point};
  p.trigger = c->isTrigger;
  if (known == K::Box) {
    auto* b = static_cast<const BoxCollider*>(c);
    p.kind = K::Box;
    p.p0 = b->center;
    p.p1 = b->size;
  } else if (known == K::Sphere) {
    auto* sp = static_cast<const SphereCollider*>(c);
    p.kind = K::Sphere;
    p.p0 = sp->center;
    p.f0 = sp->radius;
  } else if (known != K::Point) {
    return paramsOf(c);
  } else if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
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

inline bool sameParams(const PhysicsWorld::Impl::ColliderSlot& s, const ShapeParams& p, glm::vec3 scale) {
  return s.kind == p.kind && s.p0 == p.p0 && s.p1 == p.p1 && s.f0 == p.f0 && s.i0 == p.i0 && s.i1 == p.i1 &&
         s.trigger == p.trigger && s.scale == scale;
}

inline btTransform transformOf(glm::vec3 p, glm::quat q) {
  return btTransform(toBt(glm::normalize(q)), toBt(p));
}

// Where a collider of its own stands in the world: its centre and rotation.
inline void worldPoseOf(const PhysicsWorld::Impl::ColliderSlot& s, glm::vec3& pos, glm::quat& rot) {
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

}  // namespace physics_detail

}  // namespace rl
