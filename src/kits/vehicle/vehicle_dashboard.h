#pragma once
// The speedometer: shows the driven vehicle's speed in whole km/h.
#include "engine/object.h"
#include "engine/ui.h"

namespace rl::kits {

class VehicleDashboard : public rl::Component {
 public:
  rl::Ref<rl::Text> speedText;

  void update() override;
};

}  // namespace rl::kits
