#pragma once
// The plane's contacts: explosions on collisions (a splash over water), the turn back toward the
// middle of the map inside an "Ignore" volume, parking (content sets stillAtSpot) and the blast
// that wrecks the plane (content sets dead and calls Blast).
#include "engine/engine.h"

namespace rl {
class Rigidbody;
}

namespace game {

class PlayerTagDetector : public rl::Component {
 public:
  rl::Ref<rl::Rigidbody> Rb;                                          // taken when the plane starts
  rl::Ref<rl::GameObject> explosion, waterExplosion, destroyedPlane;  // templates
  bool stillAtSpot = false;
  bool dead = false;

  static constexpr float kParkingSeconds = 2;
  static constexpr float kParkingDragPerFrame = 0.0001f;
  static constexpr float kExplosionSeconds = 1;

  void start() override;
  void update() override;
  void onCollisionEnter(const rl::Collision& c) override;
  void onTriggerStay(rl::Collider* other) override;

  void FillImage();
  void Blast();
  void ShowMissionFailedScreen();

 private:
  bool raiseDrag_ = false;  // the parked plane's drag grows until dragUntil_
  double dragUntil_ = 0;
};

}  // namespace game
