#pragma once
// The course of one flying level, on its level root: the rings in flying order with one active at
// a time, the ring counters and the countdown. Passing the last ring wins the level; the countdown
// reaching 0 loses it.
#include <vector>

#include "engine/engine.h"

namespace rl {
class AudioSource;
}

namespace game {

class LevelsHandling : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> checkpoints;  // the rings, in flying order
  int CountDown = 180;                               // seconds left
  int currentCHK = 0;                                // rings passed
  rl::Ref<rl::AudioSource> chkL;
  rl::Ref<rl::GameObject> Planet;
  int levelReward = 0;  // kept for the content; the course pays nothing itself

  static constexpr int kPlanetLevel = 13;

  void start() override;
  void nextCheckpoint(int index);
  void TimerDown();
  // The ring the plane is to fly through next, or none once the last has been passed.
  rl::GameObject* currentRing() const;
};

}  // namespace game
