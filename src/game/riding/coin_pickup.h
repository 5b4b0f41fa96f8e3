#pragma once
// A coin on the track: riding through pays 10 coins straight into the wallet.
#include "engine/engine.h"
#include "engine/routine.h"

namespace game {

class CoinPickup : public rl::Component {
 public:
  rl::Ref<rl::GameObject> coinAnim;
  rl::Ref<rl::GameObject> pickupAudio1;
  rl::Ref<rl::GameObject> particalc50;

  void onTriggerEnter(rl::Collider* other) override;
  void DisableCoin();  // for the collect animation's event

 private:
  rl::Routine removeSoon();
};

}  // namespace game
