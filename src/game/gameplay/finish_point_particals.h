#pragma once
// The finish point's effects, switched on with the level.
#include <vector>

#include "engine/engine.h"

namespace game {

class FinishPointParticals : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> finishParticals;

  void awake() override;
};

}  // namespace game
