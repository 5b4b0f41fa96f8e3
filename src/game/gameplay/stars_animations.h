#pragma once
// The star rating of a level-complete panel: faster runs earn more stars, revealed one by one.
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"

namespace game {

class StarsAnimations : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> star;  // the star images, in order
  rl::Ref<rl::GameObject> nextButton, nextButton1, nextButton2, Home, Restart;

  void start() override;
  rl::Routine Star1(int count);

  // 3 below 60 s, 2 strictly between 60 and 120 s, otherwise 1 (exactly 60 is 1).
  static int starsFor(float seconds);
};

}  // namespace game
