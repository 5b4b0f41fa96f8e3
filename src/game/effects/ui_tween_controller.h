#pragma once
// Animates the object it sits on each time that object is enabled: panels slide in, buttons pop,
// icons spin. Its authored settings become one call of the tweening library; a move that plays once
// also plays the object's sound shortly before it ends.
#include <glm/glm.hpp>
#include <string>

#include "engine/engine.h"

namespace game {

class _mivrenControllerForUi : public rl::Component {
 public:
  enum class type { RotateTo = 0, RotateBy = 1, MoveTo = 2, ScaleTo = 3 };
  enum class looptype { none = 0, loop = 1, pingpong = 2 };
  enum class Easetype { linear = 0, easeinoutback = 1 };
  enum class transformType { val = 0, vector3 = 1, obj = 2 };

  std::string _xyz;
  type _type = type::RotateTo;
  looptype _looptype = looptype::none;
  Easetype _easetype = Easetype::linear;
  transformType _transformType = transformType::val;
  rl::Ref<rl::GameObject> _pos;
  float speed_time = 0;
  float delay = 0;
  float _val = 0;
  bool ignoretimescale = false;
  glm::vec3 _vec3{0};
  bool islocal = false;

  void onEnable() override;
  void moveMethods();
  void rotateToMethods();
  void rotateByMethods();
  void scaleMethods();
  void playSound();

 private:
  // Builds the argument table and starts the tween; false when the settings name no tween.
  bool startTween(int kind, const char* targetName, bool pingPongLoops);
};

}  // namespace game
