#pragma once
// A fall volume: counts the fall and puts the vehicle back at the last checkpoint.
#include "engine/engine.h"

namespace game {

class LevelFailure_Script : public rl::Component {
 public:
  bool Respawm = false;  // a respawn is under way; falls meanwhile are ignored
  rl::Ref<rl::GameObject> Car;

  void onTriggerEnter(rl::Collider* other) override;
  void Resapwn();
  void Reset_();
};

}  // namespace game
