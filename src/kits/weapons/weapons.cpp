/*
 * Counts shots and launches, and spawns a projectile for a launch when a template is set. Firing
 * and launching are separate: fire() only raises a counter, while launch() reports to the gauge's
 * listeners and creates the object. On the menu scene update() asks the game through a signal
 * whether to fire.
 */
#include "kits/weapons/weapons.h"

#include "engine/physics.h"
#include "engine/reflect.h"

namespace rl::kits {

Signal<bool&>& WeaponLauncher::menuFireAsked() {
  static Signal<bool&> s;
  return s;
}

void WeaponLauncher::fire() {
  ++fireCount;
}

Signal<WeaponLauncher&>& WeaponLauncher::gaugedLaunch() {
  static Signal<WeaponLauncher&> s;
  return s;
}

void WeaponLauncher::launch() {
  // A launcher on a hidden object (a gun on a vehicle not in play) has nothing to launch from.
  if (!gameObject()->activeInHierarchy()) return;
  ++launchCount;
  // Listeners see the raised launchCount, and are told even when no projectile template is set.
  if (gauge) gaugedLaunch().emit(*this);
  const rl::GameObject* tpl = projectile.get();
  if (!tpl) return;
  GameObject* from = gameObject();
  GameObject* shot = engine().instantiate(*tpl, from->position(), from->rotation());
  if (!shot) return;
  if (auto* rb = shot->get<rl::Rigidbody>()) {
    const rl::Rigidbody* own = from->getInParent<rl::Rigidbody>();
    // The carrier's velocity is added so that shots don't lag behind a moving vehicle: 120 m/s
    // from a body moving forward at 20 gives 140.
    rb->velocity = from->forward() * launchSpeed + (own ? own->velocity : glm::vec3(0));
  }
  // With a lifetime of zero or less no removal is scheduled here.
  if (projectileLifetime > 0) engine().destroy(shot, projectileLifetime);
}

void WeaponLauncher::update() {
  // With no listener the scene name is not even looked up.
  if (menuFireAsked().empty() || engine().activeSceneName() != kMenuScene) return;
  bool fire = false;
  menuFireAsked().emit(fire);
  if (fire) this->fire();
}

namespace {
const auto reg = Reflect<WeaponLauncher, Component>("WeaponLauncher")
                     .field("fireCount", &WeaponLauncher::fireCount)
                     .field("fireInterval", &WeaponLauncher::fireInterval)
                     .field("projectile", &WeaponLauncher::projectile)
                     .field("launchSpeed", &WeaponLauncher::launchSpeed)
                     .field("projectileLifetime", &WeaponLauncher::projectileLifetime)
                     .field("launchCount", &WeaponLauncher::launchCount)
                     .field("gauge", &WeaponLauncher::gauge)
                     .op("fire", &WeaponLauncher::fire)
                     .op("launch", &WeaponLauncher::launch);
}  // namespace

}  // namespace rl::kits
