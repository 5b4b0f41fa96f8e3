#pragma once
// Mobile ad network stand-in. Nothing is shown to anyone: an ad is the state the game asked for
// (requested, loaded, shown, hidden, destroyed), and every change is recorded and logged as
// "ads: <format> <unit> <what>" so a run can be checked for the ads it showed.
//
// What a real network decides is set up by the run instead: whether it fills requests of each
// format, how many real seconds pass before it answers, and what the user does with a rewarded ad
// shown (watch it to the end or close it early). By default it fills everything at once and the user
// watches, so a game that never sets it up sees every ad load and every reward paid.
//
// Notifications are delivered on the main thread: at once inside the call when the latency is 0,
// otherwise at the start of the first frame whose real time has reached the answer. Nothing is
// delivered for an ad destroyed or replaced in the meantime.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/signal.h"

namespace rl::kits {

enum class AdFormat { Interstitial, Banner, Rewarded, RewardedInterstitial };
constexpr int kAdFormats = 4;

// "interstitial", "banner", "rewarded", "rewarded-interstitial".
const char* formatName(AdFormat f);
std::optional<AdFormat> parseFormat(std::string_view name);
// The network's public test unit of the format: always filled, never paid.
const char* testUnit(AdFormat f);

// A banner's size in density-independent pixels; the smart banner takes the screen's full width.
struct AdSize {
  int width = 320;
  int height = 50;
  bool fullWidth = false;

  static AdSize Banner() { return {320, 50, false}; }
  static AdSize SmartBanner() { return {0, 50, true}; }
  static AdSize MediumRectangle() { return {300, 250, false}; }
  static AdSize IABBanner() { return {468, 60, false}; }
  static AdSize Leaderboard() { return {728, 90, false}; }
  // "BANNER", "SMART_BANNER", "MEDIUM_RECTANGLE", "IAB_BANNER", "LEADERBOARD" or "WIDTHxHEIGHT"
  // (both from 1 to 4096).
  static std::optional<AdSize> parse(std::string_view text);
  std::string text() const;
  bool operator==(const AdSize&) const = default;
};

// Where a banner sits: one of the anchors, or the top-left corner at (x, y) pixels.
struct AdPosition {
  enum Anchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };
  Anchor anchor = Top;
  int x = 0, y = 0;  // Custom only

  // "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center" or "X,Y" (from 0).
  static std::optional<AdPosition> parse(std::string_view text);
  std::string text() const;
  bool operator==(const AdPosition&) const = default;
};

// The network's ad request; the game only ever sends an empty one.
struct AdRequest {
  class Builder {
   public:
    AdRequest build() const { return {}; }
  };
};

struct Reward {
  std::string type = "coins";
  double amount = 1;
};

// What the user does with a rewarded ad on screen.
enum class UserAction { Watch, Close };

class AdNetwork;

// One interstitial: load it, then show it once.
class InterstitialAd {
 public:
  InterstitialAd(AdNetwork& net, std::string unitId);
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  // Notifications: connect and keep the Connection for as long as the game listens.
  Signal<> onAdLoaded;
  Signal<const std::string&> onAdFailedToLoad;  // the network's error
  Signal<> onAdOpening, onAdClosed, onAdLeavingApplication;

  void loadAd(const AdRequest& request);
  bool isLoaded() const { return loaded_ && !destroyed_; }
  void show();     // does nothing (and says so) unless loaded; a shown ad is no longer loaded
  void destroy();  // gone for good; later calls and pending notifications do nothing

  const std::string& unitId() const { return unitId_; }
  bool destroyed() const { return destroyed_; }

 private:
  AdNetwork& net_;
  std::string unitId_;
  bool loaded_ = false, destroyed_ = false;
  int generation_ = 0;  // a new load makes the answer of an older one stale
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // answers pending check it
};

