#pragma once
// The level timer on the GameManager object. When it runs out the level simply goes on untimed.
#include "engine/object.h"

namespace rl {
class Slider;
}

namespace game {

class Timer : public rl::Component {
 public:
  float timeLeft = 300;
  bool stop = true;
  rl::Ref<rl::Slider> timeSlider;
  float minutes = 0;
  float seconds = 0;
  float totalTime = 0;

  void StartTimer(float s);
  void update() override;
};

}  // namespace game
