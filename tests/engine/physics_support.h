#pragma once
// What the physics tests share: a recorder of physics events, a script that moves its object in the
// frame step, and a fixture with floors, crates and a wheeled body.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

namespace rl::physics_test {

using Strings = std::vector<std::string>;

// Writes every physics callback its object receives as "kind:other", and can act from inside one.
class Recorder : public Component {
 public:
  Strings events;
  std::vector<Collision> collisions;
  std::function<void(const std::string& kind, Collider* other)> hook;

  void onTriggerEnter(Collider* o) override { note("enter", o); }
  void onTriggerStay(Collider* o) override { note("stay", o); }
  void onTriggerExit(Collider* o) override { note("exit", o); }
  void onCollisionEnter(const Collision& c) override {
    collisions.push_back(c);
    note("collision", c.collider);
  }
  void onParticleCollision(GameObject* o) override { events.push_back("particle:" + o->name()); }

 private:
  void note(const std::string& kind, Collider* o) {
    events.push_back(kind + ":" + o->gameObject()->name());
    if (hook) hook(kind, o);
  }
};

// Moves its object to `target` in the frame step, as a level script moving a kinematic body would.
class ScriptMover : public Component {
 public:
  std::optional<glm::vec3> target;
  void update() override {
    if (target) gameObject()->setPosition(*target);
    target.reset();
  }
};

inline Strings since(const Strings& all, size_t from) {
  return Strings(all.begin() + std::min(from, all.size()), all.end());
}

class Physics : public ::testing::Test {
 public:
  Physics() { e.time.frameDuration = e.time.fixedDeltaTime; }  // one physics step per frame

  GameObject* box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
    GameObject* g = e.create(name);
    g->setPosition(pos);
    auto* c = g->add<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return g;
  }
  // A flat floor whose top face is y = 0, reaching from -half to +half in x and z.
  GameObject* floor(float half = 10, float thickness = 1) {
    return box("Ground", {0, -thickness / 2, 0}, {2 * half, thickness, 2 * half});
  }
  Rigidbody* cube(const std::string& name, glm::vec3 pos, bool gravity = true) {
    auto* rb = box(name, pos, glm::vec3(1))->add<Rigidbody>();
    rb->useGravity = gravity;
    return rb;
  }
  // A body held by four wheels, each centre 0.3 below the body's origin.
  Rigidbody* wheeled(const std::string& name, glm::vec3 pos) {
    GameObject* g = e.create(name);
    g->setPosition(pos);
    auto* rb = g->add<Rigidbody>();
    for (glm::vec3 at : {glm::vec3(-0.6f, -0.3f, 1), glm::vec3(0.6f, -0.3f, 1), glm::vec3(-0.6f, -0.3f, -1),
                         glm::vec3(0.6f, -0.3f, -1)}) {
      GameObject* w = e.create("Wheel", g);
      w->localPosition = at;
      w->add<WheelCollider>();  // radius 0.4, suspension 0.3
    }
    return rb;
  }
  void steps(int n) { e.frames(n); }
  PhysicsWorld& world() { return e.module<PhysicsWorld>(); }

  Engine e;
};

}  // namespace rl::physics_test
