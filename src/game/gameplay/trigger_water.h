#pragma once
// The vehicle's water splash: shown while the vehicle is in a water volume.
#include "engine/engine.h"

namespace rl {
class AudioSource;
}

namespace game {

class TriggerWater : public rl::Component {
 public:
  rl::Ref<rl::GameObject> Obj;  // the splash
  rl::Ref<rl::AudioSource> audio;

  void awake() override;
  void onTriggerEnter(rl::Collider* other) override;
  void onTriggerExit(rl::Collider* other) override;
};

}  // namespace game
