#pragma once
// What a game built on the circuit kit hears from a race. The kit calls these at fixed moments and
// knows nothing else of the game; the game registers one set of hooks for every race.
namespace rl::kits {

class RaceController;
struct Racer;

class RaceHooks {
 public:
  virtual ~RaceHooks() = default;
  // The controller has just read the race settings; the hook may change `laps` and `racers` before
  // the kit spawns the field.
  virtual void raceCreated(RaceController& race) {}
  // A racer (the player's or a computer's) has completed the race's last lap.
  virtual void lastLapCompleted(RaceController& race, const Racer& racer) {}
  // The player's racer has finished at `rank` (1 = first); the end-of-race sequence has begun.
  virtual void playerFinished(RaceController& race, int rank) {}
  // The results are on screen.
  virtual void resultsShown(RaceController& race) {}
};

// The hooks every race calls from now on (nullptr: none). The game registers them once, at start-up.
void setRaceHooks(RaceHooks* hooks);
RaceHooks* raceHooks();

}  // namespace rl::kits
