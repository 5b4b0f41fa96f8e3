#pragma once
// `ridgeline balance`: bots play the game's levels through a player's controls, each level on a fresh
// game, and the tool tells how each went: won or lost, the time it took, the clock left, falls,
// stars, coins and gems picked up. The careful bot is the proof that a level can be won; the idle
// and gas-only bots show what a level asks beyond that.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace rl::content {
class ContentLibrary;
}

namespace rl::app {

// The modes, in the order the tool plays them.
const std::vector<std::string>& balanceModes();
// How many levels a mode has (the race: its three difficulties; the highway: its missions).
int balanceLevelCount(const std::string& mode);
// "1".."20", or the race's "easy", "medium", "hard".
std::string balanceLevelName(const std::string& mode, int level);

struct LevelResult {
  std::string mode, bot;
  int level = 0;  // from 1
  bool won = false;
  std::string how;                  // why it ended: "finished", "4 falls", "out of time", "crashed", ...
  double time = 0;                  // seconds from GO to the finish (or to the end of the run)
  std::optional<double> clockLeft;  // the level's clock at the finish, where it has one
  int falls = 0;
  int stars = 0;
  int coins = 0, gems = 0;        // picked up on the way (the highway: its coins)
  int rank = 0;                   // the race: the player's place
  int rings = 0, ringsTotal = 0;  // flying: rings passed of the course's
};

struct BalanceRun {
  int vehicle = 0;                // the ground vehicle (0 to 5) or the plane (0 to 2)
  double maxSeconds = 0;          // give up after this much riding; 0: the mode's own limit
  std::ostream* trace = nullptr;  // a line every half second of what the bot saw and did (ground modes)
};

// Plays one level with one bot on a fresh game. Throws std::invalid_argument for an unknown mode,
// level or bot, and std::runtime_error when the content does not hold what the mode needs.
LevelResult playLevel(const content::ContentLibrary& lib, const std::string& mode, int level,
                      const std::string& bot, const BalanceRun& run = {});

struct BalanceOptions {
  std::string mode;               // empty: every mode
  int from = 0, to = 0;           // levels, from 1; 0: all
  std::vector<std::string> bots;  // empty: idle, gas and careful
  int vehicle = 0;
  bool json = false;
  bool progress = false;  // a progress line on stderr while it plays
  bool trace = false;     // the ride, twice a second, on stderr
};

// Prints one table per mode (or the JSON array of results). Returns 0, or 2 for a bad argument.
int runBalance(const content::ContentLibrary& lib, const BalanceOptions& opt, std::ostream& out,
               std::ostream& progress);

}  // namespace rl::app
