#pragma once
// The game's side of the circuit kit's race events (connected by game::install()): the field and its
// laps, the analytics of each finish, the player's finishing rank and the reward paid when the
// results are shown.
#include <string>
#include <vector>

namespace rl::kits {
class RaceController;
struct Racer;
}  // namespace rl::kits

namespace game {

// The rivals a screen shows are the rivals raced: the versus and tier screens hand their names to
// the next race (stored under "RaceRivals", one per line), and the race's creation hook gives them
// to its computer racers, front of the grid first.
void HandRivalsToRace(const std::vector<std::string>& names);
std::string JoinRivals(const std::vector<std::string>& names);
std::vector<std::string> SplitRivals(const std::string& text);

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
