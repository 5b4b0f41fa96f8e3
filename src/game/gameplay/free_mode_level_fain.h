#pragma once
// The free-ride fail volume: shows the fail window and freezes the game; no result screen follows.
#include "engine/engine.h"

namespace game {

class FreeModeLevelFain : public rl::Component {
 public:
  rl::Ref<rl::GameObject> LevelFailWindow;

  void onTriggerEnter(rl::Collider* other) override;
};

}  // namespace game
