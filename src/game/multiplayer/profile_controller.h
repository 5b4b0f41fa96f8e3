#pragma once
// The player's two identities: the racer profile (racer name, statistics card, play-time counter and
// the profile-picture stepper) and the user card (user name and avatar shown on every card widget).
#include <string>
#include <vector>

#include "engine/object.h"

namespace rl {
class Button;
class Image;
class InputField;
class Sprite;
class Text;
}  // namespace rl

namespace game {

class ProfileController : public rl::Component {
 public:
  rl::Ref<rl::InputField> playerName;
  rl::Ref<rl::GameObject> _container;
  std::vector<float> x;
  rl::Ref<rl::Text> _win, _lose, _total;
  rl::Ref<rl::GameObject> _next;
  std::string _timeTxt;
  rl::Ref<rl::Text> _TimerText;
  float time = 0;
  rl::Ref<rl::Button> _right, _left;  // the stepper's back and forward buttons

  void awake() override;
  void start() override;
  void onEnable() override;
  void update() override;
  void LoadValues();
  void SetPlayerNameFromInputField();
  void updateTime(float tim);
  // The longest play time the counter shows (9999 days); a stored time beyond it, below 0 or not a
  // number is brought within [0, kMaxPlayTime] with a log line.
  static constexpr float kMaxPlayTime = 9999.f * 86400.f;
  static float playTimeInRange(float seconds);
  void _moveNext();
  void _moveBack();
};

class UserProfileController : public rl::Component {
 public:
  std::vector<rl::Ref<rl::Sprite>> avatar;
  int SelectedAvatar = 0;  // the edit panel's pick; stored only by the save button
  rl::Ref<rl::Image> EditAvatar;
  std::vector<rl::Ref<rl::Image>> userAvatar;
  rl::Ref<rl::InputField> EditUserName;
  std::vector<rl::Ref<rl::Text>> UserName;

  void start() override;
  void UpdateUserInfo();
  void AvatarSelection(int i);
  void SaveButtonPressed();
  void OnEndEditString();

 private:
  rl::Sprite* picture(int i, const char* what) const;
};

// A racer name kept on an object; nothing reads it.
class playername : public rl::Component {
 public:
  std::string _name;
};

}  // namespace game
