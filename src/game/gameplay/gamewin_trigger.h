#pragma once
// The finish volume of a ground level: picks the mode's end operation when the player arrives and
// calls it a moment later, so the clapping and the victory effect play before the result.
#include "engine/engine.h"

namespace game {

class GamewinTrigger : public rl::Component {
 public:
  rl::Ref<rl::GameObject> clapAudio;
  rl::Ref<rl::GameObject> victoryEffect;
  rl::Ref<rl::GameObject> gamePlaybgm;
  bool countdownStop = false;   // true once created; the time-trial clock runs while it is set
  rl::Ref<rl::GameObject> Col;  // the object that entered last

  void awake() override;
  void onTriggerEnter(rl::Collider* other) override;
  void EndGame();
  void EndGame_Time();

 private:
  void hideVehicle();
};

}  // namespace game
