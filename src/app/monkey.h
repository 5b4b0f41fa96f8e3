#pragma once
// The monkey: a seeded random player that presses, holds, slides and types on whatever the screen
// offers, drives and waits, and is sent on to each scene of the build in turn, checking after every
// step that the game has not crashed, that no balance has gone negative, and that the player is never
// left with nothing to press and nothing on its way.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace rl::content {
class ContentLibrary;
}

namespace rl::app {

struct MonkeyOptions {
  int steps = 10000;
  std::uint32_t seed = 1;
  // Every this many steps the monkey is sent to the next scene of the build, so that every scene
  // gets its share even when the buttons never lead there.
  int stepsPerScene = 400;
  // How long a screen with no control may stay so before the run counts as stuck.
  double stuckSeconds = 60;
  bool verbose = false;  // print each step
};

struct MonkeyResult {
  bool ok = true;
  int steps = 0;
  std::string fault;  // what went wrong, with the step, the scene and the screen
};

MonkeyResult runMonkey(const content::ContentLibrary& lib, const MonkeyOptions& opt, std::ostream& out);

}  // namespace rl::app
