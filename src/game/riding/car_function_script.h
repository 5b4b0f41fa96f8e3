#pragma once
// A display vehicle's wheels: spinning or still on request.
#include "engine/engine.h"

namespace rl::kits {
class AutoMoveAndRotate;
}  // namespace rl::kits

namespace game {

class CarFunction_Script : public rl::Component {
 public:
  rl::Ref<rl::kits::AutoMoveAndRotate> W1, W2;  // the spinning display wheels

  void StartWheels();
  void StopWheels();
};

}  // namespace game
