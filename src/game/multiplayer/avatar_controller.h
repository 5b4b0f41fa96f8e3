#pragma once
// The avatar bar set: a row of bars, each spinning through the avatar pictures, then the names, then
// the flags, and handing over to the next bar; the player's own bar shows the player at once. The
// bar at index "selectedMode" ends the row and brings up the next button.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace rl {
class AudioSource;
class Image;
class Sprite;
class Text;
}  // namespace rl

namespace game {

class avatarControlller : public rl::Component {
 public:
  std::vector<rl::Ref<rl::Sprite>> _avatar;  // the pool the bars spin through; settled pictures leave it
  std::vector<rl::Ref<rl::Sprite>> _flag;
  std::vector<std::string> _name;
  std::vector<rl::Ref<rl::Sprite>> avatar;  // every picture, searched for the player's
  std::vector<rl::Ref<rl::Sprite>> flag;
  std::vector<std::string> name;
  std::vector<rl::Ref<rl::GameObject>> _bars;

  void onEnable() override;
  void onDisable() override;

 private:
  void markLast(bool on);
};

class avatar_barController : public rl::Component {
 public:
  float _time = 0;
  rl::Ref<avatarControlller> _avatar;
  rl::Ref<rl::Image> _avatr, _flag;
  rl::Ref<rl::Text> _name;
  std::vector<std::string> _names;  // the three spins in running order
  int _index = 0;
  rl::Ref<rl::GameObject> _nextObj;
  bool _last = false;
  std::string _dummy;
  bool _player = false;
  rl::Ref<rl::GameObject> _next;
  rl::Ref<rl::GameObject> _nextBtn;
  rl::Ref<rl::GameObject> _exit;
  rl::Ref<rl::GameObject> _profOBj;
  rl::Ref<rl::AudioSource> _audio;
  int spriteIndex = 0;

  void onEnable() override;
  void onDisable() override;
  void startWorkin(std::string _funName);
  rl::Routine _changeSprite();
  rl::Routine _changeName();
  rl::Routine _changeFlag();
  void stopme();
  void _activeNext();

 private:
  enum class Pool { Avatar, Name, Flag };
  rl::Routine spin(Pool pool, const char* routineName);
};

}  // namespace game
