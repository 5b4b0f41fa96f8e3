/*
 * Places the camera late in the frame: lateUpdate asks followed() for an object, takes a spot
 * behind its flattened heading, and sets the child camera's view from the vehicle's speed.
 * RemoveTarget sets the dropped flag that suspends all of this, and SetTarget clears it.
 */
#include "kits/vehicle/vehicle_camera.h"

#include <algorithm>

#include "engine/reflect.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace rl::kits {

// An explicit target wins. Otherwise the manager is asked on each call, so a newly registered
// vehicle is picked up without telling the camera; null means there is nothing to follow.
rl::GameObject* VehicleCamera::followed() const {
  if (target) return target.get();
  const VehicleManager* m = VehicleManager::instance.get();
  const VehicleController* v = m ? m->activePlayerVehicle.get() : nullptr;
  return v ? v->gameObject() : nullptr;
}

// Clearing the target alone would make followed() fall back to the player's vehicle, so the flag
// is what holds the camera.
void VehicleCamera::RemoveTarget() {
  target = nullptr;
  dropped = true;
}

void VehicleCamera::SetTarget(rl::GameObject* g) {
  target = g;
  dropped = false;
}

void VehicleCamera::lateUpdate() {
  if (dropped) return;
  rl::GameObject* t = followed();
  if (!t) return;
  rl::GameObject* self = gameObject();
  if (!t->activeInHierarchy()) {
    // Hold the last chase position; turn to the drop point if there is one.
    if (dropTarget) self->lookAt(dropTarget->position());
    return;
  }
  glm::vec3 back = t->forward();
  back.y = 0;
  // A target pointing straight up or down has no horizontal heading to normalize, so world +z
  // stands in.
  back = glm::length(back) > 1e-4f ? glm::normalize(back) : glm::vec3(0, 0, 1);
  self->setPosition(t->position() - back * distance + glm::vec3(0, height, 0));
  self->lookAt(t->position());

  if (rl::Camera* cam = childCamera.get()) {
    const VehicleController* v = t->getInParent<VehicleController>();
    // With a view range of 50 to 70, 60 km/h of a 120 maxspeed gives 0.5 and a view of 60. Speeds
    // above maxspeed stay at the maximum, and a target without a controller gets the minimum.
    const float ratio = v && v->maxspeed > 0 ? std::clamp(v->currentSpeedKmh() / v->maxspeed, 0.f, 1.f) : 0.f;
    cam->fieldOfView = minimumFOV + (maximumFOV - minimumFOV) * ratio;
  }
}

namespace {
const auto reg = rl::Reflect<VehicleCamera, rl::Component>("VehicleCamera")
                     .field("target", &VehicleCamera::target)
                     .field("minimumFOV", &VehicleCamera::minimumFOV)
                     .field("maximumFOV", &VehicleCamera::maximumFOV)
                     .field("dropTarget", &VehicleCamera::dropTarget)
                     .field("childCamera", &VehicleCamera::childCamera)
                     .field("distance", &VehicleCamera::distance)
                     .field("height", &VehicleCamera::height)
                     .field("dropped", &VehicleCamera::dropped)
                     .op("RemoveTarget", &VehicleCamera::RemoveTarget)
                     .op("SetTarget", &VehicleCamera::SetTarget);
}  // namespace

}  // namespace rl::kits
