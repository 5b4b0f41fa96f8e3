/*
 * Checks how particle fire and bullet collisions become damage, and how that damage reaches
 * another component through a binding named by string. The recording component counts blows and
 * sums the amounts, so the tests can tell the rate of hits from their size. One test runs the
 * engine for the gun and then calls the collision handler directly; the other calls ApplyDamage on
 * a binding that cannot be resolved.
 */
#include "kits/weapons/damage_handler.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"

namespace {

// A target that records the damage its handler reports.
class Target : public rl::Component {
 public:
  float taken = 0;
  int blows = 0;
  void Hurt(float d) {
    taken += d;
    ++blows;
  }
};
// Registration runs at static initialisation, before the tests, so bindings can find the operation
// as "DamageTestTarget.Hurt".
const auto targetRegistered =
    rl::Reflect<Target, rl::Component>("DamageTestTarget").op("Hurt", &Target::Hurt);

TEST(DamageHandler, GunOnTargetHitsEveryIntervalAndBindingsGetTheDamage) {
  rl::Engine e;
  e.time.frameDuration = 0.02f;
  rl::GameObject* wall = e.create("Wall");
  wall->setPosition({0, 0, 10});
  wall->add<rl::BoxCollider>()->size = {4, 4, 1};
  auto* target = wall->add<Target>();
  auto* handler = wall->add<rl::kits::DamageHandler>();
  handler->hitDamage = 5;
  handler->hitInterval = 0.1f;
  rl::Binding b;
  b.target = wall;
  b.op = "DamageTestTarget.Hurt";
  // The dynamic binding hands Hurt the handler's own amount, which is why taken must equal 5 per
  // blow further down.
  b.dynamic = true;
  handler->onDamage = {b};

  rl::GameObject* gun = e.create("Gun");
  auto* ps = gun->add<rl::ParticleSystem>();
  ps->playOnAwake = false;
  ps->collisionEnabled = true;
  e.frame();
  ps->play();
  e.frames(50);  // 1 s in the line of fire: the first hit and one every 0.1 s after it
  // One first hit plus ten intervals of 0.1 s makes 11; 10 is accepted because the last interval
  // may not be complete within the 50 frames.
  EXPECT_GE(target->blows, 10);
  EXPECT_LE(target->blows, 11);
  EXPECT_FLOAT_EQ(target->taken, 5.f * target->blows);
  const int before = target->blows;
  ps->stop();
  e.frames(20);
  EXPECT_EQ(target->blows, before) << "a stopped gun does no more damage";

  rl::GameObject* shell = e.create("Shell");
  shell->tag = "Bullet";
  rl::Collision c;
  c.gameObject = shell;
  c.collider = shell->add<rl::BoxCollider>();
  handler->onCollisionEnter(c);
  EXPECT_EQ(target->blows, before + 1);
  shell->tag = "Untagged";
  handler->onCollisionEnter(c);
  EXPECT_EQ(target->blows, before + 1);
}

TEST(DamageHandler, BindingWithoutItsOperationIsOneError) {
  rl::Engine e;
  rl::GameObject* g = e.create("Crate");
  auto* handler = g->add<rl::kits::DamageHandler>();
  rl::Binding b;
  b.target = g;
  // The crate has no component with this operation. Both calls still count as hits, but the error
  // is logged once rather than per hit.
  b.op = "DamageTestTarget.Hurt";
  handler->onDamage = {b};
  e.platform.log.clear();
  handler->ApplyDamage(3);
  handler->ApplyDamage(3);
  EXPECT_EQ(e.platform.log.count(rl::LogEntry::Error), 1u);
  EXPECT_EQ(handler->hits, 2);
}

}  // namespace
