#pragma once
// Adapter for a second ad network's rewarded placement. Nothing registers it with that network, so
// its handlers run only when called; the only one that acts makes the button clickable once the
// placement is ready. Asking it for a video records the request and shows nothing.
#include <string>

#include "engine/engine.h"

namespace rl {
class Text;
class Button;
}  // namespace rl

namespace game {

class RewardedVideoForVexa : public rl::Component {
 public:
  rl::Ref<rl::Text> topbarcoins;  // written by nothing
  std::string gameId;             // the second network's game id: the maker's account setting
  rl::Ref<rl::Button> myButton;
  std::string mySurfacingId = "rewardedVideo";
  bool isCoinReward = false;  // read by nothing
  bool forreview = false;
  int totalreward = 0;

  void start() override;
  void ShowRewardedVideo(int coins);
  void ShowRewardedVideoandReview();
  void OnVexaAdsReady(std::string surfacingId);
  void OnVexaAdsDidError(std::string message);
  void OnVexaAdsDidStart(std::string surfacingId);
};

}  // namespace game
