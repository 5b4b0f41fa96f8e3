/*
 * Holds the plane's switches, called by name from content and level events: gear, camera view,
 * throttle and trouble effects. Effects that end by themselves start a timer when they are
 * switched on, and onDisable cancels whatever is still pending. isWheel and camCount remember the
 * gear and the view between presses. An empty reference makes the step that needs it do nothing.
 */
#include "game/flying/plane_wrapper_script.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/reflect.h"
#include "game/flying/unset_references.h"
#include "kits/flight/follow_camera.h"

namespace game {

void PlaneWrapperScript::start() {
  // A plane template cannot point at the scene's camera rig, so it finds the rig when it arrives.
  if (!cam) cam = engine().findObjectOfType<rl::kits::FollowCamera>();
  // This runs after the search above, so a rig found there is not reported as missing.
  ReportUnsetReferences(*this, {});
}

// Cancelling the timers also cancels a pending AnimOff, so its work is done here directly.
// Otherwise the alarm and the trouble animation would be left on.
void PlaneWrapperScript::onDisable() {
  cancelInvoke();
  if (rl::Animator* a = Anim.get()) a->setEnabled(false);
  if (rl::AudioSource* s = alarm.get()) s->stop();
}

// Toggles the gear found by its "PlaneWheel" tag. With no such object it returns before isWheel
// changes, so the state still matches what is seen.
void PlaneWrapperScript::BtnPlaneWheelController() {
  rl::GameObject* gear = engine().findWithTag("PlaneWheel");
  if (!gear) return;
  rl::Animator* anim = gear->get<rl::Animator>();
  rl::GameObject* shown = btnLanding ? btnLanding->child(0) : nullptr;
  if (isWheel) {
    if (anim) anim->setTrigger("isWheelOff");
    // The wheel colliders stay on for 1.5 seconds while the gear folds. The flag and the button
    // change at once, so the next press already means gear down.
    invoke("WheelsOff", kGearUpSeconds, [this] {
      for (auto& w : wheelColider) SetShown(w, false);
    });
    isWheel = false;
    if (shown) shown->setActive(false);
  } else {
    if (anim) anim->setTrigger("isWheelOn");
    // Lowering has no delay: the colliders are on as soon as the animation is triggered.
    for (auto& w : wheelColider) SetShown(w, true);
    if (shown) shown->setActive(true);
    isWheel = true;
  }
}

// A view beyond the end of camPos leaves the camera on its present target.
void PlaneWrapperScript::setCameraTarget(size_t view) {
  rl::kits::FollowCamera* rig = cam.get();
  if (rig && view < camPos.size()) rig->setTarget(camPos[view].get());
}

// Steps through the views in the order 0, 1, 2, 0. camCount moves on even when setCameraTarget
// finds no such view, and a value outside 0 to 2 makes the button do nothing.
void PlaneWrapperScript::SetCameraAngle() {
  switch (camCount) {
    case 0:
      setCameraTarget(1);
      camCount = 1;
      break;
    case 1:
      setCameraTarget(2);
      camCount = 2;
      break;
    case 2:
      setCameraTarget(0);
      camCount = 0;
      break;
    default:
      break;
  }
}

void PlaneWrapperScript::throttleInput() {
  if (rl::Scrollbar* t = Throttle.get()) t->value = 1;
}

// Sets full throttle and lights the fire. Neither is undone by a timer, unlike the effects below.
void PlaneWrapperScript::DummyData() {
  throttleInput();
  SetShown(FireParticles, true);
}

void PlaneWrapperScript::LateActive() {
  SetShown(thunderPanel, true);
  invoke("LateDeactive", kThunderPanelSeconds, [this] { SetShown(thunderPanel, false); });
}

// Starts the trouble animation with the alarm at half volume. AnimOff ends both after 4.1 seconds.
void PlaneWrapperScript::AnimOn() {
  if (rl::Animator* a = Anim.get()) a->setEnabled(true);
  if (rl::AudioSource* s = alarm.get()) {
    s->volume = 0.5f;
    s->play();
  }
  // AnimOff is passed by name alone and is registered as an op below. The gear and thunder panel
  // timers use names that are not ops, so they bring their own code.
  invoke("AnimOff", kTroubleSeconds);
}

void PlaneWrapperScript::AnimOff() {
  if (rl::Animator* a = Anim.get()) a->setEnabled(false);
  if (rl::AudioSource* s = alarm.get()) s->stop();
}

void PlaneWrapperScript::ActiveGPCanvas() {
  SetShown(GPCanvas, true);
}

static const auto reg = rl::Reflect<PlaneWrapperScript, rl::Component>("PlaneWrapperScript")
                            .field("isWheel", &PlaneWrapperScript::isWheel)
                            .field("btnLanding", &PlaneWrapperScript::btnLanding)
                            .field("camPos", &PlaneWrapperScript::camPos)
                            .field("cam", &PlaneWrapperScript::cam)
                            .field("camCount", &PlaneWrapperScript::camCount)
                            .field("wheelColider", &PlaneWrapperScript::wheelColider)
                            .field("thunderPanel", &PlaneWrapperScript::thunderPanel)
                            .field("FireParticles", &PlaneWrapperScript::FireParticles)
                            .field("Throttle", &PlaneWrapperScript::Throttle)
                            .field("Anim", &PlaneWrapperScript::Anim)
                            .field("alarm", &PlaneWrapperScript::alarm)
                            .field("GPCanvas", &PlaneWrapperScript::GPCanvas)
                            .op("BtnPlaneWheelController", &PlaneWrapperScript::BtnPlaneWheelController)
                            .op("SetCameraAngle", &PlaneWrapperScript::SetCameraAngle)
                            .op("throttleInput", &PlaneWrapperScript::throttleInput)
                            .op("DummyData", &PlaneWrapperScript::DummyData)
                            .op("LateActive", &PlaneWrapperScript::LateActive)
                            .op("AnimOn", &PlaneWrapperScript::AnimOn)
                            .op("AnimOff", &PlaneWrapperScript::AnimOff)
                            .op("ActiveGPCanvas", &PlaneWrapperScript::ActiveGPCanvas);

}  // namespace game
