#pragma once
// The start camera: only the first instance lives; Start321 runs a chain of camera steps.
#include "engine/object.h"

namespace game {

class Start321AnimScript : public rl::Component {
 public:
  static rl::Ref<Start321AnimScript> Start321AnimScriptInstance;

  void start() override;
  void Start321();
  void Camera3False();
  void Camera2False();
  void Camera1False();
  void Camera0False();
};

}  // namespace game
