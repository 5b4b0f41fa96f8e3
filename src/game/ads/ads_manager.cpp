/*
 * Loads, shows and tears down interstitials, banners and rewarded ads through the engine's ad
 * network module. start decides from the device's memory whether ads may be used, then StartUp
 * initialises the network and launches the routines that fill the ad slots. Handlers connected to
 * each request set availability flags, and the show methods read those flags to choose an ad. A
 * reward travels from the ad's callback through RewardEarned to the button last passed to a show
 * call, after which the rewarded ads are requested again. Banners are created on demand and do not
 * consult the memory decision.
 */
#include "game/ads/ads_manager.h"

#include <cctype>

#include "engine/reflect.h"
#include "game/ads/device_text.h"
#include "game/ads/plavo_rewarded_video.h"

namespace game {

using rl::kits::AdFormat;

rl::Ref<AdsManager> AdsManager::Instance;

namespace {
void trace(const std::string& line) {
  rl::engine().platform.log.info(line);
}
}  // namespace

rl::kits::AdNetwork& AdsManager::network() const {
  return rl::engine().module<rl::kits::AdNetwork>();
}

// Each request for an ad passes its configured id through here, so TestMode switches them all
// together. A new kind of request must do the same, or it would use the configured unit during
// testing.
std::string AdsManager::unit(const std::string& configured, AdFormat f) const {
  return TestMode ? std::string(rl::kits::testUnit(f)) : configured;
}

void AdsManager::awake() {
  // Only the first controller serves. One that comes with a scene loaded again is kept across loads as
  // well, but callers never reach it.
  if (!Instance) Instance = this;
  rl::engine().dontDestroyOnLoad(gameObject());
}

void AdsManager::start() {
  // The comparison is strict: a device reporting exactly 1024 MB gets no ads. The flag must be set
  // before StartUp runs, because that routine gives up when it is false.
  canCAllAds = GetRamSizeSystem() > 1024;
  startRoutine("StartUp", StartUp());
}

void AdsManager::onDestroy() {
  // Nobody could hide a banner whose controller is gone, and the network must not call back into it.
  DestroyBannerAd();
  DestroyCustomBannerAd();
  DestroyInterstitialAd();
  DestroyInterstitialAd2();
  // The rewarded video belongs to the network and is shared between controllers, so it is not
  // destroyed here; only this controller's handlers are dropped.
  videoHeard_.clear();
}

rl::Routine AdsManager::StartUp() {
  co_await rl::seconds(1.0);
  if (!canCAllAds) co_return;
  // The completion callback is empty, so the requests below start without waiting for
  // initialisation to report back.
  network().initialize([] {});
  RequestForAllInterstitials();
  startRoutine("LoadRewardedAds", LoadRewardedAds());
}

// ---- interstitials ----------------------------------------------------------------------------

void AdsManager::RequestForAllInterstitials() {
  // Refills both slots, even one that still holds a loaded ad, since RequestInterstitial begins by
  // emptying its slot.
  startRoutine("LoadInterstitials", LoadInterstitials());
}

// On game time: it stands still while the game is paused.
rl::Routine AdsManager::LoadInterstitials() {
  // Slot 1 is requested about 1.5 s in and slot 2 at about 2.5 s, so the two loads do not start
  // together.
  co_await rl::seconds(1.5);
  RequestInterstitial(1);
  co_await rl::seconds(1.0);
  RequestInterstitial(2);
  co_await rl::seconds(0.1);
}

// Replaces the slot's ad with a new one that is not yet available. Any number other than 1 is
// treated as slot 2.
void AdsManager::RequestInterstitial(int slot) {
  if (slot == 1)
    DestroyInterstitialAd();
  else
    DestroyInterstitialAd2();
  auto& ad = slot == 1 ? interstitial : interstitial2;
  ad = network().createInterstitial(
      unit(slot == 1 ? InterstitialId : InterstitialId2, AdFormat::Interstitial));
  (slot == 1 ? InterstitialAvailable1 : InterstitialAvailable2) = false;

  // The handlers outlive nothing: a controller gone, or the slot refilled, leaves them unheard.
  rl::Ref<AdsManager> self(this);
  // The tracing handlers keep their own copy of this text, because they can run after this method
  // has returned.
  const std::string n = std::to_string(slot);
  std::vector<rl::Connection>& heard = interstitialHeard_[slot == 1 ? 0 : 1];
  heard.clear();
  heard.push_back(ad->onAdLoaded.connect([self, slot] {
    if (AdsManager* m = self.get())
      (slot == 1 ? m->InterstitialAvailable1 : m->InterstitialAvailable2) = true;
  }));
  // A failed load is not retried from here. The next ShowInterstitial that finds neither slot
  // available requests both again.
  heard.push_back(ad->onAdFailedToLoad.connect([self, slot](const std::string&) {
    if (AdsManager* m = self.get())
      (slot == 1 ? m->InterstitialAvailable1 : m->InterstitialAvailable2) = false;
  }));
  heard.push_back(ad->onAdOpening.connect([n] { trace("Interstitial " + n + " opening"); }));
  // Closing is only logged; the refill runs on the timer that ShowInterstitialSlot started, not on
  // this event.
  heard.push_back(ad->onAdClosed.connect([n] { trace("Interstitial " + n + " closed"); }));
  heard.push_back(
      ad->onAdLeavingApplication.connect([n] { trace("Interstitial " + n + " leaving application"); }));
  // Loading comes last so that the handlers are already connected if the network reports a result
  // during the call.
  ad->loadAd(AdRequestBuild());
}

// Slot 1 is preferred, and slot 2 is used only while slot 1 is marked unavailable. With neither
// available this call shows nothing and only starts a reload for later calls.
void AdsManager::ShowInterstitial() {
  if (!canCAllAds) return;
  if (InterstitialAvailable1) {
    ShowInterstitialSlot(1);
  } else if (InterstitialAvailable2) {
    ShowInterstitialSlot(2);
  } else {
    RequestForAllInterstitials();
  }
}

// The slot stays marked available until its re-request starts 3 s later, so a second show in
// between finds the ad shown already, shows nothing and schedules one more re-request.
void AdsManager::ShowInterstitialSlot(int slot) {
  auto& ad = slot == 1 ? interstitial : interstitial2;
  // The availability flag only records that a load was reported, so the ad itself is asked before
  // it is shown. The re-request below is scheduled either way, which is how a slot whose ad is
  // used up gets a new one.
  if (canCAllAds && ad && ad->isLoaded()) ad->show();
  startRoutine(slot == 1 ? "RequestInterstitalDelayed1" : "RequestInterstitalDelayed2",
               RequestInterstitialDelayed(slot));
}

rl::Routine AdsManager::RequestInterstitialDelayed(int slot) {
  // Real time, unlike LoadInterstitials, so a paused game does not hold up the refill.
  co_await rl::realSeconds(3.0);
  RequestInterstitial(slot);
  co_await rl::realSeconds(0.1);
}

// Does nothing on an empty slot. The availability flag is left alone; RequestInterstitial clears
// it when it refills the slot.
void AdsManager::DestroyInterstitialAd() {
  if (interstitial) interstitial->destroy();
  interstitial.reset();
}

void AdsManager::DestroyInterstitialAd2() {
  if (interstitial2) interstitial2->destroy();
  interstitial2.reset();
}

// ---- banners ----------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
  // A fresh banner on every call, so showing it again on each resume never stacks banners.
  DestroyBannerAd();
  bannerView = network().createBanner(unit(bannerId, AdFormat::Banner), rl::kits::AdSize::SmartBanner(),
                                      rl::kits::AdPosition{rl::kits::AdPosition::Top});
  // The banner's notifications change nothing here.
  bannerView->loadAd(AdRequestBuild());
}

