/*
 * Switches a vehicle between boosted and recorded values for top speed and field of view, together
 * with flames, sound and the gas button. start fills empty references and records the originals;
 * PointerDown and PointerUp do nothing before that. With keyboard control update calls one of the
 * two each frame, so both have to tolerate repeated calls. With other control types the state
 * changes only when something else calls them.
 */
#include "game/riding/nitro.h"

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/reflect.h"
#include "kits/vehicle/vehicle_button.h"
#include "kits/vehicle/vehicle_camera.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"
#include "kits/vehicle/vehicle_settings.h"

namespace game {

void BoostController::start() {
  if (!vhc) vhc = gameObject()->getInParent<rl::kits::VehicleController>();
  if (!FOV) FOV = engine().findObjectOfType<rl::kits::VehicleCamera>();
  if (!mb) mb = rl::kits::VehicleManager::instance.get();
  // Depends on mb having been looked up just above, as the settings come from the manager.
  if (!VHCSettingsInstance && mb) VHCSettingsInstance = mb->settings;
  // PointerDown is refused until saved_ is set, so this component's own boost cannot be recorded
  // as the original.
  if (auto* v = vhc.get()) OriginalMaxSpeed = v->maxspeed;
  if (auto* cam = FOV.get()) {
    OriginalFov = cam->minimumFOV;
    OriginalMaxFov = cam->maximumFOV;
  }
  saved_ = true;
}

void BoostController::update() {
  const rl::kits::VehicleSettings* s = VHCSettingsInstance.get();
  if (!s || s->controllerType != rl::kits::ControllerType::Keyboard) return;
  // Re-applied every frame, so the on-screen button has no lasting effect with keyboard control.
  if (engine().module<rl::Input>().getKey(s->boostKey))
    PointerDown();
  else
    PointerUp();
}

// Writes fixed values instead of multiplying, so repeated calls do not add up. A vehicle recorded
// at 240 goes to 300, and OriginalSpecs brings back 240.
void BoostController::DoubleSpecs() {
  if (auto* cam = FOV.get()) {
    cam->maximumFOV = kMaxFov;
    cam->minimumFOV = kMinFov;
  }
  if (auto* v = vhc.get()) v->maxspeed = kTopSpeed;
}

void BoostController::OriginalSpecs() {
  if (auto* cam = FOV.get()) {
    cam->maximumFOV = OriginalMaxFov;
    cam->minimumFOV = OriginalFov;
  }
  if (auto* v = vhc.get()) v->maxspeed = OriginalMaxSpeed;
}

// NosSound is an object switched along with the flames; _nosSound is a separate audio source that
// PointerDown and PointerUp play and stop.
void BoostController::showFlames(bool on) {
  if (NosParticles) NosParticles->setActive(on);
  for (auto& p : particals)
    if (p) p->setActive(on);
  if (NosSound) NosSound->setActive(on);
}

// Sets the on-screen gas button's pressed flag, so holding nitro also holds the gas. A missing
// manager or button is skipped.
void BoostController::holdGas(bool on) {
  rl::kits::VehicleManager* m = mb.get();
  if (auto* gas = m ? m->button(rl::kits::ButtonRole::Gas) : nullptr) gas->pressed = on;
}

void BoostController::PointerDown() {
  if (!saved_) return;
  DoubleSpecs();
  // The isPlaying check keeps a held boost key from restarting the sound every frame.
  if (auto* s = _nosSound.get(); s && !s->isPlaying()) s->play();
  showFlames(true);
  holdGas(true);
}

void BoostController::PointerUp() {
  // Without this guard OriginalSpecs would write the initial zeros and leave the vehicle with a
  // top speed of 0.
  if (!saved_) return;
  if (auto* s = _nosSound.get(); s && s->isPlaying()) s->stop();
  OriginalSpecs();
  showFlames(false);
  holdGas(false);
}

// Works on its own list, apart from BoostController's flames; empty entries are skipped.
void NosParticalsOnOff::EnableParticals() {
  for (auto& p : nosParticals)
    if (p) p->setActive(true);
}

void NosParticalsOnOff::DisableParticals() {
  for (auto& p : nosParticals)
    if (p) p->setActive(false);
}

namespace {
const auto nitro = rl::Reflect<BoostController, rl::Component>("BoostController")
                       .field("vhc", &BoostController::vhc)
                       .field("FOV", &BoostController::FOV)
                       .field("mb", &BoostController::mb)
                       .field("OriginalMaxSpeed", &BoostController::OriginalMaxSpeed)
                       .field("OriginalFov", &BoostController::OriginalFov)
                       .field("OriginalMaxFov", &BoostController::OriginalMaxFov)
                       .field("_nosSound", &BoostController::_nosSound)
                       .field("NosParticles", &BoostController::NosParticles)
                       .field("particals", &BoostController::particals)
                       .field("NosSound", &BoostController::NosSound)
                       .field("VHCSettingsInstance", &BoostController::VHCSettingsInstance)
                       .op("PointerDown", &BoostController::PointerDown)
                       .op("PointerUp", &BoostController::PointerUp)
                       .op("DoubleSpecs", &BoostController::DoubleSpecs)
                       .op("OriginalSpecs", &BoostController::OriginalSpecs);
const auto flames = rl::Reflect<NosParticalsOnOff, rl::Component>("NosParticalsOnOff")
                        .field("nosParticals", &NosParticalsOnOff::nosParticals)
                        .op("EnableParticals", &NosParticalsOnOff::EnableParticals)
                        .op("DisableParticals", &NosParticalsOnOff::DisableParticals);
}  // namespace

}  // namespace game
