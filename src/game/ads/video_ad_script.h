#pragma once
// A rewarded-video placeholder: its coin grant works, its show and availability check do nothing.
// Every enable starts one more availability check repeating every 5 s; disabling stops none of them.
#include "engine/engine.h"

namespace game {

class VideoAd_Script : public rl::Component {
 public:
  void onEnable() override;
  void give_reward();
  void show_reward_video();
  void isavailble();
};

}  // namespace game
