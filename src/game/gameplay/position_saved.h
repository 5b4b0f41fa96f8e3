#pragma once
// A saved-position volume: passing it once saves its position and removes the volume.
#include "engine/engine.h"
#include "engine/routine.h"

namespace game {

class PositionSaved : public rl::Component {
 public:
  rl::Ref<rl::GameObject> positionSaved;  // the popup
  rl::Ref<rl::GameObject> lastPosition;

  void onTriggerEnter(rl::Collider* other) override;

 private:
  rl::Routine hideAndRemove();
};

}  // namespace game
