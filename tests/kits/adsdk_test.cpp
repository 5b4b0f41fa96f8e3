/*
 * Tests the simulated ad network: reading names back, answering load requests, showing each ad
 * format and carrying state into another run. A request is counted, checked for a valid unit and
 * for fill, and answered through signals or a callback after the set latency. With the default
 * latency the answer arrives inside the load call, so many tests look at results without stepping
 * a frame. A loaded full-screen ad is used up by one show and has to be loaded again. Listeners
 * stay connected for as long as their Connection objects are held.
 */
#include "kits/adsdk/adsdk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"

namespace rl::kits {
namespace {

// A well-formed unit id, accepted below for interstitials and banners alike, whereas a test unit
// is tied to its own format.
constexpr const char* kUnit = "ca-app-pub-1000000000000001/2000000002";

class AdNetworkTest : public ::testing::Test {
 protected:
  Engine e;
  // Declared after the engine because members are initialised in order and this reference comes
  // from it.
  AdNetwork& net = e.module<AdNetwork>();
  bool logged(std::string_view text) const { return e.platform.log.contains(text); }
};

TEST(AdFormats, NamesAndSizesAndPositionsReadBack) {
  // Runs through all the format values, so a new format without a name that reads back would fail
  // here.
  for (int i = 0; i < kAdFormats; ++i) EXPECT_EQ(parseFormat(formatName(AdFormat(i))), AdFormat(i));
  EXPECT_FALSE(parseFormat("video"));

  // Names are case-sensitive, and a custom size needs both numbers with a width above zero:
  // "0x50", "320x" and "banner" are all refused.
  const std::pair<const char*, std::optional<AdSize>> sizes[] = {{"BANNER", AdSize::Banner()},
                                                                 {"SMART_BANNER", AdSize::SmartBanner()},
                                                                 {"MEDIUM_RECTANGLE", AdSize{300, 250}},
                                                                 {"LEADERBOARD", AdSize{728, 90}},
                                                                 {"320x100", AdSize{320, 100}},
                                                                 {"0x50", std::nullopt},
                                                                 {"320x", std::nullopt},
                                                                 {"banner", std::nullopt}};
  for (auto& [text, want] : sizes) EXPECT_EQ(AdSize::parse(text), want) << text;

  // A pair of numbers becomes a custom position that keeps both offsets, and a negative offset is
  // refused.
  const std::pair<const char*, std::optional<AdPosition>> positions[] = {
      {"Top", AdPosition{AdPosition::Top}},
      {"BottomRight", AdPosition{AdPosition::BottomRight}},
      {"10,240", AdPosition{AdPosition::Custom, 10, 240}},
      {"-1,5", std::nullopt},
      {"Middle", std::nullopt}};
  for (auto& [text, want] : positions) EXPECT_EQ(AdPosition::parse(text), want) << text;
  EXPECT_EQ(AdPosition::parse("10,240")->text(), "10,240");
}

// What the network answers a request with, by unit and fill.
TEST_F(AdNetworkTest, UnitsAndFillDecideTheAnswer) {
  struct Case {
    const char* unit;
    bool fill;
    bool loads;
    const char* error;  // part of the failure text
  };
  const Case cases[] = {
      {kUnit, true, true, ""},
      {testUnit(AdFormat::Interstitial), true, true, ""},
      {kUnit, false, false, "No fill"},
      {"", true, false, "no ad unit id"},
      {"interstitial-unit", true, false, "invalid ad unit id 'interstitial-unit'"},
      {"ca-app-pub-1/x", true, false, "invalid ad unit id"},
      // A public test unit of another format is refused, as the network refuses a unit of the wrong kind.
      {testUnit(AdFormat::Banner), true, false, "invalid ad unit id"},
  };
  for (const Case& c : cases) {
    // Fill is set per format and assigned anew for each case, so the refusal in the third case
    // does not carry over.
    net.settings.fill[size_t(AdFormat::Interstitial)] = c.fill;
    auto ad = net.createInterstitial(c.unit);
    int loaded = 0;
    std::string error = "(none)";
    // Kept in a named variable, since a connection dropped at once would no longer hear the
    // answer.
    const Connection l = ad->onAdLoaded.connect([&] { ++loaded; });
    const Connection f = ad->onAdFailedToLoad.connect([&](const std::string& why) { error = why; });
    ad->loadAd(AdRequest::Builder().build());
    EXPECT_EQ(ad->isLoaded(), c.loads) << c.unit;
    // Checks the signal as well as isLoaded, so an ad that loads without telling its listener, or
    // tells it twice, fails.
    EXPECT_EQ(loaded, c.loads ? 1 : 0) << c.unit;
    if (!c.loads) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.unit << ": " << error;
    }
  }
  // Refused ids and missing fill still count as requests: seven cases make seven requests, of
  // which the first two load.
  EXPECT_EQ(net.counts(AdFormat::Interstitial).requested, 7);
  EXPECT_EQ(net.counts(AdFormat::Interstitial).loaded, 2);
  EXPECT_TRUE(logged("ads: invalid ad unit id 'interstitial-unit' for a interstitial ad"));
}

TEST_F(AdNetworkTest, AnswersComeAfterTheLatencyInRealTimeAndNotForAnAdGone) {
  net.settings.latency = 0.5;
  e.time.timeScale = 0;  // the network does not wait on the game
  auto kept = net.createInterstitial(kUnit);
  auto dropped = net.createInterstitial(kUnit);
  int keptLoaded = 0, droppedLoaded = 0;
  const Connection k = kept->onAdLoaded.connect([&] { ++keptLoaded; });
  const Connection d = dropped->onAdLoaded.connect([&] { ++droppedLoaded; });
  kept->loadAd({});
  dropped->loadAd({});
  // Destroyed while its answer is still pending, so droppedLoaded must stay at zero.
  dropped->destroy();
  // The frames here last 1/60 s, so 29 of them fall just short of the half second and the 30th
  // reaches it.
  e.frames(29);  // 0.483 s
  EXPECT_FALSE(kept->isLoaded());
  e.frames(1);  // 0.5 s
  EXPECT_TRUE(kept->isLoaded());
  EXPECT_EQ(keptLoaded, 1);
  EXPECT_EQ(droppedLoaded, 0);

  // An ad the game lets go of before its answer is simply not told.
  auto brief = net.createInterstitial(kUnit);
  const Connection b = brief->onAdLoaded.connect([&] { ADD_FAILURE() << "told after it was gone"; });
  brief->loadAd({});
  // Releases the last owner while the answer is pending; the 40 frames after it, about 0.67 s, run
  // past the time it was due.
  brief.reset();
  e.frames(40);
}

TEST_F(AdNetworkTest, AnInterstitialShowsOnceAndThenIsNoLongerLoaded) {
  auto ad = net.createInterstitial(kUnit);
  int opened = 0, closed = 0;
  const Connection o = ad->onAdOpening.connect([&] { ++opened; });
  const Connection c = ad->onAdClosed.connect([&] { ++closed; });
  // Showing without a load is logged and raises neither the shown count nor any signal.
  ad->show();  // nothing loaded
  EXPECT_EQ(net.counts(AdFormat::Interstitial).shown, 0);
  EXPECT_TRUE(logged("not shown: nothing loaded"));
  ad->loadAd({});
  ad->show();
  // The first show used the ad up, so this one changes nothing and the counts below stay at one.
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(net.counts(AdFormat::Interstitial).shown, 1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdNetworkTest, RewardedVideoPaysOnlyWhenWatchedAndEachListenerHearsItOnce) {
  RewardBasedVideoAd& video = net.rewardBasedVideo();
  int rewardsA = 0, rewardsB = 0, closedA = 0;
  std::vector<Connection> listenerA, listenerB;
  auto connect = [&](std::vector<Connection>& listener, int& rewards, int* closed) {
    listener.clear();  // a listener connecting again before every load drops what it held
    listener.push_back(video.onAdRewarded.connect([&rewards](const Reward&) { ++rewards; }));
    if (closed) listener.push_back(video.onAdClosed.connect([closed] { ++*closed; }));
  };
  // Each round first drops the earlier connections, so A ends with one pair of handlers and a
  // watched video adds one reward, not three.
  for (int i = 0; i < 3; ++i) connect(listenerA, rewardsA, &closedA);
  connect(listenerB, rewardsB, nullptr);

  video.loadAd({}, testUnit(AdFormat::Rewarded));
  ASSERT_TRUE(video.isLoaded());
  video.show();
  EXPECT_FALSE(video.isLoaded());
  EXPECT_EQ(rewardsA, 1);
  EXPECT_EQ(rewardsB, 1);
  EXPECT_EQ(closedA, 1);

  // Closed early: closed, no reward. The choice holds for one ad, then the user watches again.
  listenerB.clear();
  net.settings.nextRewarded = UserAction::Close;
  video.loadAd({}, testUnit(AdFormat::Rewarded));
  video.show();
  EXPECT_EQ(rewardsA, 1);
  EXPECT_EQ(closedA, 2);
  EXPECT_TRUE(logged("ads: rewarded ca-app-pub-3940256099942544/5224354917 closed early"));
  EXPECT_EQ(net.settings.nextRewarded, UserAction::Watch);
  video.loadAd({}, testUnit(AdFormat::Rewarded));
  video.show();
  EXPECT_EQ(rewardsA, 2);
  EXPECT_EQ(rewardsB, 1);
  // The video closed early counts as shown too, next to the two that were watched.
  EXPECT_EQ(net.counts(AdFormat::Rewarded).shown, 3);
}

TEST_F(AdNetworkTest, RewardedInterstitialLoadsShowsOnceAndFailsWithoutFill) {
  std::shared_ptr<RewardedInterstitialAd> ad;
  std::string error;
  // Load hands over either an ad with empty error text or a null ad with the reason. Both are
  // copied out of the callback, so the checks can run right after the call.
  auto load = [&] {
    RewardedInterstitialAd::Load(net, testUnit(AdFormat::RewardedInterstitial), {},
                                 [&](std::shared_ptr<RewardedInterstitialAd> a, const std::string& err) {
                                   ad = std::move(a);
                                   error = err;
                                 });
  };
  net.settings.fill[size_t(AdFormat::RewardedInterstitial)] = false;
  load();
  EXPECT_FALSE(ad);
  EXPECT_EQ(error, "No fill");
  net.settings.fill[size_t(AdFormat::RewardedInterstitial)] = true;
  load();
  ASSERT_TRUE(ad);
  EXPECT_EQ(error, "");
  int earned = 0;
  ad->Show([&](const Reward&) { ++earned; });
  // A second show of the same ad pays nothing, so its callback must not run.
  ad->Show([&](const Reward&) { ++earned; });
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(net.counts(AdFormat::RewardedInterstitial).shown, 1);
  // The attempt refused for lack of fill is counted along with the one that loaded.
  EXPECT_EQ(net.counts(AdFormat::RewardedInterstitial).requested, 2);
}

TEST_F(AdNetworkTest, BannersCountWhileOnScreenAndAppearOnlyOnceLoaded) {
  net.settings.latency = 0.25;
  auto top = net.createBanner(kUnit, AdSize::SmartBanner(), AdPosition{AdPosition::Top});
  top->loadAd({});
  // A banner is live from its creation, but visible only once it is loaded and not hidden.
  EXPECT_EQ(net.visibleBanners(), 0);
  EXPECT_EQ(net.liveBanners(), 1);
  // 15 frames of 1/60 s make exactly the 0.25 s latency.
  e.frames(15);
  EXPECT_EQ(net.visibleBanners(), 1);
  auto hiddenFirst = net.createBanner(kUnit, AdSize::MediumRectangle(), AdPosition{AdPosition::Custom, 5, 5});
  hiddenFirst->loadAd({});
  // Hidden before the answer arrives, so loading must not bring it on screen; the later show does
  // that.
  hiddenFirst->hide();
  e.frames(15);
  EXPECT_TRUE(hiddenFirst->loaded());
  EXPECT_EQ(net.visibleBanners(), 1);
  hiddenFirst->show();
  EXPECT_EQ(net.visibleBanners(), 2);
  // One for each banner, with the hidden one counted only when it finally appeared.
  EXPECT_EQ(net.counts(AdFormat::Banner).shown, 2);
  top->destroy();
  EXPECT_EQ(net.visibleBanners(), 1);
  EXPECT_EQ(net.liveBanners(), 1);
}

TEST_F(AdNetworkTest, TheRunStateCarriesSettingsAndCounts) {
  net.settings.fill[size_t(AdFormat::Banner)] = false;
  net.settings.latency = 2;
  // The ad is a temporary that is gone by the end of the statement, yet its request stays counted
  // in the network.
  net.createInterstitial(kUnit)->loadAd({});
  const AdNetwork::RunState kept = net.runState();

  AdNetwork fresh(e);  // as the next launch's engine makes it
  // Takes over the settings and the counts: banner fill stays off, interstitial fill stays on, and
  // the single request is still there.
  fresh.restore(kept);
  EXPECT_FALSE(fresh.settings.fill[size_t(AdFormat::Banner)]);
  EXPECT_TRUE(fresh.settings.fill[size_t(AdFormat::Interstitial)]);
  EXPECT_EQ(fresh.settings.latency, 2);
  EXPECT_EQ(fresh.counts(AdFormat::Interstitial).requested, 1);
}

}  // namespace
}  // namespace rl::kits
