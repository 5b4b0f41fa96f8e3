/*
 * Runs the combat enemies: each frame a launcher turns toward the active player vehicle, tests the
 * range and, when its timer allows, creates a rocket at its first launch point. The rocket flies
 * on one impulse and ends at its first collision, taking health through the game manager if it
 * struck the player. Damage comes in through ReduceEnemyHealthTank, where tank and drone share the
 * health bookkeeping but differ in how they die. Saucers stand apart and react to bullets alone.
 */
#include "game/riding/enemies.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/gameplay/game_manager.h"
#include "game/riding/riding_refs.h"

namespace game {

namespace {
constexpr float kEffectSeconds = 1;

// Creates an effect from a template at the pose of g, gone after a second.
void effectAt(const rl::GameObject* tpl, const rl::GameObject& g) {
  // The template is optional: without one the rocket or saucer goes without an effect.
  if (!tpl) return;
  if (rl::GameObject* fx = rl::engine().instantiate(*tpl, g.position(), g.rotation()))
    rl::engine().destroy(fx, kEffectSeconds);
}
}  // namespace

// ---- aiming and launching

void EnemyLauncher::update() {
  GameManager* gm = GameManager::instance.get();
  rl::GameObject* player = gm ? gm->activePlayer.get() : nullptr;
  if (!player || !player->activeInHierarchy()) return;
  target = player;
  const glm::vec3 at = player->position();
  // Aiming comes before the range test, so an enemy follows the player from any distance. A tank
  // with a turret set turns just that part; otherwise the whole object turns.
  aimer()->lookAt(at);
  // Squared lengths are compared, which spares a square root. With maxRange 400, an offset of (12,
  // 0, 15) gives 369 and is in range, while (12, 0, 16) gives exactly 400 and is not.
  isInRange = InRange(at - gameObject()->position());
  const double now = engine().time.gameTime;
  if (!isInRange || now <= nextFireTime) return;
  if (!dead) {
    rl::GameObject* pivot = WeaponsPivot.empty() ? nullptr : WeaponsPivot[0].get();
    if (!rocket) {
      MissingRef(*this, rl::registry::of(*this).name, "rocket");
    } else if (!pivot) {
      MissingRef(*this, rl::registry::of(*this).name, "WeaponsPivot[0]");
    } else {
      engine().instantiate(*rocket, pivot->position(), pivot->rotation());
    }
  }
  // Moves on even when a reference was missing, so the report comes once per fireRate and not each
  // frame. A launch at 10 s with fireRate 2 allows the next one after 12 s. Out of range the time
  // stands still, so a player who returns later is fired at in the first frame.
  nextFireTime = float(now) + fireRate;
}

void EnemyLauncher::takeDamage(float damage) {
  tankHealth -= damage;
  // The bar is given the value before the callers set it to 0: health 10 and a blow of 30 pass on
  // -20.
  if (auto* s = healthSlider.get()) s->setValue(tankHealth);
}

// ---- tank: every blow that finds it at 0 or below leaves a wreck, even in the same frame

void EnemyTanFreeMode::ReduceEnemyHealthTank(float damage) {
  takeDamage(damage);
  if (tankHealth > 0) return;
  dead = true;
  tankHealth = 0;
  // CarGenerate reads this object's pose after destroy has been requested, so the pose must stay
  // readable until the call ends.
  engine().destroy(gameObject());
  CarGenerate();
}

void EnemyTanFreeMode::CarGenerate() {
  if (!DestoryObject) return MissingRef(*this, "EnemyTanFreeMode", "DestoryObject");
  engine().instantiate(*DestoryObject, gameObject()->position(), gameObject()->rotation());
}

// ---- drone: destroyed once, no wreck

void EnemyTankdrone::ReduceEnemyHealthTank(float damage) {
  takeDamage(damage);
  // The dead test stops a second blow in the same frame from requesting the destruction again.
  if (tankHealth > 0 || dead) return;
  dead = true;
  tankHealth = 0;
  engine().destroy(gameObject());
}

// ---- rocket

void EnemyMissileMovertank::start() {
  // Set before launch, so a rocket that hits nothing still goes after Lifetime seconds.
  engine().destroy(gameObject(), float(Lifetime));
  // An impulse acts once and is divided by the body's mass: Speed 80 on a mass of 2 gives 40 units
  // per second.
  if (auto* rb = gameObject()->get<rl::Rigidbody>())
    rb->addForce(gameObject()->forward() * Speed, rl::ForceMode::Impulse);
}

void EnemyMissileMovertank::onCollisionEnter(const rl::Collision& c) {
  if (gameObject()->destroyed()) return;  // one blow per rocket, even when it touches two things at once
  if (c.collider && c.collider->gameObject()->tag == "Player") {
    if (GameManager* gm = GameManager::instance.get())
      gm->ReducePlayerHealth(damage);
    else
      MissingRef(*this, "EnemyMissileMovertank", "GameManager.instance");
  }
  // The effect is an object of its own, so it outlives the rocket. This part runs for whatever was
  // hit, player or not.
  effectAt(collisionEffect.get(), *gameObject());
  engine().destroy(gameObject());
}

// ---- saucer

void DestroyUFO::onCollisionEnter(const rl::Collision& c) {
  if (!c.gameObject || c.gameObject->tag != "Bullet") return;
  effectAt(explosion.get(), *gameObject());
  engine().destroy(gameObject());
}

namespace {
// Adds the shared launcher fields to the registration of T and returns the builder, so the caller
// can chain the fields and operations of its own type. A new EnemyLauncher field needs its entry
// here once for both types.
template <class T>
auto& launcherFields(rl::Reflect<T, rl::Component>& r) {
  return r.field("rocket", &T::rocket)
      .field("WeaponsPivot", &T::WeaponsPivot)
      .field("maxRange", &T::maxRange)
      .field("fireRate", &T::fireRate)
      .field("tankHealth", &T::tankHealth)
      .field("healthSlider", &T::healthSlider)
      .field("target", &T::target)
      .field("nextFireTime", &T::nextFireTime)
      .field("dead", &T::dead)
      .field("mainCanvas", &T::mainCanvas)
      .field("destroyPoints", &T::destroyPoints)
      .field("isInRange", &T::isInRange)
      .field("_curRocketReload", &T::_curRocketReload);
}

// The bool exists to give these statements an initializer to run in: launcherFields needs a named
// builder to take by reference, which a single chained expression would not provide.
const bool enemiesRegistered = [] {
  rl::Reflect<EnemyTanFreeMode, rl::Component> tank("EnemyTanFreeMode");
  launcherFields(tank)
      .field("turret", &EnemyTanFreeMode::turret)
      .field("DestoryObject", &EnemyTanFreeMode::DestoryObject)
      .op("ReduceEnemyHealthTank", &EnemyTanFreeMode::ReduceEnemyHealthTank)
      .op("CarGenerate", &EnemyTanFreeMode::CarGenerate);
  rl::Reflect<EnemyTankdrone, rl::Component> drone("EnemyTankdrone");
  launcherFields(drone).op("ReduceEnemyHealthTank", &EnemyTankdrone::ReduceEnemyHealthTank);
  return true;
}();

const auto missile = rl::Reflect<EnemyMissileMovertank, rl::Component>("EnemyMissileMovertank")
                         .field("Lifetime", &EnemyMissileMovertank::Lifetime)
                         .field("Speed", &EnemyMissileMovertank::Speed)
                         .field("damage", &EnemyMissileMovertank::damage)
                         .field("collisionEffect", &EnemyMissileMovertank::collisionEffect);
const auto saucer =
    rl::Reflect<DestroyUFO, rl::Component>("DestroyUFO").field("explosion", &DestroyUFO::explosion);
}  // namespace

}  // namespace game
