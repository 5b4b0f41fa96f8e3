#pragma once
// The game's side of the circuit kit's race events (connected by game::install()): the field and its
// laps, the analytics of each finish, the player's finishing rank and the reward paid when the
// results are shown.
namespace rl::kits {
class RaceController;
struct Racer;
}  // namespace rl::kits

namespace game {

class RaceRewards {
 public:
  // Paid for any place but first, and shown as the reward figure.
  static constexpr int kConsolationReward = 500;

  void raceCreated(rl::kits::RaceController& race);
  void lastLapCompleted(rl::kits::RaceController& race, const rl::kits::Racer& racer);
  void playerFinished(rl::kits::RaceController& race, int rank);
  void resultsShown(rl::kits::RaceController& race);
};

}  // namespace game
