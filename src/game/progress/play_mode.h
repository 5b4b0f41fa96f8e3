#pragma once
// Which mode a "GamePlay" load plays. The menu writes one flag per mode to the store; this is the one
// reading of them, used by GameManager to set the level up and by anything that shows the mode.

namespace game {

enum class PlayMode {
  Career,
  Race,  // the multiplayer circuit race
  TimeTrial,
  Ramp,
  Hurdle,
  FreeRide,
  None,  // flags no setup answers to (a stray value other than 0 or 1): nothing is set up
};

// No flag set is the career; otherwise the race, time trial, ramp, hurdle and free ride flags are
// asked in that order and the first at 1 wins.
PlayMode currentPlayMode();

// The free ride's level from 0, as stored: it moves on when a free-ride level is won.
int storedFreeRideLevel();

}  // namespace game
