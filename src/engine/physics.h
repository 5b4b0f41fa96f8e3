#pragma once
// Physics stand-in: rigid bodies, box / sphere / wheel colliders, static ground, trigger volumes,
// collision enter, raycasts and particle hits. Believable and deterministic, not accurate: shapes
// meet as world-space boxes (a rotated box is its axis-aligned bounds), landing is swept so a fast
// fall cannot pass through a floor, and wheels are rays that hold their body up.
//
// Events, all from PhysicsWorld::fixedStep after every fixedUpdate of the step, to every enabled
// component of the collider's own object and of its body's object, with the other collider:
// trigger exit, then enter (first step of an overlap) / stay (each later step), then collision
// enter, then particle hits (to the emitter's object with the hit object, and to the hit object
// with the emitter's). A collider disabled or deactivated while overlapping sends its exits at that
// moment; a destroyed one when it goes at the frame end. Wheels trigger but report no collisions.
// Each batch is a snapshot: handlers may destroy, hide or create anything.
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
  // Nothing is drawn, so there is nothing to interpolate; every body is swept the same way, so
  // the detection mode changes nothing either. Both are kept because content sets and reads them.
  int interpolation = 0, collisionDetectionMode = 0;
  int constraints = 0;  // Constraints flags, world axes

  // Forces act over the next physics step; impulses and velocity changes land at its start.
  void addForce(glm::vec3 f, ForceMode m = ForceMode::Force);
  void addRelativeForce(glm::vec3 f, ForceMode m = ForceMode::Force);
  void addTorque(glm::vec3 t, ForceMode m = ForceMode::Force);
  void addRelativeTorque(glm::vec3 t, ForceMode m = ForceMode::Force);
  // The body is put there at the next physics step (how kinematic bodies are driven).
  void movePosition(glm::vec3 p);
  void moveRotation(glm::quat q);
  bool grounded() const { return grounded_; }  // something held it up in the last physics step

  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 accel_{0}, angularAccel_{0}, deltaV_{0}, deltaW_{0};
  std::optional<glm::vec3> movePos_;
  std::optional<glm::quat> moveRot_;
  glm::vec3 impactVelocity_{0};  // before this step's ground pushed back: what a landing reports
  bool grounded_ = false;
  bool tracked_ = false;
  int firstShape_ = -1;  // during a step: its first shape in the step's list
};

class Collider : public Component {
 public:
  bool isTrigger = false;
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
  int trackIndex_ = -1;  // its slot in the world's list, so leaving it takes no search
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

// A ray from the wheel's centre straight down: ground within radius + suspensionDistance holds the
// body so the centre rests that high above it. Torques and steer angle are the drive controller's
// report of what it does to the wheel; it drives the body itself, so the world does not push with
// them a second time.
class WheelCollider : public Collider {
 public:
  float radius = 0.4f, suspensionDistance = 0.3f;
  float motorTorque = 0, brakeTorque = 0, steerAngle = 0;
  bool isGrounded() const { return grounded_; }

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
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

  // Nearest solid collider (triggers are not hit) that the ray enters within maxDistance; a
  // collider the origin is inside is not hit.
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

 private:
  friend class Rigidbody;
  friend class Collider;
  using Key = std::pair<uint64_t, uint64_t>;
  struct Shape;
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
  struct Event;

  void track(Collider* c);
  void untrack(Collider* c);
  void track(Rigidbody* b);
  void trackEmitter(Component* c);
  void prune();
  std::vector<Shape> shapes() const;
  static Shape shapeOf(Collider* c, Rigidbody* body);
  static std::optional<RaycastHit> castRay(const std::vector<Shape>& all, glm::vec3 origin, glm::vec3 dir,
                                           float maxDistance, const Rigidbody* skipBody,
                                           const GameObject* skipObject);
  void simulate(Rigidbody& rb, float dt, const std::vector<Shape>& ground, const std::vector<Collider*>& own);
  bool separateBodies(const std::vector<Shape>& all);
  void dispatch(const std::vector<Event>& events);
  void run(const Event& ev);
  void sendExit(const Pair& p, bool teardown);

  Engine& engine_;
  size_t listener_ = 0;
  uint64_t nextSerial_ = 1;
  std::vector<Ref<Collider>> colliders_;
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Emitter> emitters_;
  std::map<Key, Pair> triggers_;
  std::map<Key, bool> contacts_;  // solid pairs touching; the flag marks this step's sightings
  int dispatching_ = 0;
  std::vector<Event> pendingExits_;  // ended by a handler: sent once the event it was handling is done
  // Working lists of a step, kept with their storage from step to step so a steady step allocates nothing.
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
};

}  // namespace rl
