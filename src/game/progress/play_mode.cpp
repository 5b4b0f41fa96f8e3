/*
 * Turns the mode flags in the progress store into a single play mode, reading them afresh on each
 * call.
 */
#include "game/progress/play_mode.h"

#include "game/progress/keys.h"
#include "game/support.h"

namespace game {

PlayMode currentPlayMode() {
  const rl::ProgressStore& s = store();
  auto flag = [&s](const char* key) { return s.getInt(key); };
  // Race, hurdle and ramp flags count here at any non-zero value, the other two only at 1. So
  // LevelMode 2 alone ends as None, while FreeMode 2 alone is still Career.
  if (!(flag(keys::LevelMode) != 0 || flag(keys::HurdleMode) != 0 || flag(keys::RampMode) != 0 ||
        flag(keys::TimeTrialMode) == 1 || flag(keys::FreeMode) == 1))
    return PlayMode::Career;
  if (flag(keys::LevelMode) == 1) return PlayMode::Race;
  if (flag(keys::TimeTrialMode) == 1) return PlayMode::TimeTrial;
  if (flag(keys::RampMode) == 1) return PlayMode::Ramp;
  if (flag(keys::HurdleMode) == 1) return PlayMode::Hurdle;
  if (flag(keys::FreeMode) == 1) return PlayMode::FreeRide;
  return PlayMode::None;
}

int storedFreeRideLevel() {
  return store().getInt(keys::LevelsNewFreeMode);
}

}  // namespace game
