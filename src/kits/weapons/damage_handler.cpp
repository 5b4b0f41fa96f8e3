/*
 * Turns hits into calls of the operations bound in `onDamage`. A bullet's collision or a gun's
 * first report goes straight to ApplyDamage, and fixedUpdate then repeats the hit while the
 * physics world still gives collision events for the remembered gun. ApplyDamage counts the hit
 * and calls, in binding order, the targets that resolve() looked up.
 */
#include "kits/weapons/damage_handler.h"

#include <stdexcept>

#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"

namespace rl::kits {

void DamageHandler::resolve() {
  resolved_ = true;
  targets_.clear();
  for (const rl::Binding& b : onDamage) {
    rl::GameObject* target = b.target.get();
    // The last dot splits class from operation: "Toggle.setIsOn" gives class Toggle and operation
    // setIsOn. A bare name is tried on the target's components in order, and the first match wins.
    const size_t dot = b.op.rfind('.');
    const std::string_view name =
        dot == std::string::npos ? std::string_view(b.op) : std::string_view(b.op).substr(dot + 1);
    const rl::ClassInfo* want =
        dot == std::string::npos ? nullptr : rl::registry::byName(b.op.substr(0, dot));
    Target t;
    t.binding = &b;
    // A class name the registry doesn't know ends the search here, so a same-named operation of
    // another class is not called in its place.
    if (target && (want || dot == std::string::npos)) {
      for (auto& owned : target->components()) {
        rl::Component* c = owned.get();
        const rl::ClassInfo* ci = rl::registry::byType(typeid(*c));
        if (!ci || (want && !ci->isA(*want))) continue;
        if (const rl::OpInfo* o = ci->op(name); o && o->args.size() <= 1) {
          t.host = c;
          t.op = o;
          break;
        }
      }
    }
    if (!t.op)
      engine().platform.log.error("DamageHandler on '" + gameObject()->name() + "': onDamage binding '" +
                                  b.op + "' names no operation of its target");
    // Unresolved bindings are kept too, so the sizes match and ApplyDamage doesn't look up and log
    // again at each hit.
    targets_.push_back(t);
  }
}

void DamageHandler::ApplyDamage(float damage) {
  ++hits;
  if (!resolved_ || targets_.size() != onDamage.size()) resolve();
  const rl::Value v(damage);
  for (size_t i = 0; i < targets_.size(); ++i) {
    // Copied out: an operation may destroy this handler's object, which stays alive to the frame's end.
    const Target t = targets_[i];
    rl::Component* host = t.host.get();
    if (!host || !t.op) continue;
    // A dynamic binding receives the damage, any other the argument stored with it.
    const rl::Value& arg = t.binding->dynamic ? v : t.binding->arg;
    // An std::invalid_argument from one operation is logged and the remaining bindings still run.
    try {
      if (t.op->args.empty())
        t.op->call(*host, {});
      else
        t.op->call(*host, std::span<const rl::Value>(&arg, 1));
    } catch (const std::invalid_argument& e) {
      engine().platform.log.error("DamageHandler on '" + gameObject()->name() + "': onDamage binding '" +
                                  t.binding->op + "': " + e.what());
    }
  }
}

void DamageHandler::onParticleCollision(rl::GameObject* emitter) {
  // The physics world reports a gun once, when this target comes into its line of fire.
  gun_ = emitter ? emitter->get<rl::ParticleSystem>() : nullptr;
  nextHit_ = engine().time.gameTime + hitInterval;
  events_.reserve(4);
  ApplyDamage(hitDamage);
}

void DamageHandler::fixedUpdate() {
  rl::Component* gun = gun_.get();
  // The small tolerance keeps rounding in the summed times from delaying a due hit by a whole
  // step.
  if (!gun || engine().time.gameTime + 1e-6 < nextHit_) return;
  engine().module<rl::PhysicsWorld>().collisionEvents(*gun, *gameObject(), events_);
  if (events_.empty()) {
    gun_ = nullptr;  // out of the line of fire, or the gun stopped
    return;
  }
  // Counting from the due time keeps the rate steady: with an interval of 0.1, a hit due at 1.10
  // but made at 1.12 is followed by one due at 1.20, not 1.22.
  nextHit_ += hitInterval;
  ApplyDamage(hitDamage);
}

void DamageHandler::onCollisionEnter(const rl::Collision& c) {
  if (c.gameObject && c.gameObject->tag == "Bullet") ApplyDamage(hitDamage);
}

namespace {
const auto reg = rl::Reflect<DamageHandler, rl::Component>("DamageHandler")
                     .field("hitDamage", &DamageHandler::hitDamage)
                     .field("hitInterval", &DamageHandler::hitInterval)
                     .field("onDamage", &DamageHandler::onDamage)
                     .field("hits", &DamageHandler::hits)
                     .op("ApplyDamage", &DamageHandler::ApplyDamage);
}  // namespace

}  // namespace rl::kits
