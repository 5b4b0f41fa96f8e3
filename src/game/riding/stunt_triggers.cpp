/*
 * Each of the three components waits for a collider that passes IsPlayer and then drives the
 * vehicle itself. The flip and the wheelie follow one path: refresh the references, turn the
 * chassis animator on and the controller off, then leave a TurnOFF routine to swap them back. The
 * spin-out has no such routine: it pushes the vehicle, drops the follow camera and holds two
 * buttons down. The static objects at the end register the fields and operations by name as the
 * program loads.
 */
#include "game/riding/stunt_triggers.h"

#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "game/riding/camera_look.h"
#include "game/riding/riding_refs.h"
#include "kits/vehicle/vehicle_button.h"
#include "kits/vehicle/vehicle_camera.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace game {

using Flip = Stunts_Script::Flip;

// ---- flip

const char* Stunts_Script::StateOf(Flip f) {
  switch (f) {
    case Flip::VerticalFlip:
      return "VerticalFlip";
    case Flip::HorizontalFlip:
      return "HorizontalFlip";
    case Flip::Flip360:
      return "Flip360";
    default:
      return nullptr;
  }
}

void Stunts_Script::start() {
  if (!VhcAni) VhcAni = FirstChassisAnimator();
}

void Stunts_Script::onTriggerEnter(rl::Collider* other) {
  // Runs before the player test, so a collider that is then ignored still brings both references
  // up to date.
  RefreshStuntRefs(VhcAni, Controls);
  if (!IsPlayer(other)) return;
  rl::Animator* ani = VhcAni.get();
  if (!ani) return MissingRef(*this, "Stunts_Script", "VhcAni");
  // The hold is the length of whatever plays now, before the flip starts.
  const float hold = ani->currentStateLength();
  SetStuntLook(true);
  const char* state = StateOf(FlipType);
  if (!state) return;
  // TurnOFF leaves the animator disabled after a flip, so the next one has to enable it before
  // playing a state.
  ani->setEnabled(true);
  ani->play(state);
  if (auto* c = Controls.get()) c->setEnabled(false);
  startRoutine("TurnOFF", TurnOFF(hold));
}

// Both references are read again after the wait and tested separately, so a missing animator does
// not keep the controller from being switched back on.
rl::Routine Stunts_Script::TurnOFF(float seconds) {
  co_await rl::realSeconds(seconds);
  SetStuntLook(false);
  if (auto* a = VhcAni.get()) a->setEnabled(false);
  if (auto* c = Controls.get()) c->setEnabled(true);
}

// ---- wheelie

void NewWheeli_Script::onTriggerEnter(rl::Collider* other) {
  RefreshStuntRefs(VhcAni, Controls);
  if (!IsPlayer(other)) return;
  rl::Animator* ani = VhcAni.get();
  if (!ani) return MissingRef(*this, "NewWheeli_Script", "VhcAni");
  rl::GameObject* rider = other->gameObject();
  glm::vec3 p = rider->position();
  // Only x changes, which lines the rider up with the trigger: with the trigger at x = 4, a rider
  // at (3, 1, 50) moves to (4, 1, 50).
  p.x = gameObject()->position().x;
  rider->setPosition(p);
  ani->setEnabled(true);
  ani->play("2Wheels");
  if (auto* c = Controls.get()) {
    c->setEnabled(false);
    if (auto* rb = c->gameObject()->getInParent<rl::Rigidbody>()) {
      // The push follows the body's own z axis. An impulse is divided by mass, so 1000 on a body
      // of mass 1500 adds about 0.67 to its speed.
      rb->addRelativeForce({0, 0, kImpulse}, rl::ForceMode::Impulse);
      rb->angularDrag = kAngularDrag;
    }
  }
  startRoutine("TurnOFF", TurnOFF(kSeconds));
}

rl::Routine NewWheeli_Script::TurnOFF(float seconds) {
  co_await rl::realSeconds(seconds);
  if (auto* a = VhcAni.get()) a->setEnabled(false);
  if (auto* c = Controls.get()) {
    c->setEnabled(true);
    // Sets the fixed value 0.5 and not the drag the body had before the wheelie.
    if (auto* rb = c->gameObject()->getInParent<rl::Rigidbody>()) rb->angularDrag = kAngularDragAfter;
  }
  gameObject()->setActive(false);
}

// ---- spin-out

void Wheele_Script::start() {
  if (!CONTROLS) CONTROLS = engine().findObjectOfType<rl::kits::VehicleManager>();
}

void Wheele_Script::onTriggerEnter(rl::Collider* other) {
  // Looks again if start found no manager, so one created later still counts.
  if (!CONTROLS) CONTROLS = engine().findObjectOfType<rl::kits::VehicleManager>();
  if (!IsPlayer(other)) return;
  rl::kits::VehicleController* v = ActivePlayerVehicle();
  if (!v) return MissingRef(*this, "Wheele_Script", "the active player vehicle");
  if (auto* rb = v->gameObject()->getInParent<rl::Rigidbody>())
    rb->addRelativeForce({0, 0, kImpulse}, rl::ForceMode::Impulse);
  if (auto* cam = engine().findObjectOfType<rl::kits::VehicleCamera>()) {
    cam->RemoveTarget();
    if (auto* lens = cam->gameObject()->getInChildren<rl::Camera>()) lens->setEnabled(false);
  }
  if (rl::GameObject* view = gameObject()->child(0)) view->setActive(true);
  if (rl::kits::VehicleManager* m = CONTROLS.get()) {
    // Nothing in this component clears pressed again, so both buttons stay held.
    for (auto role : {rl::kits::ButtonRole::Handbrake, rl::kits::ButtonRole::Right})
      if (auto* b = m->button(role)) b->pressed = true;
  } else {
    MissingRef(*this, "Wheele_Script", "CONTROLS");
  }
}

namespace {
// The bool exists only to run the registration. It stands before the Stunts_Script entry so that
// the enum is known when the FlipType field is added, and its numbers must match those in the
// header.
const bool flipEnum = [] {
  rl::registerEnum<Flip>("Flip", {{"VerticalFlip", 0}, {"HorizontalFlip", 1}, {"Flip360", 2}, {"None", 3}});
  return true;
}();

const auto stunts = rl::Reflect<Stunts_Script, rl::Component>("Stunts_Script")
                        .field("FlipType", &Stunts_Script::FlipType)
                        .field("VhcAni", &Stunts_Script::VhcAni)
                        .field("Controls", &Stunts_Script::Controls)
                        .op("TurnOFF", &Stunts_Script::TurnOFF);
const auto wheelie = rl::Reflect<NewWheeli_Script, rl::Component>("NewWheeli_Script")
                         .field("VhcAni", &NewWheeli_Script::VhcAni)
                         .field("Controls", &NewWheeli_Script::Controls)
                         .op("TurnOFF", &NewWheeli_Script::TurnOFF);
const auto spinOut = rl::Reflect<Wheele_Script, rl::Component>("Wheele_Script")
                         .field("CONTROLS", &Wheele_Script::CONTROLS)
                         .op("TurnOFF", &Wheele_Script::TurnOFF);
}  // namespace

}  // namespace game
