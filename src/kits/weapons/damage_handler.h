#pragma once
// The weapon system's damage handler on a target: a hit by a bullet particle, or a collision with a
// projectile tagged "Bullet", does `hitDamage`, reported to the game through the `onDamage` bindings
// with the damage as their value (content binds them to the target's own health operation). A gun
// that stays on the target hits again every `hitInterval` seconds of game time.
#include <vector>

#include "engine/binding.h"
#include "engine/object.h"
#include "engine/physics.h"

namespace rl {
struct OpInfo;
}

namespace rl::kits {

class DamageHandler : public rl::Component {
 public:
  float hitDamage = 10;
  float hitInterval = 0.1f;
  std::vector<rl::Binding> onDamage;
  int hits = 0;  // hits taken since the target came alive

  void ApplyDamage(float damage);

  void onParticleCollision(rl::GameObject* emitter) override;
  void onCollisionEnter(const rl::Collision& c) override;
  void fixedUpdate() override;

 private:
  // A gun hits every physics step: the bindings are resolved once, not at each hit.
  struct Target {
    rl::Ref<rl::Component> host;
    const rl::OpInfo* op = nullptr;
    const rl::Binding* binding = nullptr;
  };
  void resolve();
  std::vector<Target> targets_;
  bool resolved_ = false;
  rl::Ref<rl::Component> gun_;  // the emitter whose line of fire this target is in
  double nextHit_ = 0;
  std::vector<rl::ParticleCollisionEvent> events_;
};

}  // namespace rl::kits
