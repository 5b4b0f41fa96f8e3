#pragma once
// The engine's physics, on Bullet underneath (whose types never leave the engine's physics files):
// rigid bodies with real inertia; oriented box, sphere and heightfield colliders (solid or trigger)
// anywhere in a body's subtree, joined into one compound shape per body; friction and bounce;
// continuous collision for fast bodies; wheels on rays with springs and tyre grip; raycasts and
// particle rays. docs/engine.md has the whole contract.
//
// Events, all from PhysicsWorld::fixedStep after every fixedUpdate of the step, to every enabled
// component of the collider's own object and of its body's object, with the other collider:
// trigger exits, then enters (first step of an overlap) / stays (each later step) in the order the
// pairs' colliders first came alive, then collision enters in the same order, then particle hits (to
// the emitter's object with the hit object, and to the hit object with the emitter's). A collider
// disabled or deactivated while overlapping sends its exits at that moment; a destroyed one when it
// goes at the frame end. Wheels trigger but report no collisions. Each batch is a snapshot: handlers
// may destroy, hide or create anything.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"

namespace rl {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum Constraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126
};

class Rigidbody : public Component {
 public:
  float mass = 1, drag = 0, angularDrag = 0.05f;
  glm::vec3 velocity{0}, angularVelocity{0};  // world space; radians per second
  bool isKinematic = false, useGravity = true;
  // Nothing is drawn, so there is nothing to interpolate. Every dynamic body gets continuous
  // collision once it moves more than its own size in a step, whatever the mode says; both are kept
  // because content sets and reads them.
  int interpolation = 0, collisionDetectionMode = 0;
  int constraints = 0;  // Constraints flags, world axes

  // Forces act over the next physics step; impulses and velocity changes land at its start.
  void addForce(glm::vec3 f, ForceMode m = ForceMode::Force);
  void addRelativeForce(glm::vec3 f, ForceMode m = ForceMode::Force);
  // Torques turn through the body's inertia (from its colliders; a body without one turns as a
  // unit sphere of its mass would).
  void addTorque(glm::vec3 t, ForceMode m = ForceMode::Force);
  void addRelativeTorque(glm::vec3 t, ForceMode m = ForceMode::Force);
  // The body is put there at the next physics step (how kinematic bodies are driven).
  void movePosition(glm::vec3 p);
  void moveRotation(glm::quat q);
  // Something held it up in the last physics step: a contact beneath it, or a wheel on the ground.
  bool grounded() const { return grounded_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 force_{0}, torque_{0};   // accelerations to spend over the next step
  glm::vec3 deltaV_{0}, deltaW_{0};  // velocity changes for the start of the next step
  glm::vec3 torqueImpulse_{0};       // angular impulses, turned through the inertia at the step
  glm::vec3 torqueForce_{0};         // torques, likewise
  std::optional<glm::vec3> movePos_;
  std::optional<glm::quat> moveRot_;
  bool grounded_ = false;
  bool tracked_ = false;
  bool wasTracked_ = false;  // it has been in the world before
  int slot_ = -1;            // its slot in the world
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  // Surface: friction (a pair meets with the root of the product of both) and bounce (a pair
  // bounces with the larger of both; 0 stops dead, 1 gives all the speed back).
  float friction = 0.6f, bounciness = 0;
  // The nearest enabled body at or above this collider's object; none for static colliders.
  Rigidbody* attachedRigidbody() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;  // overlaps in progress end here, with trigger exits

 protected:
  Collider() = default;

 private:
  friend class PhysicsWorld;
  uint64_t serial_ = 0;  // order of first appearance in the world: a stable order for events
  int slot_ = -1;        // its slot in the world, so leaving it takes no search
  bool tracked_ = false;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 center{0}, size{1};
};

class SphereCollider : public Collider {
 public:
  glm::vec3 center{0};
  float radius = 0.5f;
};

// Ground as a grid of heights: `columns` x `rows` samples `spacing` apart in the object's x and z,
// row by row (heights[row * columns + column]), centred on the object (plus `center`). Solid from
// above; a ray or body from below passes up through it.
class TerrainCollider : public Collider {
 public:
  glm::vec3 center{0};
  int columns = 0, rows = 0;
  float spacing = 1;
  std::vector<float> heights;
};

// A wheel: a ray from the wheel's mount (its object's position) down the body's up axis. The
// wheel's centre hangs up to suspensionDistance below the mount; ground within that plus the radius
// compresses the spring, which pushes the body up at the contact (spring: newtons per metre of
// compression; damper: newtons per metre per second; 0 for either picks a value from the body's
// mass that rests it at targetPosition of its travel and settles without bouncing). The tyre grips
// along and across its heading (steerAngle degrees about the body's up) up to forwardGrip and
// sidewaysGrip times its load; motorTorque / radius drives it, brakeTorque / radius holds it back.
class WheelCollider : public Collider {
 public:
  float radius = 0.4f, suspensionDistance = 0.3f;
  float spring = 0, damper = 0, targetPosition = 0.5f;
  float forwardGrip = 1, sidewaysGrip = 1;
  float motorTorque = 0, brakeTorque = 0, steerAngle = 0;
  bool isGrounded() const { return grounded_; }
  float compression() const { return compression_; }  // 0 hanging free .. 1 fully pushed in
  glm::vec3 groundNormal() const { return normal_; }

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
  float compression_ = 0, lastCompression_ = 0;
  glm::vec3 normal_{0, 1, 0};
};

struct Collision {
  Collider* collider = nullptr;             // the other collider
  GameObject* gameObject = nullptr;         // its object
  glm::vec3 point{0}, relativeVelocity{0};  // relative velocity: the other's minus this one's
};

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0};
  float distance = 0;
  glm::vec3 normal{0};
};

// What a particle emitter's hit looked like (the emitter's collision events for one object).
struct ParticleCollisionEvent {
  Collider* collider = nullptr;
  glm::vec3 intersection{0}, normal{0};
};

class PhysicsWorld : public EngineModule {
 public:
  explicit PhysicsWorld(Engine& e);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity{0, -9.81f, 0};
  // A body this far below the lowest solid static collider has left the world: it is reported once
  // and no longer simulated until something puts it somewhere else.
  float fallLimit = 100;

  // Nearest solid collider (triggers and wheels are not hit) that the ray enters within
  // maxDistance; a collider the origin is inside is not hit.
  std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 dir, float maxDistance) const;
  // The hit of a particle emitter on `other` from the latest physics step; empty when it is not
  // hitting that object.
  std::vector<ParticleCollisionEvent> collisionEvents(const Component& particleSystem,
                                                      const GameObject& other) const;
  // The same into out, reusing its storage: for emitters that hit every step.
  void collisionEvents(const Component& particleSystem, const GameObject& other,
                       std::vector<ParticleCollisionEvent>& out) const;

  void fixedStep(float dt) override;
  void sceneUnloaded() override;

  struct Impl;

 private:
  friend class Rigidbody;
  friend class Collider;
  void track(Collider* c);
  void untrack(Collider* c);
  void track(Rigidbody* b);
  void untrack(Rigidbody* b);
  void trackEmitter(Component* c);

  Engine& engine_;
  size_t listener_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rl
