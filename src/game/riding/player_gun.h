#pragma once
// The gun on the player's vehicle in combat levels: a particle emitter whose particles are the
// bullets, turned left and right by the aiming input, firing while the fire button is held; and the
// choice of gun model from the gun shop.
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

namespace rl {
class ParticleSystem;
}
namespace rl::kits {
class VehicleDashboard;
}

namespace game {

// First variant: a hit enemy loses its "Enemy" tag; every hit shows the hit effect.
class BulletScript : public rl::Component {
 public:
  rl::Ref<rl::GameObject> hitEffect;              // carries a particle system; moved to each hit point
  float damage = 0;                               // placed by content, not driven here
  rl::Ref<rl::ParticleSystem> part;               // the emitter, taken at start
  rl::Ref<rl::kits::VehicleDashboard> dashboard;  // found at start, not used further

  void start() override;
  void onParticleCollision(rl::GameObject* other) override;
  void ShootBullets(bool status);

 private:
  std::vector<rl::ParticleCollisionEvent> collisionEvents;  // kept: the gun hits every step
};

// Second variant: the hit effect shows for the emitter's first enemy hit and for every other hit;
// enemies keep their tag.
class BulletScript2 : public rl::Component {
 public:
  rl::Ref<rl::GameObject> hitEffect;
  float damage = 0;
  rl::Ref<rl::ParticleSystem> part;
  bool dead = false;  // this emitter has hit an enemy

  void start() override;
  void onParticleCollision(rl::GameObject* other) override;
  void ShootBullets(bool status);

 private:
  std::vector<rl::ParticleCollisionEvent> collisionEvents;
};

class gunRotation : public rl::Component {
 public:
  float sensitivityX = 15;
  float speed = 1;
  float minimumX = -60, maximumX = 60;  // yaw limits, degrees
  float minX = 0, maxX = 0;             // limits of the fire object's sideways value
  rl::Ref<rl::GameObject> _fire;
  float smooth = 5, tiltAngle = 60;  // placed by content, not driven here
  float rotationX = 0, _moveX = 0;

  void onEnable() override;
  void update() override;
};

class Guns : public rl::Component {
 public:
  static rl::Ref<Guns> instance;
  std::vector<rl::Ref<rl::GameObject>> _guns;  // one shown: the stored "selectedGun"
  std::vector<int> _price;                     // placed by content, not driven here

  void onEnable() override;
};

// A muzzle flash: gone 0.1 s after each time it is shown.
class disableMuzzle : public rl::Component {
 public:
  static constexpr float kSeconds = 0.1f;
  void onEnable() override;
};

}  // namespace game