// The hidden banner is kept, but ShowBanner does not reveal it again: it destroys it and builds a
// new one.
void AdsManager::HideBanner() {
  if (bannerView) bannerView->hide();
}

// May be called with no banner present, as ShowBanner does the first time.
void AdsManager::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->destroy();
  bannerView.reset();
}

// Replaces any earlier custom banner. With ShowInstant false the new one is hidden straight after
// its load is requested, and ShowCustomBannerAfterLoaded reveals it.
void AdsManager::PreoloadCustomBanner(rl::kits::AdSize adSize, rl::kits::AdPosition adPosition,
                                      bool ShowInstant) {
  DestroyCustomBannerAd();
  bannerView2 = network().createBanner(unit(bannerId2, AdFormat::Banner), adSize, adPosition);
  bannerView2->loadAd(AdRequestBuild());
  if (!ShowInstant) bannerView2->hide();
}

// The text form, registered as the operation. Both texts are parsed before anything is touched, so
// a bad one leaves the current custom banner in place.
void AdsManager::PreoloadCustomBanner(std::string adSize, std::string adPosition, bool ShowInstant) {
  auto size = rl::kits::AdSize::parse(adSize);
  auto position = rl::kits::AdPosition::parse(adPosition);
  if (!size || !position) {
    // When both texts are wrong, only the size is reported.
    rl::engine().platform.log.error("ads: custom banner not loaded: " +
                                    (size ? "unknown position '" + adPosition +
                                                "' (Top, Bottom, TopLeft, TopRight, BottomLeft, "
                                                "BottomRight, Center or X,Y)"
                                          : "unknown size '" + adSize +
                                                "' (BANNER, SMART_BANNER, MEDIUM_RECTANGLE, IAB_BANNER, "
                                                "LEADERBOARD or WIDTHxHEIGHT)"));
    return;
  }
  PreoloadCustomBanner(*size, *position, ShowInstant);
}

