#pragma once
// A one-line scene switcher.
#include "engine/engine.h"

namespace game {

class Exit : public rl::Component {
 public:
  void Career_mode();
};

}  // namespace game
