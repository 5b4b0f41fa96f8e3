#pragma once
// The destroyer volume, and the enemy counter that sits beside it.
#include "engine/engine.h"

namespace game {

class Respawn : public rl::Component {
 public:
  void onTriggerEnter(rl::Collider* other) override;
};

class EnemyCounter : public rl::Component {
 public:
  void CreateNextEnemy();
  void JetCounter();
};

}  // namespace game
