#pragma once
// The highway mission browser, a panel of the menu: one mission at a time with its texts and
// picture, browse buttons, a lock overlay for missions not yet won, and the button that starts it.
#include <string>
#include <vector>

#include "engine/object.h"

namespace rl {
class Text;
class Image;
class Button;
class Sprite;
}  // namespace rl

namespace game {

class UI_Handling : public rl::Component {
 public:
  static rl::Ref<UI_Handling> instance;

  std::vector<std::string> Mission, Type, Target, Reward, TrackNum;
  std::vector<rl::Ref<rl::Sprite>> Images;
  rl::Ref<rl::Text> missionText, TypeText, targetText, RewardText, TrackNumText;
  rl::Ref<rl::Image> img;
  rl::Ref<rl::Button> CheckLevel;  // starts the mission; shown for unlocked missions only
  rl::Ref<rl::Image> Tranparency;  // the lock overlay; shown for locked missions only
  int Index = 0;
  int CurrentIndex = 0;
  rl::Ref<rl::GameObject> LeftButton, RightButton;

  void awake() override;
  void onEnable() override;

  void Left();
  void Right();
  void Check();
  void CheckNextLevel();
  void MissionBasedLevels();

 private:
  void showMission();
};

}  // namespace game
