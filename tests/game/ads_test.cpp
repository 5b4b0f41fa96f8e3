/*
 * Runs the ad controller, its rewarded-video button and the device checks against the engine's own
 * ad network module. Tests that need a loaded ad first let simulated time pass with settle, then
 * call a show method and read the outcome from the stored coins, the button's text, the network's
 * counters or the log. Showing a video uses it up, so another settle is needed before the next one
 * can be shown. Device and unit settings go in before the first settle, while the controller has
 * not yet had a frame.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/ads/demo_calls.h"
#include "game/ads/plavo_rewarded_video.h"
#include "game/ads/rewarded_video_for_vexa.h"
#include "game/ads/tst_ads.h"
#include "game/ads/video_ad_script.h"
#include "kits/adsdk/adsdk.h"

namespace {

using game::AdsManager;
using game::PlavoRewardedVideo;
using rl::kits::AdFormat;

// The ad controller on its own object, with the test units, started and given the time its start-up
// takes to load everything.
class Ads : public ::testing::Test {
 protected:
  // No frame runs in here, so a test can still change the device, TestMode or the unit ids before
  // it calls settle.
  Ads() {
    ads = e.create("Ads")->add<AdsManager>();
    ads->TestMode = true;
    auto* b = e.create("Button");
    button = b->add<PlavoRewardedVideo>();
    button->coinsText = b->add<rl::Text>();
  }
  // Five simulated seconds whatever the frame length, cut to a whole number of frames.
  void settle() { e.frames(int(5 / e.time.frameDuration)); }
  int coins() { return e.store().getInt("TotalCoins"); }
  rl::kits::AdNetwork& net() { return e.module<rl::kits::AdNetwork>(); }

  rl::Engine e;
  AdsManager* ads = nullptr;
  PlavoRewardedVideo* button = nullptr;
};

TEST_F(Ads, AVideoPaysItsButtonOnceHoweverOftenItWasRequestedAndWhoeverElseListens) {
  settle();
  // A second controller hears the same video and requests it too: it pays nothing of its own.
  rl::Ref<AdsManager> second(e.create("Ads again")->add<AdsManager>());
  second->TestMode = true;
  settle();
  // Starting a second controller does not replace the first one as Instance.
  ASSERT_EQ(AdsManager::Instance.get(), ads);
  // The total must read 1000, 2000 and 3000. Handlers piling up with each load, or a second
  // payment from the other controller, would make it grow faster.
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(ads->RewardedAdReady()) << round;
    button->ShowRewardedVideo();
    EXPECT_EQ(coins(), 1000 * round);
    EXPECT_EQ(button->coinsText->text, std::to_string(1000 * round));
    settle();  // the reward loads the video again, registering the handlers once more
  }
  EXPECT_EQ(net().counts(AdFormat::Rewarded).shown, 3);
}

TEST_F(Ads, ButtonKindsAndTheScreensOwnRewardBindings) {
  settle();
  auto* target = e.create("Screen");
  auto* flag = target->add<rl::Button>();  // the binding toggles something visible: its interactable flag
  flag->interactable = false;
  button->Index = 1;
  // The screen's own effect is a binding that runs when the reward is earned. It hides the target
  // while the coins stay at 0, which shows that the bindings do not depend on the button paying
  // anything.
  rl::Binding hide;
  hide.target = target;
  hide.op = "GameObject.SetActive";
  hide.arg = rl::Value(false);
  button->onRewarded.push_back(hide);
  button->ShowRewardedVideo();
  EXPECT_EQ(coins(), 0);  // kind 1 pays nothing itself
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(button->coinsText->text, "");
}

TEST_F(Ads, WithoutTheGateNothingIsRequestedOrShownButBanners) {
  // Lowered before the first settle, so start-up already runs on the smaller memory.
  e.platform.device.memoryMb = 1024;
  settle();
  EXPECT_FALSE(ads->canCAllAds);
  button->ShowRewardedVideo();
  ads->ShowInterstitial();
  settle();
  // Requests are counted after both show calls and a second wait, so a show that started a late
  // load would be noticed as well.
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial})
    EXPECT_EQ(net().counts(f).requested, 0) << rl::kits::formatName(f);
  EXPECT_FALSE(ads->RewardedAdReady());
  ads->ShowBanner();
  EXPECT_EQ(net().visibleBanners(), 1);
}

TEST_F(Ads, ABadUnitIsLoggedAndLeavesTheSlotEmpty) {
  // Outside test mode the ids set here are the ones used. The first is malformed and the second
  // well formed, so one slot fails while the other still loads.
  ads->TestMode = false;
  ads->InterstitialId = "my-interstitial";
  ads->InterstitialId2 = "ca-app-pub-1000000000000001/2000000002";
  settle();
  EXPECT_FALSE(ads->InterstitialAvailable1);
  EXPECT_TRUE(ads->InterstitialAvailable2);
  EXPECT_TRUE(e.platform.log.contains("ads: invalid ad unit id 'my-interstitial' for a interstitial ad"));
  ads->ShowInterstitial();  // slot 2 serves
  EXPECT_EQ(net().counts(AdFormat::Interstitial).shown, 1);
}

TEST_F(Ads, NoButtonAndNoControllerAreHarmless) {
  settle();
  // A video is ready by now, so the null button is what stops the payment.
  ads->ShowRewardedVideo(nullptr);
  EXPECT_TRUE(e.platform.log.contains("the button that asked for it is gone"));
  EXPECT_EQ(coins(), 0);
  e.destroy(ads->gameObject());
  // Lets the destruction finish before the button looks for a controller.
  e.frames(1);
  button->ShowRewardedVideo();
  EXPECT_TRUE(e.platform.log.contains("ads: no ad controller is running"));
  // Leaves time for a late reward to show up in the coins.
  settle();
  EXPECT_EQ(coins(), 0);
}

// The device checks read the first 16 characters of the operating-system text.
TEST(AdsDevice, OperatingSystemTextsAndMemory) {
  // controllerValid and gateValid come from two different checks: 8.1.0 with 4096 MB passes the
  // controller's but not the gate's. For that system the controller's limit lies between 1023 and
  // 1024 MB. The api value is the number after the hyphen, or 0 without one; unlike the version it
  // is found past the 16 characters, since "Android OS 8.1.0" alone fills them.
  struct Case {
    const char* os;
    int memory;
    bool android11, controllerValid, gateValid;
    int api;
  };
  const Case cases[] = {
      {"Android OS 10 / API-29", 4096, false, true, true, 29},
      {"Android OS 11 / API-30", 4096, true, true, false, 30},
      {"Android OS 8.1.0 / API-27", 4096, false, true, false, 27},
      {"Android OS 8.1.0 / API-27", 1023, false, false, false, 27},
      {"Android OS 8.1.0 / API-27", 1024, false, true, false, 27},
      {"Android OS 9", 2048, false, true, true, 0},
      // Past the 16 characters the text is not looked at.
      {"Android OS 9 (Android OS 11)", 2048, false, true, true, 0},
      {"iOS 17-123", 2048, false, true, true, 123},
  };
  for (const Case& c : cases) {
    // A new engine for each row, because the gate's answer is kept in the store and would carry
    // over.
    rl::Engine e;
    e.platform.device.os = c.os;
    e.platform.device.memoryMb = c.memory;
    auto* ads = e.create("Ads")->add<AdsManager>();
    EXPECT_EQ(ads->IsAndroid11(), c.android11) << c.os;
    EXPECT_EQ(ads->IsValidSDK(), c.controllerValid) << c.os << " " << c.memory;
    EXPECT_EQ(ads->GetapiLevel(), c.api) << c.os;
    auto* check = e.create("Check")->add<game::tstAds>();
    EXPECT_EQ(check->IsValidSDK(), c.gateValid) << c.os;
    EXPECT_EQ(e.store().getInt("CanCallAds"), c.gateValid ? 1 : 0) << c.os;
  }
}

TEST(AdsPlaceholders, TheSecondNetworksButtonAndTheVideoPlaceholder) {
  rl::Engine e;
  auto* obj = e.create("Vexa");
  auto* button = obj->add<rl::Button>();
  button->interactable = false;
  auto* vexa = obj->add<game::RewardedVideoForVexa>();
  e.frames(1);
  vexa->ShowRewardedVideo(250);
  vexa->ShowRewardedVideoandReview();
  EXPECT_EQ(vexa->totalreward, 250);
  EXPECT_TRUE(vexa->forreview);
  // Only the "rewardedVideo" placement makes the button interactable; news of another placement
  // leaves it as it was.
  vexa->OnVexaAdsReady("interstitial");
  EXPECT_FALSE(button->interactable);
  vexa->OnVexaAdsReady("rewardedVideo");
  EXPECT_TRUE(button->interactable);

  auto* video = e.create("Video")->add<game::VideoAd_Script>();
  // Starts from 5 so that the reward is seen to be added to the coins and not written over them: 5
  // + 1000 = 1005.
  e.store().setInt("TotalCoins", 5);
  video->give_reward();
  EXPECT_EQ(e.store().getInt("TotalCoins"), 1005);
  video->setEnabled(false);
  EXPECT_TRUE(video->isInvoking("isavailble"));  // disabling stops no repetition
}

TEST_F(Ads, DemoButtonsDestroyTheBannerAndSwitchScenes) {
  // The order of the list defines next and previous: the second entry for the former, the first
  // for the latter.
  e.setBuildList({"Consent", "MainMenu"});
  auto* demo = e.create("Demo")->add<game::DemoCalls>();
  demo->ShowBanner();
  EXPECT_EQ(net().visibleBanners(), 1);
  demo->HideBanner();  // a destroy, not a hide: nothing is left to show again
  EXPECT_EQ(net().liveBanners(), 0);
  // For contrast, the controller's own hide keeps the banner alive, so one is still counted.
  ads->ShowBanner();
  ads->HideBanner();
  EXPECT_EQ(net().liveBanners(), 1);
  demo->LoadNextScene();
  EXPECT_EQ(e.lastRequestedScene(), "MainMenu");
  demo->LoadPrevScene();
  EXPECT_EQ(e.lastRequestedScene(), "Consent");
}

}  // namespace
