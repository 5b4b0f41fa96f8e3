#pragma once
// A boost gate of the flying courses: the plane flying into it gets the scene's plane boost of the
// gate's type (a roll with 1000 more engine power for 2 s).
#include "engine/engine.h"

namespace game {

class StuntsHandler : public rl::Component {
 public:
  static rl::Ref<StuntsHandler> instance;  // the last one created
  int BoostType = 0;                       // 0 rolls "360Z", 1 "360X", 2 power only

  void awake() override;
  void onTriggerEnter(rl::Collider* other) override;
};

}  // namespace game