void AdsManager::HideCustomBanner() {
  if (bannerView2) bannerView2->hide();
}

// Checks only that a custom banner exists, not that its load has finished.
void AdsManager::ShowCustomBannerAfterLoaded() {
  if (bannerView2) bannerView2->show();
}

void AdsManager::DestroyCustomBannerAd() {
  if (!bannerView2) return;
  bannerView2->destroy();
  bannerView2.reset();
}

// ---- rewarded ads -----------------------------------------------------------------------------

// On real time: the result screens that offer a video freeze the game.
rl::Routine AdsManager::LoadRewardedAds() {
  co_await rl::realSeconds(1.0);
  // The flag is read again before each request, so a change during the waits takes effect. The
  // video is requested about 1 s in and the rewarded interstitial about 2 s in.
  if (canCAllAds) RequestRewardedVideo();
  co_await rl::realSeconds(1.0);
  if (canCAllAds) RequestRewardedInterstitial();
  co_await rl::realSeconds(0.2);
}

void AdsManager::RequestRewardedVideo() {
  // Until a load is reported, ShowRewardedVideo falls back to the rewarded interstitial.
  rewardBasedVideoAvailable1 = false;
  rewardBasedVideo = &network().rewardBasedVideo();
  // Connecting again drops this controller's earlier connections: they never pile up from one
  // request to the next, so one reward is never paid twice.
  rl::Ref<AdsManager> self(this);
  rl::kits::RewardBasedVideoAd& v = *rewardBasedVideo;
  videoHeard_.clear();
  videoHeard_.push_back(v.onAdLoaded.connect([self] {
    if (AdsManager* m = self.get()) m->rewardBasedVideoAvailable1 = true;
  }));
  videoHeard_.push_back(v.onAdFailedToLoad.connect([self](const std::string& error) {
    AdsManager* m = self.get();
    if (!m) return;
    m->rewardBasedVideoAvailable1 = false;
    trace("Rewarded video failed to load: " + error);
  }));
  videoHeard_.push_back(v.onAdOpening.connect([] { trace("Rewarded video opening"); }));
  videoHeard_.push_back(v.onAdStarted.connect([] { trace("Rewarded video started"); }));
  // The reward's contents are ignored: the button is called without an amount.
  videoHeard_.push_back(v.onAdRewarded.connect([self](const rl::kits::Reward&) {
    if (AdsManager* m = self.get()) m->RewardEarned("rewarded video");
  }));
  // Closing ends the debt, so a reward is paid only if it is reported before the close.
  videoHeard_.push_back(v.onAdClosed.connect([self] {
    trace("Rewarded video closed");
    if (AdsManager* m = self.get()) m->videoRewardOwed_ = false;
  }));
  videoHeard_.push_back(
      v.onAdLeavingApplication.connect([] { trace("Rewarded video leaving application"); }));
  rewardBasedVideo->loadAd(AdRequestBuild(), unit(RewardedVideoId, AdFormat::Rewarded));
}

// The stored ad is replaced only by a successful load, so one that was already shown can remain
// here; RewardedAdReady asks shown() for that reason.
void AdsManager::RequestRewardedInterstitial() {
  rl::Ref<AdsManager> self(this);
  rl::kits::RewardedInterstitialAd::Load(
      network(), unit(RewardedInterstitialId, AdFormat::RewardedInterstitial), AdRequestBuild(),
      [self](std::shared_ptr<rl::kits::RewardedInterstitialAd> ad, const std::string& error) {
        // On an error the ad stored before stays.
        if (AdsManager* m = self.get(); m && error.empty() && ad) m->rewardedInterstitialAd = std::move(ad);
      });
}

