#pragma once
// The highway run's power-up rotation: the scene's nitro and clock pickups are offered one at a time
// at random places for a limited time, in an endless cycle. Also holds the fire and nitro buttons and
// the count of traffic cars the guns destroyed.
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/signal.h"

namespace rl {
class AudioSource;
class ParticleSystem;
}  // namespace rl

namespace game {

class mycontroller : public rl::Component {
 public:
  static rl::Ref<mycontroller> instance;

  std::vector<rl::Ref<rl::GameObject>> _mynos;    // every object tagged "nos", gathered 2 s after start
  std::vector<rl::Ref<rl::GameObject>> _myClock;  // every object tagged "clock", gathered then too
  int _countCars = 0;
  rl::Ref<rl::GameObject> _fire, _nos;  // the fire and nitro buttons

  // Held for the scene's content; nothing here uses them.
  std::vector<rl::Ref<rl::GameObject>> _weapons;
  int _bullets = 0;
  float _curver = 0;
  rl::Ref<rl::GameObject> _playerCam;
  rl::Ref<rl::AudioSource> _blastTickTick, _coinPick, _Booster, _achivementUnlocked;
  rl::Ref<rl::ParticleSystem> _effect;
  rl::Ref<rl::GameObject> _achiver;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void start() override;

  void _addNos();
  void _activeFireBtn(bool show);
  rl::Routine activeNos(float wait);
  rl::Routine activeClock(float wait);

 private:
  // The endless cycles over one list, the first after `wait` game seconds.
  rl::Routine cycle(std::vector<rl::Ref<rl::GameObject>>* pickups, float wait);
  rl::Connection carsDestroyed_;
};

}  // namespace game
