#pragma once
// The weapon system's damage handler on a target: a hit by a bullet particle, or a collision with a
// projectile tagged "Bullet", does `hitDamage`, reported to the game through the `onDamage` bindings
// with the damage as their value (content binds them to the target's own health operation).
#include <vector>

#include "engine/binding.h"
#include "engine/object.h"

namespace rl::kits {

class DamageHandler : public rl::Component {
 public:
  float hitDamage = 10;
  std::vector<rl::Binding> onDamage;
  int hits = 0;  // hits taken since the target came alive

  void ApplyDamage(float damage);

  void onParticleCollision(rl::GameObject* emitter) override;
  void onCollisionEnter(const rl::Collision& c) override;
};

}  // namespace rl::kits