// The button is remembered before any check, so it replaces the earlier one even when nothing can
// be shown.
void AdsManager::ShowRewardedVideo(PlavoRewardedVideo* plavoRewarded) {
  _plavoRewardedVideo = plavoRewarded;
  if (!canCAllAds) return;
  if (!rewardBasedVideoAvailable1) {
    ShowRewardedInterstitialAd(plavoRewarded);
    return;
  }
  // Reached only with the availability flag set. If the video itself is not loaded, the request is
  // just logged, without falling back to the rewarded interstitial.
  if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
    // Set before showing, so that a reward reported during the call already counts as owed.
    videoRewardOwed_ = true;
    rewardBasedVideo->show();
  } else {
    trace("ads: rewarded video asked for, but none is loaded");
  }
}

void AdsManager::ShowRewardedInterstitialAd(PlavoRewardedVideo* plavoRewarded) {
  _plavoRewardedVideo = plavoRewarded;
  if (!rewardedInterstitialAd) {
    trace("ads: rewarded ad asked for, but no rewarded interstitial is loaded either");
    return;
  }
  // One reward per showing, whatever the network reports after.
  auto owed = std::make_shared<bool>(true);
  rl::Ref<AdsManager> self(this);
  // The flag is held through a shared pointer so that copies of this callback agree on it. The
  // first report clears it and pays; a second finds it false and only logs a warning.
  rewardedInterstitialAd->Show([self, owed](const rl::kits::Reward&) {
    if (!*owed) {
      rl::engine().platform.log.warning("ads: rewarded interstitial reported its reward twice; paid once");
      return;
    }
    *owed = false;
    if (AdsManager* m = self.get()) m->RewardEarned("rewarded interstitial");
  });
}

void AdsManager::RewardEarned(const char* from) {
  auto& log = rl::engine().platform.log;
  // The text is a selector as well as log wording: it must match the string passed by the
  // onAdRewarded handler exactly, or the check for an owed reward is skipped. Rewarded
  // interstitials bring their own flag instead.
  if (std::string_view(from) == "rewarded video") {
    // Every controller hears the network's one video; only the one that showed it pays, and once.
    if (!videoRewardOwed_) {
      log.info("ads: rewarded video reward not owed by this controller; nothing paid");
      return;
    }
    // Cleared before the button is called, so a repeated report for the same showing stops at the
    // check above.
    videoRewardOwed_ = false;
  }
  // Each show call overwrites this reference, so the reward goes to the button that asked last.
  if (PlavoRewardedVideo* button = _plavoRewardedVideo.get()) {
    button->RewardAfterAd();
  } else {
    log.warning(std::string("ads: ") + from + " earned a reward, but the button that asked for it is gone");
  }
  // Runs even when the button is gone, so that the used ad is replaced for the next request.
  startRoutine("LoadRewardedAds", LoadRewardedAds());
}

// Mirrors the choice ShowRewardedVideo makes, and the two must change together. With the video
// marked available but not loaded the answer is false even if a rewarded interstitial is stored,
// because showing would not fall back to it.
bool AdsManager::RewardedAdReady() const {
  if (!canCAllAds) return false;
  if (!rewardBasedVideoAvailable1) return rewardedInterstitialAd && !rewardedInterstitialAd->shown();
  return rewardBasedVideo && rewardBasedVideo->isLoaded();
}

// ---- device -----------------------------------------------------------------------------------

float AdsManager::GetRamSizeSystem() const {
  return float(rl::engine().platform.device.memoryMb);
}

bool AdsManager::IsAndroid11() const {
  // A substring match, so further text after the 11 does not matter.
  return osTextHead().find("Android OS 11") != std::string::npos;
}

bool AdsManager::IsValidSDK() const {
  // Only the combination is rejected: Android OS 8.1.0 with 1023 MB fails, while the same system
  // with 1024 MB passes, as does any other system with less.
  return !(osTextHead() == "Android OS 8.1.0" && GetRamSizeSystem() < 1024);
}

