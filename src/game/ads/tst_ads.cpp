/*
 * Decides in awake, from the start of the operating-system text, whether ads may be called, and
 * stores the answer as 1 or 0.
 */
#include "game/ads/tst_ads.h"

#include "engine/reflect.h"
#include "game/ads/device_text.h"
#include "game/progress/keys.h"

namespace game {

void tstAds::awake() {
  auto& store = rl::engine().store();
  store.setInt(keys::CanCallAds, IsValidSDK() ? 1 : 0);
  rl::engine().platform.log.info("CanCallAds = " + std::to_string(store.getInt(keys::CanCallAds)));
}

bool tstAds::IsValidSDK() const {
  const std::string head = osTextHead();
  // osTextHead cuts at 16 characters, exactly the length of "Android OS 8.1.0", so equality still
  // matches when more text follows.
  if (head == "Android OS 8.1.0" || IsOs11()) {
    rl::engine().platform.log.info("if : " + head);
    return false;
  }
  rl::engine().platform.log.info("Else : " + head);
  return true;
}

bool tstAds::IsOs11() const {
  return osTextHead().find("Android OS 11") != std::string::npos;
}

static const auto reg = rl::Reflect<tstAds, rl::Component>("tstAds")
                            .op("IsValidSDK", &tstAds::IsValidSDK)
                            .op("IsOs11", &tstAds::IsOs11);

}  // namespace game
