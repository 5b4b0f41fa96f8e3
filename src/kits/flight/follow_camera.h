#pragma once
// The camera rig that follows a plane: every late step it eases its position toward its target's
// and its rotation toward the target's heading, faster the higher the move and turn speeds. The
// easing runs in game time, so the rig holds still while the game is frozen.
#include "engine/object.h"

namespace rl::kits {

class FollowCamera : public rl::Component {
 public:
  rl::Ref<rl::GameObject> target;  // the point followed (a view point on the plane)
  float moveSpeed = 10;            // share of the way to the target per second (times dt, at most all)
  float turnSpeed = 5;

  void setTarget(rl::GameObject* t) { target = rl::Ref<rl::GameObject>(t); }
  void lateUpdate() override;
};

}  // namespace rl::kits
