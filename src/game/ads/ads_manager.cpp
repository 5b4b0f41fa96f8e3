#include "game/ads/ads_manager.h"

#include "engine/reflect.h"
#include "kits/adsdk/adsdk.h"

namespace game {

rl::Ref<AdsManager> AdsManager::Instance;

void AdsManager::awake() {
  // Only the first controller serves. One that comes with a scene loaded again is kept across loads as
  // well, but callers never reach it.
  if (!Instance) Instance = this;
  rl::engine().dontDestroyOnLoad(gameObject());
}

void AdsManager::onDestroy() {
  // Nobody could hide a banner whose controller is gone.
  DestroyBannerAd();
}

void AdsManager::ShowBanner() {
  // A fresh banner on every call, so showing it again on each resume never stacks banners.
  DestroyBannerAd();
  auto& net = rl::engine().module<rl::kits::AdNetwork>();
  bannerView = net.createBanner(TestMode ? std::string(kTestBannerUnit) : bannerId,
                                rl::kits::AdSize::SmartBanner, rl::kits::AdPosition::Top);
  // The banner's notifications change nothing here.
  bannerView->loadAd(rl::kits::AdRequest::Builder().build());
}

void AdsManager::HideBanner() {
  if (bannerView) bannerView->hide();
}

void AdsManager::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->destroy();
  bannerView.reset();
}

static const auto reg = rl::Reflect<AdsManager, rl::Component>("AdsManager")
                            .staticField("Instance", &AdsManager::Instance)
                            .field("AppId", &AdsManager::AppId)
                            .field("bannerId", &AdsManager::bannerId)
                            .field("TestMode", &AdsManager::TestMode)
                            .op("ShowBanner", &AdsManager::ShowBanner)
                            .op("HideBanner", &AdsManager::HideBanner)
                            .op("DestroyBannerAd", &AdsManager::DestroyBannerAd);

}  // namespace game
