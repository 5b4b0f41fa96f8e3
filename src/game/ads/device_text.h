#pragma once
// The device checks of the ad code read the start of the operating-system text, as the platform
// reports it ("Android OS 10 / API-29").
#include <string>

#include "engine/engine.h"

namespace game {

// The first 16 characters of the operating-system text, or all of it when it is shorter.
inline std::string osTextHead() {
  return rl::engine().platform.device.os.substr(0, 16);
}

}  // namespace game
