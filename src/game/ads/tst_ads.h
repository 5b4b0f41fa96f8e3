#pragma once
// The start-up device check: records under "CanCallAds" whether this device may call ads (0 on
// Android 8.1.0 and Android 11, 1 elsewhere). Nothing reads the key; the ad controller applies its own
// memory gate.
#include "engine/engine.h"

namespace game {

class tstAds : public rl::Component {
 public:
  void awake() override;
  bool IsValidSDK() const;
  bool IsOs11() const;
};

}  // namespace game
