#pragma once
// The player camera: every late step it takes up a chase position behind and above what it follows,
// looks at it, and widens the child camera's view with speed.
#include "engine/object.h"
#include "engine/render.h"

namespace rl::kits {

class VehicleCamera : public rl::Component {
 public:
  rl::Ref<rl::GameObject> target;  // followed; when unset, the active player vehicle
  float minimumFOV = 50, maximumFOV = 70;
  rl::Ref<rl::GameObject> dropTarget;  // looked at instead while the followed object is hidden
  rl::Ref<rl::Camera> childCamera;
  float distance = 6, height = 2.5f;
  bool dropped = false;  // let go of what it followed: stays where it is until given a target

  // Lets go of the followed object; the camera holds its place.
  void RemoveTarget();
  // Follows g from the next step on (none: the active player vehicle again).
  void SetTarget(rl::GameObject* g);

  void lateUpdate() override;

 private:
  rl::GameObject* followed() const;
};

}  // namespace rl::kits