class BannerView {
 public:
  BannerView(AdNetwork& net, std::string unitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Notifications: connect and keep the Connection for as long as the game listens.
  Signal<> onAdLoaded;
  Signal<const std::string&> onAdFailedToLoad;  // the network's error
  Signal<> onAdOpening, onAdClosed, onAdLeavingApplication;

  // Loads and, unless hidden by then, shows the banner.
  void loadAd(const AdRequest& request);
  void show();
  void hide();
  void destroy();  // gone for good; later calls do nothing

  const std::string& unitId() const { return unitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool loaded() const { return loaded_; }
  bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }

 private:
  AdNetwork& net_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false, hidden_ = false, destroyed_ = false;
  int generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The network's single rewarded video. Several listeners may connect; a listener that connects again
// before every load drops its earlier Connections first, so a notification is never doubled.
class RewardBasedVideoAd {
 public:
  explicit RewardBasedVideoAd(AdNetwork& net) : net_(net) {}
  RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
  RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

  Signal<> onAdLoaded;
  Signal<const std::string&> onAdFailedToLoad;  // the network's error
  Signal<> onAdOpening, onAdStarted;
  Signal<const Reward&> onAdRewarded;
  Signal<> onAdClosed, onAdLeavingApplication;

  void loadAd(const AdRequest& request, std::string unitId);
  bool isLoaded() const { return loaded_; }
  // Plays the loaded video: opening, started, then as the user chooses either rewarded and closed,
  // or closed alone. Does nothing (and says so) when nothing is loaded.
  void show();
  const std::string& unitId() const { return unitId_; }

 private:
  AdNetwork& net_;
  std::string unitId_;
  bool loaded_ = false;
  int generation_ = 0;
};

class RewardedInterstitialAd {
 public:
  RewardedInterstitialAd(AdNetwork& net, std::string unitId) : net_(net), unitId_(std::move(unitId)) {}
  RewardedInterstitialAd(const RewardedInterstitialAd&) = delete;
  RewardedInterstitialAd& operator=(const RewardedInterstitialAd&) = delete;

  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const std::string& error)>;
  // Answers with the ad and an empty error, or with no ad and the error.
  static void Load(AdNetwork& net, std::string unitId, const AdRequest& request, LoadCallback done);

  // Shows the ad once; `earned` is called when the user watched to the end. A second show does
  // nothing (and says so).
  void Show(std::function<void(const Reward&)> earned);
  bool shown() const { return shown_; }
  const std::string& unitId() const { return unitId_; }

 private:
  AdNetwork& net_;
  std::string unitId_;
  bool shown_ = false;
};

class AdNetwork : public EngineModule {
 public:
  explicit AdNetwork(Engine& e);

  // ---- the SDK
  void initialize(std::function<void()> done);
  bool initialized() const { return initialized_; }
  std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
  std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPosition position);
  RewardBasedVideoAd& rewardBasedVideo() { return *video_; }

  // ---- what the run sets up
  struct Settings {
    std::array<bool, kAdFormats> fill{true, true, true, true};
    double latency = 0;                           // real seconds from a call to its answer
    UserAction nextRewarded = UserAction::Watch;  // for the next rewarded ad shown; then Watch again
  };
  struct Counts {
    int requested = 0, loaded = 0, shown = 0;
  };
  // Kept from one engine to the next when the game is relaunched within a run.
  struct RunState {
    Settings settings;
    std::array<Counts, kAdFormats> counts;
  };
  Settings settings;
  const Counts& counts(AdFormat f) const { return counts_[size_t(f)]; }
  RunState runState() const { return {settings, counts_}; }
  void restore(const RunState& s);

  // ---- what happened
  // In order: "<format> <unit> requested|loaded|failed|shown|hidden|closed|rewarded|destroyed".
  std::vector<std::string> events;
  // Banners created and not destroyed. The network keeps each one until it is destroyed, as a banner
  // dropped without destroying it stays on screen.
  int liveBanners() const;
  int visibleBanners() const;
  bool bannerVisible() const { return visibleBanners() > 0; }

  void frameStart() override;

 private:
  friend class InterstitialAd;
  friend class BannerView;
  friend class RewardBasedVideoAd;
  friend class RewardedInterstitialAd;

  // Counts and records a request; the failure text it will be answered with, if it will fail.
  std::optional<std::string> request(AdFormat f, const std::string& unitId);
  // Records the answer: loaded (and counted) or failed.
  void answer(AdFormat f, const std::string& unitId, bool loaded);
  std::optional<std::string> refusal(AdFormat f, const std::string& unitId) const;
  void record(AdFormat f, const std::string& unitId, std::string_view what);
  void count(AdFormat f, int Counts::*which) { ++(counts_[size_t(f)].*which); }
  UserAction takeUserAction();
  // Runs the answer now or after the latency.
  void post(std::function<void()> answer);

  struct Pending {
    double due;
    std::function<void()> answer;
  };
  Engine& engine_;
  bool initialized_ = false;
  std::array<Counts, kAdFormats> counts_{};
  std::vector<std::shared_ptr<BannerView>> banners_;
  std::unique_ptr<RewardBasedVideoAd> video_;
  std::vector<Pending> pending_;  // in the order posted; equal latencies keep it
};

}  // namespace rl::kits
