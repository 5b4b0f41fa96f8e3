#pragma once
// The highway's car camera: follows the player's car from behind and above, widens its view with the
// speed, and carries the fast motion blur that the game switches on and off.
#include "engine/object.h"
#include "kits/imagefx/imagefx.h"

namespace rl::kits {

class HighwayCarCamera : public rl::Component {
 public:
  rl::Ref<rl::GameObject> target;  // the car; when unset, the gameplay handler's player
  float distance = 7, height = 3;
  float minimumFOV = 55, maximumFOV = 75;
  rl::Ref<FastMotionBlur> fastMotionBlur;  // an effect on this camera

  void lateUpdate() override;
  void setFastMotionBlur(bool on);
};

}  // namespace rl::kits
