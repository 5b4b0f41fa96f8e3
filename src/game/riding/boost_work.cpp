/*
 * Runs timed spin boosts as routines: each changes the vehicle, the camera look and an animator
 * trigger, waits, then puts them back. The ground spin switches the car controller off and on,
 * while the plane spin raises engine power from the normal value saved at start. That value is
 * read only in the flying mode and only from a plane controller on this same object, so start must
 * run before a plane boost.
 */
#include "game/riding/boost_work.h"

#include "engine/animator.h"
#include "engine/reflect.h"
#include "game/progress/keys.h"
#include "game/riding/camera_look.h"
#include "kits/flight/aeroplane_controller.h"
#include "kits/flight/follow_camera.h"
#include "kits/vehicle/vehicle_controller.h"

namespace game {

rl::Ref<BoostWork> BoostWork::instance;

namespace {
// Indexed by spin type, so the order matters: ground spins use all three entries, plane spins only
// the first two.
constexpr const char* kSpinTriggers[] = {"360Z", "360X", "Jerk"};

// The animator on the flying mode's follow camera: its "On" bool plays the roll look.
rl::Animator* flyingCameraAnimator() {
  auto* rig = rl::engine().findObjectOfType<rl::kits::FollowCamera>();
  return rig ? rig->gameObject()->get<rl::Animator>() : nullptr;
}

void resetSpinTriggers(rl::Animator* a, int count) {
  if (!a) return;
  for (int i = 0; i < count; ++i) a->resetTrigger(kSpinTriggers[i]);
}
}  // namespace

const char* BoostWork::GroundSpinTrigger(int type) {
  return type >= 0 && type <= 2 ? kSpinTriggers[type] : nullptr;
}

const char* BoostWork::PlaneSpinTrigger(int type) {
  return type >= 0 && type <= 1 ? kSpinTriggers[type] : nullptr;
}

void BoostWork::start() {
  if (engine().store().getInt(keys::FlyingMode) == 1) {
    auto* own = gameObject()->get<rl::kits::AeroplaneController>();
    // A controller already assigned is kept; this object's own one only fills an empty field.
    if (!planeController) planeController = own;
    if (own) TempSpeed = own->maxEnginePower();
  }
  instance = this;
}

// A type outside 0 to 2 sets no trigger, but the rider still loses control for the full wait.
rl::Routine BoostWork::ApplyBoostBike(int type) {
  if (auto* car = carController.get()) car->setEnabled(false);
  SetCameraEffects(true);
  if (const char* t = GroundSpinTrigger(type); t && anim) anim->setTrigger(t);
  co_await rl::seconds(kSpinSeconds);
  // The controller is fetched and checked again after the wait instead of keeping the earlier
  // pointer across it.
  if (auto* car = carController.get()) car->setEnabled(true);
  SetStuntLook(false);
  resetSpinTriggers(anim.get(), 3);
}

// Power is set from the saved value, not the current one, so overlapping boosts do not add up:
// with TempSpeed 500 both set 1500, and each ends by setting 500.
rl::Routine BoostWork::ApplyBoost(int type) {
  if (rl::Animator* cam = flyingCameraAnimator()) cam->setBool("On", true);
  if (auto* p = planeController.get()) p->setMaxEnginePower(TempSpeed + kPlanePowerBonus);
  if (const char* t = PlaneSpinTrigger(type); t && anim) anim->setTrigger(t);
  co_await rl::seconds(kSpinSeconds);
  if (rl::Animator* cam = flyingCameraAnimator()) cam->setBool("On", false);
  // Clears just the two triggers a plane spin can set, leaving "Jerk" alone.
  resetSpinTriggers(anim.get(), 2);
  if (auto* p = planeController.get()) p->setMaxEnginePower(TempSpeed);
}

void BoostWork::StartBoost(int type) {
  startRoutine("ApplyBoost", ApplyBoost(type));
}
void BoostWork::StartBoostBike(int type) {
  startRoutine("ApplyBoostBike", ApplyBoostBike(type));
}

static const auto reg = rl::Reflect<BoostWork, rl::Component>("BoostWork")
                            .staticField("instance", &BoostWork::instance)
                            .field("anim", &BoostWork::anim)
                            .field("TempSpeed", &BoostWork::TempSpeed)
                            .field("planeController", &BoostWork::planeController)
                            .field("carController", &BoostWork::carController)
                            .op("ApplyBoost", &BoostWork::ApplyBoost)
                            .op("ApplyBoostBike", &BoostWork::ApplyBoostBike);

}  // namespace game
