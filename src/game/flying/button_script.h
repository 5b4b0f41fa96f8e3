#pragma once
// On the flying win dialog: after the last flying level there is no next level, so the dialog
// offers the way home instead.
#include "engine/engine.h"

namespace game {

class ButtonScript : public rl::Component {
 public:
  rl::Ref<rl::GameObject> Next, Home;

  static constexpr int kLastFlyingLevel = 14;

  void start() override;
};

}  // namespace game
