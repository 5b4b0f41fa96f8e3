/*
 * Sends a button press to the ad controller and turns the reward that comes back into coins and
 * bindings. ShowRewardedVideo hands this component over, and RewardAfterAd is the return path,
 * also open to content as an op.
 */
#include "game/ads/plavo_rewarded_video.h"

#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/progress/keys.h"

namespace game {

void PlavoRewardedVideo::ShowRewardedVideo() {
  if (AdsManager* ads = AdsManager::Instance.get()) {
    ads->ShowRewardedVideo(this);
  } else {
    rl::engine().platform.log.warning("ads: no ad controller is running; no rewarded video for '" +
                                      gameObject()->name() + "'");
  }
}

void PlavoRewardedVideo::RewardAfterAd() {
  if (Index == 0) {
    auto& store = rl::engine().store();
    // The counters show the sum addInt returns, so 500 stored coins become 1500 in the store and
    // on screen. Unset counters are skipped.
    const std::string total = rl::plainInt(store.addInt(keys::TotalCoins, 1000));
    for (const auto* t : {&coinsText, &coinsText1, &coinsText2, &coinsText3})
      if (rl::Text* text = t->get()) text->text = total;
  }
  // Runs last and for every Index, so a binding that reads TotalCoins finds the grant already
  // stored.
  rl::invokeBindings(onRewarded, nullptr);
}

static const auto reg = rl::Reflect<PlavoRewardedVideo, rl::Component>("PlavoRewardedVideo")
                            .field("Index", &PlavoRewardedVideo::Index)
                            .field("coinsText", &PlavoRewardedVideo::coinsText)
                            .field("coinsText1", &PlavoRewardedVideo::coinsText1)
                            .field("coinsText2", &PlavoRewardedVideo::coinsText2)
                            .field("coinsText3", &PlavoRewardedVideo::coinsText3)
                            .field("onRewarded", &PlavoRewardedVideo::onRewarded)
                            .op("ShowRewardedVideo", &PlavoRewardedVideo::ShowRewardedVideo)
                            .op("RewardAfterAd", &PlavoRewardedVideo::RewardAfterAd);

}  // namespace game
