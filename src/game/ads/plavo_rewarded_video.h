#pragma once
// The rewarded-video button: asks the ad controller for a rewarded ad and gets the reward back from it
// when the user watched to the end. Index 0 pays 1000 coins and refreshes the coin counters; any other
// kind pays nothing itself. Either way the screen's own reward bindings run after, which is how a
// screen with a reward of its own (the menu's video) is told.
#include <vector>

#include "engine/binding.h"
#include "engine/engine.h"

namespace rl {
class Text;
}

namespace game {

class PlavoRewardedVideo : public rl::Component {
 public:
  int Index = 0;
  rl::Ref<rl::Text> coinsText, coinsText1, coinsText2, coinsText3;
  std::vector<rl::Binding> onRewarded;  // run after every reward this button receives

  void ShowRewardedVideo();
  void RewardAfterAd();
};

}  // namespace game
