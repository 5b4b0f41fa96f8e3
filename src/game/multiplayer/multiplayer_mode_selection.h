#pragma once
// The matchmaking screen: the player picks one of three tiers and pays its fee, and that tier's screen
// draws the opponents' names and fills their profile gauges. It owns the racer-name list the tier
// screens draw from.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace rl {
class Scrollbar;
class Text;
}  // namespace rl

namespace game {

class MultiplayerModeSelection : public rl::Component {
 public:
  int easyModePrice = 0, MediumModePrice = 0, ExpertModePrice = 0;
  rl::Ref<rl::GameObject> MultiplayerModeScreen;
  std::vector<rl::Ref<rl::GameObject>> ModesScreen;  // entry i: the screen of tier i, with its EasyMode
  rl::Ref<rl::Scrollbar> OpponentProfile;
  float value = 0;  // nothing sets it: the single gauge settles on 0
  float v = 0;
  bool flag = true;
  rl::Ref<rl::Text> PlayerName;
  std::string opponentNames;  // the resource text as last loaded
  int nameReader = 0;         // the line reader's place: lines read by the last load
  std::vector<std::string> opponentNamesList;
  rl::Ref<rl::GameObject> NoCoinsDialog;

  void start() override;
  void LoadRacerNames();
  void ModesSelection(int i);
  void EasyMode();
  void MediumMode();
  void ExpertMode();
  void UserName();
  rl::Routine OpponentPlayerProfile();
  void StartGamePlay();
  void Close_NoCoins();
  void BackToModeSelection();
  void NextButtonPressed();

 private:
  void chooseTier(int tier, int fee);
  rl::Routine closeNoCoins();
};

}  // namespace game
