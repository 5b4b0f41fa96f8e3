#include "kits/weapons/damage_handler.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/ui.h"

namespace rl::kits {

void DamageHandler::ApplyDamage(float damage) {
  ++hits;
  const rl::Value v(damage);
  rl::invokeBindings(onDamage, &v);
}

void DamageHandler::onParticleCollision(rl::GameObject*) { ApplyDamage(hitDamage); }

void DamageHandler::onCollisionEnter(const rl::Collision& c) {
  if (c.gameObject && c.gameObject->tag == "Bullet") ApplyDamage(hitDamage);
}

namespace {
const auto reg = rl::Reflect<DamageHandler, rl::Component>("DamageHandler")
                     .field("hitDamage", &DamageHandler::hitDamage)
                     .field("onDamage", &DamageHandler::onDamage)
                     .field("hits", &DamageHandler::hits)
                     .op("ApplyDamage", &DamageHandler::ApplyDamage);
}  // namespace

}  // namespace rl::kits
