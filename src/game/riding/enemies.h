#pragma once
// The enemies of the combat levels: tanks and drones that turn toward the player's vehicle and
// launch rockets while it is in range, the rockets, and saucer targets. They find the player through
// GameManager's activePlayer, so they stop once a swap has hidden that vehicle.
#include <vector>

#include "engine/engine.h"

namespace rl {
class Slider;
}

namespace game {

// What the tank and the drone share: aiming, range, launching and health.
class EnemyLauncher : public rl::Component {
 public:
  rl::Ref<rl::GameObject> rocket;                     // template
  std::vector<rl::Ref<rl::GameObject>> WeaponsPivot;  // launch points; entry 0 is used
  float maxRange = 400;                               // a squared distance: 400 is 20 units
  float fireRate = 2;                                 // seconds between launches
  float tankHealth = 100;
  rl::Ref<rl::Slider> healthSlider;
  rl::Ref<rl::GameObject> target;  // the player, refreshed every frame
  float nextFireTime = 0;          // game time of the next allowed launch
  bool dead = false;
  rl::Ref<rl::GameObject> mainCanvas;  // placed by content, not driven here
  int destroyPoints = 0;               // placed by content, not driven here
  bool isInRange = false;              // written only
  float _curRocketReload = 0;          // placed by content, not driven here

  // Whether a player at offset v from the enemy is in range.
  bool InRange(glm::vec3 v) const { return glm::dot(v, v) < maxRange; }

  void update() override;

 protected:
  virtual rl::GameObject* aimer() { return gameObject(); }
  void takeDamage(float damage);  // health and its bar
};

class EnemyTanFreeMode : public EnemyLauncher {
 public:
  rl::Ref<rl::GameObject> turret;         // the part that turns toward the player
  rl::Ref<rl::GameObject> DestoryObject;  // wreck template, created where the tank dies

  void ReduceEnemyHealthTank(float damage);
  void CarGenerate();

 protected:
  rl::GameObject* aimer() override { return turret ? turret.get() : gameObject(); }
};

class EnemyTankdrone : public EnemyLauncher {
 public:
  void ReduceEnemyHealthTank(float damage);
};

class EnemyMissileMovertank : public rl::Component {
 public:
  int Lifetime = 5;  // seconds
  float Speed = 80;
  float damage = 10;
  rl::Ref<rl::GameObject> collisionEffect;  // template

  void start() override;
  void onCollisionEnter(const rl::Collision& c) override;
};

class DestroyUFO : public rl::Component {
 public:
  rl::Ref<rl::GameObject> explosion;  // template

  void onCollisionEnter(const rl::Collision& c) override;
};

}  // namespace game
