#pragma once
// A track volume that stops the first opponent in its tracks, whatever enters it.
#include "engine/object.h"

namespace game {

class ControlOpponentbikes : public rl::Component {
 public:
  void onTriggerEnter(rl::Collider* other) override;
};

}  // namespace game
