/*
 * Small independent props, most of them driven by a trigger volume that shows an object or plays
 * an animation. They check their references when the event comes and report an empty one through
 * MissingRef. Only the ramp tests for the player in its trigger; the sign and the gates react to
 * any collider. The chicken runs on its own timers, started when it is enabled, and OnCar acts
 * once at start.
 */
#include "game/riding/track_props.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/frontend/main_menu_script.h"
#include "game/riding/riding_refs.h"

namespace game {

// ---- sign

void SignBoardScript::onTriggerEnter(rl::Collider*) {
  if (!signSound) return MissingRef(*this, "SignBoardScript", "signSound");
  signSound->setActive(true);
  startRoutine("HideSound", HideSound());
}

// The wait is in game time, so at a time scale of 0.5 the 2 seconds last 4 real ones. The
// reference is tested again because the object may be gone by then.
rl::Routine SignBoardScript::HideSound() {
  co_await rl::seconds(kSoundSeconds);
  if (signSound) signSound->setActive(false);
}

// ---- gates

void DoorAnimationTrigger::start() {
  // An animator on this object replaces the one set in content; without one, the content's choice
  // stays.
  if (auto* own = gameObject()->get<rl::Animator>()) anim = own;
}

void DoorAnimationTrigger::onTriggerEnter(rl::Collider*) {
  if (!anim) return MissingRef(*this, "DoorAnimationTrigger", "anim");
  anim->play("DoorAnimation");
}

void DestroyDoors::onTriggerEnter(rl::Collider*) {
  // Both doors are checked before either is shown, so a missing one never leaves half a gate.
  if (!rightDoor) return MissingRef(*this, "DestroyDoors", "rightDoor");
  if (!leftDoor) return MissingRef(*this, "DestroyDoors", "leftDoor");
  rightDoor->setActive(true);
  leftDoor->setActive(true);
}

// ---- appearing ramp

void animatedramps::start() {
  if (Obj) Obj->setActive(false);
}

void animatedramps::onTriggerEnter(rl::Collider* other) {
  if (!IsPlayer(other)) return;
  if (!Obj) return MissingRef(*this, "animatedramps", "Obj");
  if (!Obj->activeSelf()) Obj->setActive(true);
}

// ---- chicken

void HenRun::onEnable() {
  // The large mass makes the chicken hard to push while it waits. Its lifetime counts from here
  // and not from the run, so after the 1 second wait at most 9 of the 10 seconds are left for
  // running.
  if (!rb) rb = gameObject()->get<rl::Rigidbody>();
  if (auto* b = rb.get()) b->mass = kWaitMass;
  invoke("StartRun", kRunAfter);
  engine().destroy(gameObject(), kLifetime);
}

void HenRun::StartRun() {
  if (gfx) gfx->setActive(true);
  if (source) source->setEnabled(true);
  run = true;
  if (auto* b = rb.get()) b->mass = kRunMass;
}

void HenRun::fixedUpdate() {
  if (!run) return;
  // The run mass is 1, so the acceleration equals speed in number: a speed of 30 gives 30 units
  // per second squared.
  if (auto* b = rb.get()) b->addForce(gameObject()->forward() * speed, rl::ForceMode::Force);
}

void HenRun::onCollisionEnter(const rl::Collision& c) {
  // The run flag stays set, so the chicken is still pushed forward during its last second.
  if (c.gameObject && c.gameObject->tag == "Player") engine().destroy(gameObject(), kAfterHit);
}

// ---- main menu plane

void OnCar::start() {
  // Only the first plane: the menu shows one flying vehicle at a time and the garage cycles the rest.
  MainMenuScript* menu = MainMenuScript::instance.get();
  if (!menu) return MissingRef(*this, "OnCar", "MainMenuScript.instance");
  // The empty test has to come first, since it keeps the index 0 from being read on an empty list.
  if (menu->FlyingCars.empty() || !menu->FlyingCars[0])
    return MissingRef(*this, "OnCar", "MainMenuScript.FlyingCars[0]");
  menu->FlyingCars[0]->setActive(true);
}

namespace {
const auto sign = rl::Reflect<SignBoardScript, rl::Component>("SignBoardScript")
                      .field("signSound", &SignBoardScript::signSound);
const auto gate = rl::Reflect<DoorAnimationTrigger, rl::Component>("DoorAnimationTrigger")
                      .field("anim", &DoorAnimationTrigger::anim);
const auto doors = rl::Reflect<DestroyDoors, rl::Component>("DestroyDoors")
                       .field("rightDoor", &DestroyDoors::rightDoor)
                       .field("leftDoor", &DestroyDoors::leftDoor);
const auto ramp =
    rl::Reflect<animatedramps, rl::Component>("animatedramps").field("Obj", &animatedramps::Obj);
const auto hen = rl::Reflect<HenRun, rl::Component>("HenRun")
                     .field("rb", &HenRun::rb)
                     .field("speed", &HenRun::speed)
                     .field("gfx", &HenRun::gfx)
                     .field("source", &HenRun::source)
                     .field("deathParticle", &HenRun::deathParticle)
                     .field("run", &HenRun::run)
                     .op("StartRun", &HenRun::StartRun);
const auto onCar = rl::Reflect<OnCar, rl::Component>("OnCar");
}  // namespace

}  // namespace game
