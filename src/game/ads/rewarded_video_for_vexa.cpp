/*
 * Keeps what was last asked of the placement and unlocks a button when the matching placement
 * reports ready. The button is found in start(), so a ready report that comes earlier can only
 * reach one set from content. The two request methods just write fields, which nothing in this
 * code reads back.
 */
#include "game/ads/rewarded_video_for_vexa.h"

#include "engine/reflect.h"
#include "engine/ui.h"

namespace game {

void RewardedVideoForVexa::start() {
  // This replaces a button set from content with the one on this object.
  myButton = gameObject()->get<rl::Button>();
}

void RewardedVideoForVexa::ShowRewardedVideo(int coins) {
  // The amount is overwritten, not added up: asking for 50 and then 100 leaves 100.
  totalreward = coins;
}

void RewardedVideoForVexa::ShowRewardedVideoandReview() {
  forreview = true;
}

void RewardedVideoForVexa::OnVexaAdsReady(std::string surfacingId) {
  // A report for another placement must not unlock this button. The match is exact, including
  // case.
  if (surfacingId != mySurfacingId) return;
  if (rl::Button* b = myButton.get()) b->interactable = true;
}

// The network's error and start reports need nothing from this placement.
void RewardedVideoForVexa::OnVexaAdsDidError(std::string) {}
void RewardedVideoForVexa::OnVexaAdsDidStart(std::string) {}

static const auto reg =
    rl::Reflect<RewardedVideoForVexa, rl::Component>("RewardedVideoForVexa")
        .field("topbarcoins", &RewardedVideoForVexa::topbarcoins)
        .field("gameId", &RewardedVideoForVexa::gameId)
        .field("myButton", &RewardedVideoForVexa::myButton)
        .field("mySurfacingId", &RewardedVideoForVexa::mySurfacingId)
        .field("isCoinReward", &RewardedVideoForVexa::isCoinReward)
        .field("forreview", &RewardedVideoForVexa::forreview)
        .field("totalreward", &RewardedVideoForVexa::totalreward)
        .op("ShowRewardedVideo", &RewardedVideoForVexa::ShowRewardedVideo)
        .op("ShowRewardedVideoandReview", &RewardedVideoForVexa::ShowRewardedVideoandReview)
        .op("OnVexaAdsReady", &RewardedVideoForVexa::OnVexaAdsReady)
        .op("OnVexaAdsDidError", &RewardedVideoForVexa::OnVexaAdsDidError)
        .op("OnVexaAdsDidStart", &RewardedVideoForVexa::OnVexaAdsDidStart);

}  // namespace game
