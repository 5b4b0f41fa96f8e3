#pragma once
// The highway car's robot show: the car turns into a robot and back, with its guns and the fire and
// nitro buttons hidden meanwhile. Every step is a delayed call in game time.
#include <vector>

#include "engine/object.h"

namespace rl {
class AudioSource;
class Renderer;
}  // namespace rl

namespace game {

class transformController : public rl::Component {
 public:
  std::vector<rl::Ref<rl::Renderer>> _carMeshes, _carSkinnedMeshes;
  rl::Ref<rl::GameObject> _transFormation;  // the transformation model, with an animator
  rl::Ref<rl::GameObject> _robot;
  rl::Ref<rl::GameObject> guns;
  rl::Ref<rl::AudioSource> _toRobo, _toCar;
  rl::Ref<rl::GameObject> _trail1, _trail2;

  void _startTransformation();
  void OnEndEvenet();
  void roboToCar();
  void activePlayer();

 private:
  void showCar(bool on);
  void trigger(const char* name);
};

}  // namespace game
