/*
 * Holds four separate stunt effects: a cheer sound, a slow-motion camera change, a moving air
 * texture and a volume that starts a ground boost. The cheer, the camera and the boost start from
 * trigger events, the texture from a repeating timer. Slow motion changes the time scale of the
 * whole game, so its trigger must be followed by SloMoFalse, which restores both the cameras and
 * the time.
 */
#include "game/riding/stunt_effects.h"

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "game/riding/boost_work.h"
#include "game/riding/riding_refs.h"

namespace game {

// ---- cheer

void StuntSoundsScript::start() {
  if (auto* own = gameObject()->get<rl::AudioSource>()) source1 = own;
}

// The collider is not looked at, so whatever enters sets off the cheer, unlike the player-only
// volumes below.
void StuntSoundsScript::onTriggerEnter(rl::Collider*) {
  rl::AudioSource* s = source1.get();
  if (!s) return MissingRef(*this, "StuntSoundsScript", "source1");
  s->playOneShot(waooClip.get(), 1);
  s->volume = 0.5f;
  if (particaltext) particaltext->setActive(true);
}

// ---- slow motion

void SloMoCameraChangeScript::onTriggerEnter(rl::Collider* other) {
  if (!IsPlayer(other)) return;
  // Both cameras are checked before anything changes, so a missing one cannot leave the game
  // slowed with half the switch done.
  if (!SloMoCam) return MissingRef(*this, "SloMoCameraChangeScript", "SloMoCam");
  if (!VhcCam) return MissingRef(*this, "SloMoCameraChangeScript", "VhcCam");
  // The new camera comes on before the old one goes off, so the switch never leaves both inactive.
  SloMoCam->setActive(true);
  VhcCam->setActive(false);
  engine().time.timeScale = kTimeScale;
  // The call is made by name: keep this string, the method and its registered operation in step,
  // or time stays slow.
  invoke("SloMoFalse", kGameSeconds);
}

void SloMoCameraChangeScript::SloMoFalse() {
  if (VhcCam) VhcCam->setActive(true);
  if (SloMoCam) SloMoCam->setActive(false);
  // Restored whether or not the cameras still exist, since the time scale outlasts them.
  engine().time.timeScale = 1;
}

// ---- air texture

void AirEffectScript::start() {
  if (auto* own = gameObject()->get<rl::Renderer>()) Rmaterial = own;
  // Ten steps a second: a speed of 0.05 moves the texture by 0.5 each second.
  invokeRepeating("StartMoving", 0.1f, 0.1f);
}

void AirEffectScript::StartMoving() {
  rl::Renderer* r = Rmaterial.get();
  rl::Material* m = r ? r->material() : nullptr;
  if (!m) return;
  // The offset grows from its present value and is not wrapped; x is held at 0 and z is kept.
  m->textureOffset = {0, m->textureOffset.y + speed, m->textureOffset.z};
}

// ---- ground boost volume

rl::Ref<StuntHandler1> StuntHandler1::instance;

void StuntHandler1::awake() {
  // With several volumes the last to wake is the shared instance, but each passes its own
  // BoostType when entered.
  instance = this;
}

void StuntHandler1::onTriggerEnter(rl::Collider* other) {
  if (!IsPlayer(other)) return;
  BoostWork* work = BoostWork::instance.get();
  if (!work) return MissingRef(*this, "StuntHandler1", "BoostWork.instance");
  work->StartBoostBike(BoostType);
}

namespace {
const auto cheer = rl::Reflect<StuntSoundsScript, rl::Component>("StuntSoundsScript")
                       .field("source1", &StuntSoundsScript::source1)
                       .field("waooClip", &StuntSoundsScript::waooClip)
                       .field("particaltext", &StuntSoundsScript::particaltext);
const auto slowMo = rl::Reflect<SloMoCameraChangeScript, rl::Component>("SloMoCameraChangeScript")
                        .field("VhcCam", &SloMoCameraChangeScript::VhcCam)
                        .field("SloMoCam", &SloMoCameraChangeScript::SloMoCam)
                        .op("SloMoFalse", &SloMoCameraChangeScript::SloMoFalse);
const auto air = rl::Reflect<AirEffectScript, rl::Component>("AirEffectScript")
                     .field("speed", &AirEffectScript::speed)
                     .field("Rmaterial", &AirEffectScript::Rmaterial)
                     .op("StartMoving", &AirEffectScript::StartMoving);
const auto groundBoost = rl::Reflect<StuntHandler1, rl::Component>("StuntHandler1")
                             .staticField("instance", &StuntHandler1::instance)
                             .field("BoostType", &StuntHandler1::BoostType);
}  // namespace

}  // namespace game
