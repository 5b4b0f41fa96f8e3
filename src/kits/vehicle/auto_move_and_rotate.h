#pragma once
// Moves and turns its object at a steady rate every frame: display wheels, spinning props.
#include <glm/glm.hpp>

#include "engine/object.h"

namespace rl::kits {

class AutoMoveAndRotate : public rl::Component {
 public:
  glm::vec3 moveUnitsPerSecond{0};
  glm::vec3 rotateDegreesPerSecond{0};
  bool worldSpace = false;
  bool ignoreTimescale = false;  // keeps turning while the game is paused

  void update() override;
};

}  // namespace rl::kits
