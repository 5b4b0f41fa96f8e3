#pragma once
// Per-level data on every ground level object: timer, cut-scenes, mission text, start pose, the
// vehicle's speed value, the coin reward and where the finish marker goes.
#include <string>
#include <vector>

#include "engine/object.h"

namespace game {

class LevelStats : public rl::Component {
 public:
  float time = 0;
  bool unlimttedTime = false;
  std::vector<rl::Ref<rl::GameObject>> animScene;
  std::vector<float> scenesTime;
  std::string missionText;
  rl::Ref<rl::GameObject> PlayerPosition;  // optional start pose
  rl::Ref<rl::GameObject> okbtn;           // carries the mission box's OK button
  float speedVal = 0;
  int levelReward = 0;
  rl::Ref<rl::GameObject> endPos;  // parent of the finish marker
};

}  // namespace game
