#pragma once
// The game's hooks into the circuit kit's race: the field and its laps, the analytics of each finish,
// the player's finishing rank and the reward paid when the results are shown.
#include "kits/racing/race_hooks.h"

namespace game {

class RaceRewards : public rl::kits::RaceHooks {
 public:
  // Paid for any place but first, and shown as the reward figure.
  static constexpr int kConsolationReward = 500;

  void raceCreated(rl::kits::RaceController& race) override;
  void lastLapCompleted(rl::kits::RaceController& race, const rl::kits::Racer& racer) override;
  void playerFinished(rl::kits::RaceController& race, int rank) override;
  void resultsShown(rl::kits::RaceController& race) override;
};

}  // namespace game
