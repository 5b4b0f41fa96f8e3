#pragma once
// The ad controller: kept across every scene load; the first one created is reached through Instance.
// It shows the standard banner on request through the ad network stand-in.
#include <memory>
#include <string>

#include "engine/engine.h"

namespace rl::kits {
class BannerView;
}

namespace game {

class AdsManager : public rl::Component {
 public:
  static rl::Ref<AdsManager> Instance;

  // Ad units are the maker's account settings: content sets them.
  std::string AppId = "ca-app-pub-3940256099942544~3347511713";
  std::string bannerId;
  bool TestMode = false;

  std::shared_ptr<rl::kits::BannerView> bannerView;  // the standard banner, if any

  void awake() override;
  void onDestroy() override;

  void ShowBanner();
  void HideBanner();
  void DestroyBannerAd();

  static constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";
};

}  // namespace game
