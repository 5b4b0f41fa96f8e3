#pragma once
// A next button that reports the time-trial win.
#include "engine/engine.h"

namespace game {

class LevelCompletedTimeTrial : public rl::Component {
 public:
  void OnClickNexttt();
};

}  // namespace game
