#pragma once
// The ad controller: the one place that talks to the ad network. Kept across every scene load; the
// first one created is reached through Instance (a later one is kept too, runs its own start-up and is
// never reached). It keeps two interstitial slots loaded, shows the standard banner and a custom one
// on request, and shows rewarded ads (the rewarded video, or the rewarded interstitial when no video
// is loaded) whose reward goes back to the rewarded-video button that asked last.
//
// Devices with 1024 MB of memory or less get no interstitial or rewarded ads; banners are not gated.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"
#include "kits/adsdk/adsdk.h"

namespace game {

class PlavoRewardedVideo;

class AdsManager : public rl::Component {
 public:
  static rl::Ref<AdsManager> Instance;

  // Ad units are the maker's account settings: content sets them. With TestMode every request uses
  // the network's public test unit of its format instead.
  std::string AppId = "ca-app-pub-3940256099942544~3347511713";  // read by nothing here
  std::string InterstitialId, InterstitialId2;
  std::string bannerId, bannerId2;
  std::string RewardedInterstitialId = "ca-app-pub-3940256099942544/5354046379";
  std::string RewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
  bool TestMode = false;

  bool canCAllAds = false;
  std::shared_ptr<rl::kits::InterstitialAd> interstitial, interstitial2;
  bool InterstitialAvailable1 = false, InterstitialAvailable2 = false;
  rl::kits::RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the network's one video, once requested
  bool rewardBasedVideoAvailable1 = false;
  std::shared_ptr<rl::kits::RewardedInterstitialAd> rewardedInterstitialAd;
  rl::Ref<PlavoRewardedVideo> _plavoRewardedVideo;                // the button that asked last
  std::shared_ptr<rl::kits::BannerView> bannerView, bannerView2;  // standard and custom

  void awake() override;
  void start() override;
  void onDestroy() override;

  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();
  void DestroyBannerAd();
  void PreoloadCustomBanner(rl::kits::AdSize adSize, rl::kits::AdPosition adPosition, bool ShowInstant);
  // The same from content and scripts: the size and position in the network's words (see AdSize::parse
  // and AdPosition::parse); words it does not know are logged and nothing is loaded.
  void PreoloadCustomBanner(std::string adSize, std::string adPosition, bool ShowInstant);
  void HideCustomBanner();
  void ShowCustomBannerAfterLoaded();
  void DestroyCustomBannerAd();
  void ShowRewardedVideo(PlavoRewardedVideo* plavoRewarded);
  void ShowRewardedInterstitialAd(PlavoRewardedVideo* plavoRewarded);
  void RequestForAllInterstitials();
  void RequestForInterstitial1() { RequestInterstitial(1); }
  void RequestForInterstitial2() { RequestInterstitial(2); }
  rl::Routine RequestInterstitalDelayed1() { return RequestInterstitialDelayed(1); }
  rl::Routine RequestInterstitalDelayed2() { return RequestInterstitialDelayed(2); }
  void DestroyInterstitialAd();
  void DestroyInterstitialAd2();
  rl::kits::AdRequest AdRequestBuild() const { return rl::kits::AdRequest::Builder().build(); }
  float GetRamSizeSystem() const;
  bool IsAndroid11() const;
  bool IsValidSDK() const;
  int GetapiLevel() const;
  bool IsInternetAvailable() const;
  void MoreApps(std::string url);

  // Whether a rewarded-video button pressed now would get an ad on screen: what the menu's offer
  // asks before it shows "watch a video" rather than "no video right now".
  bool RewardedAdReady() const;

  static constexpr const char* kTestBannerUnit = "ca-app-pub-3940256099942544/6300978111";

 private:
  rl::Routine StartUp();
  rl::Routine LoadInterstitials();
  rl::Routine LoadRewardedAds();
  rl::Routine RequestInterstitialDelayed(int slot);
  void RequestInterstitial(int slot);
  void ShowInterstitialSlot(int slot);
  void RequestRewardedVideo();
  void RequestRewardedInterstitial();
  void RewardEarned(const char* from);
  std::string unit(const std::string& configured, rl::kits::AdFormat f) const;
  rl::kits::AdNetwork& network() const;

  // A shown video owes one reward; it is paid once, whatever the network reports after.
  bool videoRewardOwed_ = false;
  // What this controller hears from the two interstitial slots and the rewarded video.
  std::array<std::vector<rl::Connection>, 2> interstitialHeard_;
  std::vector<rl::Connection> videoHeard_;
};

}  // namespace game
