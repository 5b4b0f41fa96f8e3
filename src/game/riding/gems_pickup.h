#pragma once
// A gem on the track: riding through pays 10 gems and the gem vanishes at once.
#include "engine/engine.h"
#include "engine/routine.h"

namespace rl {
class AudioSource;
class AudioClip;
}  // namespace rl

namespace game {

class GemsPickUp : public rl::Component {
 public:
  rl::Ref<rl::AudioSource> gemsSource;  // the object's own source, taken at start
  rl::Ref<rl::AudioClip> gemsClip;
  rl::Ref<rl::GameObject> gemPickup;
  rl::Ref<rl::GameObject> dimondAnim;
  rl::Ref<rl::GameObject> pickupAudio;  // placed by content, not driven here

  void start() override;
  void onTriggerEnter(rl::Collider* other) override;

 private:
  rl::Routine removeSoon();
};

}  // namespace game
