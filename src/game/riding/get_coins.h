#pragma once
// Shows the stored coin total on a label once, when its object starts.
#include "engine/engine.h"

namespace rl {
class Text;
}

namespace game {

class GetCoins : public rl::Component {
 public:
  rl::Ref<rl::Text> coinsText;

  void start() override;
};

}  // namespace game
