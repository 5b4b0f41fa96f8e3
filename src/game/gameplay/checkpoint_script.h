#pragma once
// A checkpoint: passing it makes it the respawn point and the last saved position.
#include "engine/engine.h"

namespace game {

class CheckPoint_Script : public rl::Component {
 public:
  void onTriggerEnter(rl::Collider* other) override;
  void TurnOFF();  // hides the position-saved popup
};

}  // namespace game
