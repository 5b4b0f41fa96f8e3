#pragma once
// The lighter stunt volumes: a cheer, a cut to the slow-motion camera, the ground spin boost, and a
// scrolling air texture.
#include "engine/engine.h"

namespace rl {
class AudioSource;
class AudioClip;
class Renderer;
}  // namespace rl

namespace game {

class StuntSoundsScript : public rl::Component {
 public:
  rl::Ref<rl::AudioSource> source1;  // the object's own source, taken at start
  rl::Ref<rl::AudioClip> waooClip;
  rl::Ref<rl::GameObject> particaltext;

  void start() override;
  void onTriggerEnter(rl::Collider* other) override;
};

// Slow motion is the engine's time scale, so it slows every game-time wait in the scene while it lasts.
class SloMoCameraChangeScript : public rl::Component {
 public:
  rl::Ref<rl::GameObject> VhcCam;
  rl::Ref<rl::GameObject> SloMoCam;

  static constexpr float kTimeScale = 0.5f, kGameSeconds = 2;

  void onTriggerEnter(rl::Collider* other) override;
  void SloMoFalse();
};

class AirEffectScript : public rl::Component {
 public:
  float speed = 0;                  // texture scroll per step
  rl::Ref<rl::Renderer> Rmaterial;  // the object's own renderer, taken at start

  void start() override;
  void StartMoving();
};

// The ground boost volume: hands its BoostType to the scene's BoostWork.
class StuntHandler1 : public rl::Component {
 public:
  static rl::Ref<StuntHandler1> instance;  // the last one created
  int BoostType = 0;

  void awake() override;
  void onTriggerEnter(rl::Collider* other) override;
};

}  // namespace game
