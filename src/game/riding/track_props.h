#pragma once
// Props scattered along the tracks: a sign with a sound, gates, a ramp that appears for the player,
// a chicken that runs across the road. None of them touches score, health or progress.
#include "engine/engine.h"
#include "engine/routine.h"

namespace rl {
class Animator;
class Rigidbody;
class AudioSource;
}  // namespace rl

namespace game {

class SignBoardScript : public rl::Component {
 public:
  rl::Ref<rl::GameObject> signSound;
  static constexpr float kSoundSeconds = 2;

  void onTriggerEnter(rl::Collider* other) override;
  rl::Routine HideSound();
};

class DoorAnimationTrigger : public rl::Component {
 public:
  rl::Ref<rl::Animator> anim;  // the gate's animator, taken from this object at start

  void start() override;
  void onTriggerEnter(rl::Collider* other) override;
};

class DestroyDoors : public rl::Component {
 public:
  rl::Ref<rl::GameObject> rightDoor, leftDoor;

  void onTriggerEnter(rl::Collider* other) override;
};

class animatedramps : public rl::Component {
 public:
  rl::Ref<rl::GameObject> Obj;  // hidden at start, shown for the player, never hidden again

  void start() override;
  void onTriggerEnter(rl::Collider* other) override;
};

// Waits heavy and invisible for 1 s, then runs forward; gone 10 s after it appeared, or 1 s after
// the player hits it, whichever comes first.
class HenRun : public rl::Component {
 public:
  rl::Ref<rl::Rigidbody> rb;
  float speed = 0;  // pushing force per physics step
  rl::Ref<rl::GameObject> gfx;
  rl::Ref<rl::AudioSource> source;
  rl::Ref<rl::GameObject> deathParticle;  // placed by content, not driven here
  bool run = false;

  static constexpr float kWaitMass = 100000, kRunMass = 1, kRunAfter = 1, kLifetime = 10, kAfterHit = 1;

  void onEnable() override;
  void fixedUpdate() override;
  void onCollisionEnter(const rl::Collision& c) override;
  void StartRun();
};

// In the main menu: shows the first flying-mode vehicle of the menu's FlyingCars list when it starts.
class OnCar : public rl::Component {
 public:
  void start() override;
};

}  // namespace game
