#pragma once
// The circuit racing kit's race-settings preset: one easy opponent over one lap.
#include "engine/engine.h"

namespace game {

class MenuManagerRace : public rl::Component {
 public:
  void awake() override;
};

}  // namespace game
