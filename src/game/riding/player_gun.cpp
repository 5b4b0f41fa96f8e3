/*
 * Drives the player's gun in combat levels. ShootBullets starts or stops the particle emitter and
 * the sound; each particle collision then comes back to the same component, which fetches the
 * contact points and moves a shared hit effect to the first of them. The two bullet variants share
 * these helpers and differ in how they treat enemies. Separately, gunRotation turns aiming input
 * into a limited yaw, Guns shows the chosen model, and disableMuzzle removes a flash shortly after
 * it appears.
 */
#include "game/riding/player_gun.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "game/progress/keys.h"
#include "game/riding/riding_refs.h"
#include "kits/vehicle/vehicle_dashboard.h"

namespace game {

namespace {
// Particles and sound are independent: a gun lacking either still runs the other. The source is
// looked up on the gun's own object at each call.
void shoot(rl::Component& gun, rl::ParticleSystem* ps, bool on) {
  rl::AudioSource* audio = gun.gameObject()->get<rl::AudioSource>();
  if (on) {
    if (ps) ps->play();
    if (audio) audio->play();
  } else {
    if (ps) ps->stop();
    if (audio) audio->stop();
  }
}

void showHit(rl::GameObject* effect, const std::vector<rl::ParticleCollisionEvent>& events) {
  if (!effect || events.empty()) return;
  // One effect object serves all hits, so a new hit moves it away from the last one, and several
  // contacts in one event show a single effect at the first.
  effect->setPosition(events.front().intersection);
  if (auto* ps = effect->get<rl::ParticleSystem>()) ps->play();
}

void fetch(const rl::Component& ps, const rl::GameObject* other,
           std::vector<rl::ParticleCollisionEvent>& out) {
  // Clearing matters because the list is kept between calls: otherwise showHit would place the
  // effect at a point left from an earlier collision.
  if (other)
    rl::engine().module<rl::PhysicsWorld>().collisionEvents(ps, *other, out);
  else
    out.clear();
}
}  // namespace

// ---- first variant

void BulletScript::start() {
  part = gameObject()->get<rl::ParticleSystem>();
  dashboard = engine().findObjectOfType<rl::kits::VehicleDashboard>();
  // Room for four contacts up front, so small hits need no allocation during play.
  collisionEvents.reserve(4);
}

void BulletScript::onParticleCollision(rl::GameObject* other) {
  rl::ParticleSystem* ps = part.get();
  if (!ps) return MissingRef(*this, "BulletScript", "part (the emitter's particle system)");
  fetch(*ps, other, collisionEvents);
  // Once the tag is gone, code that looks for "Enemy" no longer matches this object. Later hits
  // still show the effect, since showHit does not depend on the tag.
  if (other && other->tag == "Enemy") other->tag = "Untagged";
  showHit(hitEffect.get(), collisionEvents);
}

void BulletScript::ShootBullets(bool status) {
  shoot(*this, part.get(), status);
}

// ---- second variant

void BulletScript2::start() {
  part = gameObject()->get<rl::ParticleSystem>();
  collisionEvents.reserve(4);
}

void BulletScript2::onParticleCollision(rl::GameObject* other) {
  rl::ParticleSystem* ps = part.get();
  if (!ps) return MissingRef(*this, "BulletScript2", "part (the emitter's particle system)");
  fetch(*ps, other, collisionEvents);
  if (other && other->tag == "Enemy") {
    // Leaves before showHit, so after the first enemy hit further enemy hits show nothing. Hits on
    // other objects skip this block and keep their effect.
    if (dead) return;
    dead = true;
  }
  showHit(hitEffect.get(), collisionEvents);
}

void BulletScript2::ShootBullets(bool status) {
  shoot(*this, part.get(), status);
}

// ---- aiming

void gunRotation::onEnable() {
  if (engine().activeSceneName() == "MainMenu") setEnabled(false);  // the garage shows the gun still
}

void gunRotation::update() {
  const float aim = engine().module<rl::Input>().getAxis("Mouse X");
  // Scaled by frame time, so input held at 0.5 turns the gun at 7.5 degrees per second with the
  // default settings; a frame of 0.02 s adds 0.15.
  rotationX += aim * sensitivityX * engine().time.deltaTime * speed;
  // The stored angle itself is limited, so input pushed past 60 does not build up and turning back
  // responds at once.
  rotationX = std::clamp(rotationX, minimumX, maximumX);
  if (rl::GameObject* fire = _fire.get()) {
    // The yaw angle is reused as a sideways value: with limits of -1 and 1 an angle of 30 gives 1,
    // and with the default limits the result is 0.
    _moveX = std::clamp(rotationX, minX, maxX);
    // A displacement built from the fire object's own local y and z, in its own space: with the
    // limits at 0 and the object at its parent's origin it stays put.
    fire->translate({_moveX, fire->localPosition.y, fire->localPosition.z}, false);
  }
  // Written as a full rotation from the stored angle, so the limits hold exactly and pitch and
  // roll are held at 0.
  gameObject()->setLocalEulerAngles({0, rotationX, 0});
}

// ---- gun choice

rl::Ref<Guns> Guns::instance;

void Guns::onEnable() {
  // With several Guns components, the one enabled last is the shared instance.
  instance = this;
  const int chosen = engine().store().getInt(keys::selectedGun);
  // The stored number is a position in _guns: with three guns and 1 stored, the second shows and
  // the others hide. Empty entries are skipped but keep their place, so reordering the list
  // changes which gun a saved choice means. A number outside the list hides them all.
  for (size_t i = 0; i < _guns.size(); ++i)
    if (rl::GameObject* g = _guns[i].get()) g->setActive(int(i) == chosen);
}

// ---- muzzle flash

void disableMuzzle::onEnable() {
  // The flash is destroyed, not hidden, so each shot needs a newly created object.
  engine().destroy(gameObject(), kSeconds);
}

namespace {
const auto bullets = rl::Reflect<BulletScript, rl::Component>("BulletScript")
                         .field("hitEffect", &BulletScript::hitEffect)
                         .field("damage", &BulletScript::damage)
                         .field("part", &BulletScript::part)
                         .field("dashboard", &BulletScript::dashboard)
                         .op("ShootBullets", &BulletScript::ShootBullets);
const auto bullets2 = rl::Reflect<BulletScript2, rl::Component>("BulletScript2")
                          .field("hitEffect", &BulletScript2::hitEffect)
                          .field("damage", &BulletScript2::damage)
                          .field("part", &BulletScript2::part)
                          .field("dead", &BulletScript2::dead)
                          .op("ShootBullets", &BulletScript2::ShootBullets);
const auto aiming = rl::Reflect<gunRotation, rl::Component>("gunRotation")
                        .field("sensitivityX", &gunRotation::sensitivityX)
                        .field("speed", &gunRotation::speed)
                        .field("minimumX", &gunRotation::minimumX)
                        .field("maximumX", &gunRotation::maximumX)
                        .field("minX", &gunRotation::minX)
                        .field("maxX", &gunRotation::maxX)
                        .field("_fire", &gunRotation::_fire)
                        .field("smooth", &gunRotation::smooth)
                        .field("tiltAngle", &gunRotation::tiltAngle)
                        .field("rotationX", &gunRotation::rotationX)
                        .field("_moveX", &gunRotation::_moveX);
// The instance is registered as a static field because it belongs to the type and not to one
// object.
const auto guns = rl::Reflect<Guns, rl::Component>("Guns")
                      .staticField("instance", &Guns::instance)
                      .field("_guns", &Guns::_guns)
                      .field("_price", &Guns::_price);
const auto muzzle = rl::Reflect<disableMuzzle, rl::Component>("disableMuzzle");
}  // namespace

}  // namespace game
