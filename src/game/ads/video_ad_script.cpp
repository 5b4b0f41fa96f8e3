#include "game/ads/video_ad_script.h"

#include "engine/reflect.h"
#include "game/progress/keys.h"

namespace game {

void VideoAd_Script::onEnable() {
  invokeRepeating("isavailble", 1.f, 5.f);
}

void VideoAd_Script::give_reward() {
  rl::engine().store().addInt(keys::TotalCoins, 1000);
}

// There is no video behind the placeholder: nothing to show, nothing to check.
void VideoAd_Script::show_reward_video() {}
void VideoAd_Script::isavailble() {}

static const auto reg = rl::Reflect<VideoAd_Script, rl::Component>("VideoAd_Script")
                            .op("give_reward", &VideoAd_Script::give_reward)
                            .op("show_reward_video", &VideoAd_Script::show_reward_video)
                            .op("isavailble", &VideoAd_Script::isavailble);

}  // namespace game
