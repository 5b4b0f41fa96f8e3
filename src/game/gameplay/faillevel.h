#pragma once
// The fall counter: one life icon goes per fall; the fourth fall loses the level.
#include "engine/engine.h"

namespace game {

class Faillevel : public rl::Component {
 public:
  rl::Ref<rl::GameObject> HI1, HI2, HI3;

  void FailLevel();
};

}  // namespace game
