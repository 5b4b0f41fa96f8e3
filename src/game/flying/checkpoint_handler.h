#pragma once
// A ring of a flying course, or (with isOuterBound) the volume that keeps the plane on the course:
// while the plane stays inside it, the plane and the camera are turned back toward the next ring.
#include "engine/engine.h"

namespace rl {
class AudioSource;
}

namespace game {

class CheckpointHandler : public rl::Component {
 public:
  int num = 0;  // the ring's number counted from 1 in flying order
  bool isOuterBound = false;
  rl::Ref<rl::AudioSource> audio;

  static constexpr float kPlaneTurnPerSecond = 0.1f;  // degrees per step, per second since the game began
  static constexpr float kCameraTurnPerSecond = 0.01f;

  void onTriggerEnter(rl::Collider* other) override;
  void onTriggerStay(rl::Collider* other) override;
};

}  // namespace game
