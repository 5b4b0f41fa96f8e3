#pragma once
// What the prompt tells a player about the game beyond the widgets on screen: a status line for the
// gameplay scenes and the garages, and why a control cannot be used yet when the game knows.
#include <iosfwd>
#include <string>

#include "engine/engine.h"

namespace rl::app {

// The status line, with the coin and gem changes since the last line it made:
//   Career level 1 | 1:58 left | 60 km/h | coins 520 (+20) | gems 0 | lives 3
//   Garage: Ranger (1 of 6) | coins 500 | gems 0
// Empty where there is nothing to tell (the menu's other panels, a scene with no game).
class StatusBoard {
 public:
  std::string line(Engine& e);
  void forget() { coins_ = gems_ = -1; }

 private:
  int coins_ = -1, gems_ = -1;
};

// Why the game does not take input on the object yet, in plain words ("the mission text is still
// typing"), or "" when the game gives no reason.
std::string whyNotYet(Engine& e, const GameObject& g);

// The gameplay intro's phase: the mission box open, the countdown running, or neither.
enum class IntroPhase { None, Mission, Countdown };
IntroPhase introPhase(Engine& e);

// A trace the game writes to the error log though nothing is wrong (the mode flags at a menu refresh):
// it stays in the log, and the prompt shows it only with --verbose.
bool isDebugLine(const std::string& text);

class Session;
// The status line (when there is one) above the screen, as `show` and the prompt print them.
void printView(Session& s, std::ostream& out);

}  // namespace rl::app
