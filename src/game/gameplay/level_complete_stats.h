#pragma once
// The level-complete coin bonus, paid on top of the level reward when its panel first shows.
#include <vector>

#include "engine/engine.h"

namespace rl {
class Text;
}

namespace game {

class LevelCompleteStats : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> Stars;
  rl::Ref<rl::Text> levelCOin_text;
  rl::Ref<rl::GameObject> CareerReward;  // optional
  int a = 100;                           // shown for the flying bonus
  int b = 1000;                          // shown for the ground bonus

  void start() override;
};

}  // namespace game
