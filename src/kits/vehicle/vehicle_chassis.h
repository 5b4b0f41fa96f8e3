#pragma once
// The visible body of a vehicle, a child of its root; stunts play their states on its animator.
#include "engine/animator.h"
#include "engine/object.h"

namespace rl::kits {

class VehicleChassis : public rl::Component {
 public:
  rl::Ref<rl::Animator> animator;

  // Content may leave the animator unset when it sits on the chassis object itself.
  void awake() override {
    if (!animator) animator = gameObject()->get<rl::Animator>();
  }
};

}  // namespace rl::kits
