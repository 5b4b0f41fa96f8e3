#pragma once
// The highway kit's tuning: the four money multipliers the results read, and the rules of scoring.
#include "engine/object.h"

namespace rl::kits {

class HighwayProperties : public rl::Component {
 public:
  // Money per unit of each statistic: per km driven, per near miss, per second above the high
  // speed, per second in the oncoming lanes.
  int mD = 100, mN = 20, mH = 5, mO = 10;

  float nearMissGap = 1.2f;   // m of air between the sides that still counts as a near miss
  float nearMissMinKmh = 60;  // slower passes are not near misses
  float highSpeedKmh = 100;   // the high-speed total counts seconds at or above this
  float oppositeMinKmh = 50;  // the opposite-direction total counts seconds at or above this
  float scorePerMetre = 1;
  float nearMissScore = 250;
  float highSpeedScorePerSecond = 20;
  float oppositeScorePerSecond = 40;
  float destroyScore = 500;
};

}  // namespace rl::kits
