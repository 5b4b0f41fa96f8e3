#pragma once
// One tier screen of the matchmaking (one per tier, whatever the class name says): draws the
// opponents' names and fills one profile gauge per opponent until each settles on a random level.
// The gauges share one fill that is never reset while the screen lives.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace rl {
class AudioSource;
class Scrollbar;
class Text;
}  // namespace rl

namespace game {

class MultiplayerModeSelection;

class EasyMode : public rl::Component {
 public:
  rl::Ref<MultiplayerModeSelection> mm;
  std::vector<rl::Ref<rl::Scrollbar>> OpponentProfile;
  float value = 0;
  float v = 0;
  bool flag = true;
  std::vector<rl::Ref<rl::Text>> PlayerName;
  std::string opponentNames;
  int nameReader = 0;  // the line reader's place: lines read by this screen's own load
  rl::Ref<rl::AudioSource> audio;

  void _EasyMode();
  void _MediumMode();
  void _ExpertMode();
  void UserName(int pName, int randValue);
  float RandomValue();
  rl::Routine OpponentPlayerProfile(int index, float value);
  void LoadRacerNames();
  void StartGamePlay();

 private:
  // A name index drawn from [lo, hi) of the list; a band the list is too short for draws from all of it.
  int drawName(int lo, int hi);
  void startGauge(int slot);
  // The tier's slots are the race's rivals: their names, as the screen shows them, go to the race.
  void handSlotsToRace(int rivals);
};

}  // namespace game