int AdsManager::GetapiLevel() const {
  const std::string& os = rl::engine().platform.device.os;
  const size_t dash = os.find('-');
  // Takes up to three characters after the first dash. For text such as "API-30 (x" that is "30 "
  // with a trailing space, which is trimmed to give 30; "API-9 (x" gives "9 (", which is no number
  // and ends as 0.
  std::string digits = dash == std::string::npos ? "" : os.substr(dash + 1, 3);
  while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.pop_back();
  // No dash, or nothing but spaces after it, leaves the text empty, which counts as no number.
  bool number = !digits.empty();
  for (char c : digits) number &= std::isdigit(static_cast<unsigned char>(c)) != 0;
  if (!number) {
    rl::engine().platform.log.warning("ads: no API level in the operating-system text '" + os +
                                      "'; taken as 0");
    return 0;
  }
  // Only one to three digits get this far, so the conversion can neither throw nor overflow.
  return std::stoi(digits);
}

bool AdsManager::IsInternetAvailable() const {
  // Passes on the device's own network state; no connection is attempted.
  return rl::engine().platform.device.network;
}

void AdsManager::MoreApps(std::string url) {
  rl::engine().platform.openUrl(std::move(url));
}

// ---- registration -----------------------------------------------------------------------------

static const auto reg =
    rl::Reflect<AdsManager, rl::Component>("AdsManager")
        .staticField("Instance", &AdsManager::Instance)
        .field("AppId", &AdsManager::AppId)
        .field("InterstitialId", &AdsManager::InterstitialId)
        .field("InterstitialId2", &AdsManager::InterstitialId2)
        .field("bannerId", &AdsManager::bannerId)
        .field("bannerId2", &AdsManager::bannerId2)
        .field("RewardedInterstitialId", &AdsManager::RewardedInterstitialId)
        .field("RewardedVideoId", &AdsManager::RewardedVideoId)
        .field("TestMode", &AdsManager::TestMode)
        .field("canCAllAds", &AdsManager::canCAllAds)
        .field("InterstitialAvailable1", &AdsManager::InterstitialAvailable1)
        .field("InterstitialAvailable2", &AdsManager::InterstitialAvailable2)
        .field("rewardBasedVideoAvailable1", &AdsManager::rewardBasedVideoAvailable1)
        .field("_plavoRewardedVideo", &AdsManager::_plavoRewardedVideo)
        .op("ShowInterstitial", &AdsManager::ShowInterstitial)
        .op("ShowBanner", &AdsManager::ShowBanner)
        .op("HideBanner", &AdsManager::HideBanner)
        .op("DestroyBannerAd", &AdsManager::DestroyBannerAd)
        .op("PreoloadCustomBanner", static_cast<void (AdsManager::*)(std::string, std::string, bool)>(
                                        &AdsManager::PreoloadCustomBanner))
        .op("HideCustomBanner", &AdsManager::HideCustomBanner)
        .op("ShowCustomBannerAfterLoaded", &AdsManager::ShowCustomBannerAfterLoaded)
        .op("DestroyCustomBannerAd", &AdsManager::DestroyCustomBannerAd)
        .op("ShowRewardedVideo", &AdsManager::ShowRewardedVideo)
        .op("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd)
        .op("RequestForAllInterstitials", &AdsManager::RequestForAllInterstitials)
        .op("RequestForInterstitial1", &AdsManager::RequestForInterstitial1)
        .op("RequestForInterstitial2", &AdsManager::RequestForInterstitial2)
        .op("RequestInterstitalDelayed1", &AdsManager::RequestInterstitalDelayed1)
        .op("RequestInterstitalDelayed2", &AdsManager::RequestInterstitalDelayed2)
        .op("DestroyInterstitialAd", &AdsManager::DestroyInterstitialAd)
        .op("DestroyInterstitialAd2", &AdsManager::DestroyInterstitialAd2)
        .op("GetRamSizeSystem", &AdsManager::GetRamSizeSystem)
        .op("IsAndroid11", &AdsManager::IsAndroid11)
        .op("IsValidSDK", &AdsManager::IsValidSDK)
        .op("GetapiLevel", &AdsManager::GetapiLevel)
        .op("IsInternetAvailable", &AdsManager::IsInternetAvailable)
        .op("MoreApps", &AdsManager::MoreApps)
        .op("RewardedAdReady", &AdsManager::RewardedAdReady);

}  // namespace game
