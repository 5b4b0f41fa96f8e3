#pragma once
// What a game built on the circuit kit hears from a race. The kit emits these at fixed moments and
// knows nothing else of the game; the game connects to them once, for every race.
#include "engine/signal.h"

namespace rl::kits {

class RaceController;
struct Racer;

struct RaceEvents {
  // The controller has just read the race settings; a handler may change `laps` and `racers` before
  // the kit spawns the field.
  static Signal<RaceController&>& created();
  // A racer (the player's or a computer's) has completed the race's last lap.
  static Signal<RaceController&, const Racer&>& lastLapCompleted();
  // The player's racer has finished at `rank` (1 = first); the end-of-race sequence has begun.
  static Signal<RaceController&, int>& playerFinished();
  // The results are on screen.
  static Signal<RaceController&>& resultsShown();
};

}  // namespace rl::kits
