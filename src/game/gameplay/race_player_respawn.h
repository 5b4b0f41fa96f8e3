#pragma once
// A race fall volume: the player or an opponent that falls in is put back at the last saved position.
#include "engine/engine.h"

namespace game {

class RacePlayerRespawn : public rl::Component {
 public:
  rl::Ref<rl::GameObject> dummy;  // the last respawned player root

  void onTriggerEnter(rl::Collider* other) override;
  void Destroytrigger();

 private:
  bool respawnPoint(glm::vec3& out) const;
};

}  // namespace game
