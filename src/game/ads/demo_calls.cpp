/*
 * Forwards button presses to the ad controller and moves between scenes 1 and 0. Each ad handler
 * looks up AdsManager::Instance at the moment of the press and does nothing when it is empty, so
 * no controller pointer is held here. The table at the end registers the handlers by name.
 */
#include "game/ads/demo_calls.h"

#include "engine/reflect.h"
#include "game/ads/ads_manager.h"

namespace game {

void DemoCalls::ShowBanner() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBanner();
}

void DemoCalls::ShowInterstitial() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstitial();
}

void DemoCalls::HideBanner() {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->DestroyBannerAd();
}

void DemoCalls::LoadNextScene() {
  rl::engine().loadScene(1);
}
void DemoCalls::LoadPrevScene() {
  rl::engine().loadScene(0);
}

static const auto reg = rl::Reflect<DemoCalls, rl::Component>("DemoCalls")
                            .op("ShowBanner", &DemoCalls::ShowBanner)
                            .op("ShowInterstitial", &DemoCalls::ShowInterstitial)
                            .op("HideBanner", &DemoCalls::HideBanner)
                            .op("LoadNextScene", &DemoCalls::LoadNextScene)
                            .op("LoadPrevScene", &DemoCalls::LoadPrevScene);

}  // namespace game
