/*
 * Plays the part of an ad network inside the process: it sends nothing out, and answers load
 * requests from the unit id and the settings. A load goes through request, which counts it and
 * decides at once whether to refuse, and the answer is then posted to arrive after the set
 * latency. frameStart must run each frame to deliver waiting answers, which update the ad and
 * raise its events. Ads that can be reloaded number their loads, so that an overtaken answer is
 * dropped. Counts, log lines and the event list all pass through AdNetwork.
 */
#include "kits/adsdk/adsdk.h"

#include <algorithm>
#include <charconv>

namespace rl::kits {

namespace {

constexpr const char* kFormatNames[kAdFormats] = {"interstitial", "banner", "rewarded",
                                                  "rewarded-interstitial"};
// Indexed by AdFormat like the names above, so both tables must keep the enum's order.
constexpr const char* kTestUnits[kAdFormats] = {
    "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/6300978111",
    "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/5354046379"};

bool allDigits(std::string_view s) {
  // The empty test is needed because all_of is true for an empty range.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Ad units read "ca-app-pub-<publisher>/<unit>", both parts decimal.
bool wellFormedUnit(std::string_view id) {
  constexpr std::string_view prefix = "ca-app-pub-";
  if (id.substr(0, prefix.size()) != prefix) return false;
  id.remove_prefix(prefix.size());
  const size_t slash = id.find('/');
  // A second slash fails too, since it lands in the unit part and is not a digit:
  // "ca-app-pub-12/34" passes, "ca-app-pub-12/3/4" does not.
  return slash != std::string_view::npos && allDigits(id.substr(0, slash)) && allDigits(id.substr(slash + 1));
}

std::optional<int> parseInt(std::string_view s, int lo, int hi) {
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed, so "50x" is refused although it starts with a number. An
  // empty text, an overflow or a value outside lo to hi gives nullopt as well.
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
  return v;
}

template <class... A, class F>
void call(const F& handler, A&&... a) {
  // A copy: the handler may replace itself, or drop the ad it belongs to.
  if (F copy = handler) copy(std::forward<A>(a)...);
}

}  // namespace

const char* formatName(AdFormat f) {
  return kFormatNames[size_t(f)];
}

std::optional<AdFormat> parseFormat(std::string_view name) {
  for (int i = 0; i < kAdFormats; ++i)
    if (name == kFormatNames[i]) return AdFormat(i);
  return std::nullopt;
}

const char* testUnit(AdFormat f) {
  return kTestUnits[size_t(f)];
}

// ---- sizes and positions ----------------------------------------------------------------------

std::optional<AdSize> AdSize::parse(std::string_view text) {
  if (text == "BANNER") return Banner();
  if (text == "SMART_BANNER") return SmartBanner();
  if (text == "MEDIUM_RECTANGLE") return MediumRectangle();
  if (text == "IAB_BANNER") return IABBanner();
  if (text == "LEADERBOARD") return Leaderboard();
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  // "320x50" gives width 320 and height 50. "320x50x2" fails, because everything after the first x
  // must be one number.
  auto w = parseInt(text.substr(0, x), 1, 4096), h = parseInt(text.substr(x + 1), 1, 4096);
  if (!w || !h) return std::nullopt;
  return AdSize{*w, *h, false};
}

std::string AdSize::text() const {
  // A full-width size is written by name, so its width and height do not appear; any other comes
  // out in the form parse reads back.
  if (fullWidth) return "SMART_BANNER";
  return std::to_string(width) + "x" + std::to_string(height);
}

namespace {
constexpr std::pair<const char*, AdPosition::Anchor> kAnchors[] = {{"Top", AdPosition::Top},
                                                                   {"Bottom", AdPosition::Bottom},
                                                                   {"TopLeft", AdPosition::TopLeft},
                                                                   {"TopRight", AdPosition::TopRight},
                                                                   {"BottomLeft", AdPosition::BottomLeft},
                                                                   {"BottomRight", AdPosition::BottomRight},
                                                                   {"Center", AdPosition::Center}};
}

std::optional<AdPosition> AdPosition::parse(std::string_view text) {
  for (auto& [name, anchor] : kAnchors)
    if (text == name) return AdPosition{anchor, 0, 0};
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  // "10,20" becomes a Custom position at 10, 20. A negative number fails the range, and "10, 20"
  // fails because from_chars does not skip spaces.
  auto x = parseInt(text.substr(0, comma), 0, 100000), y = parseInt(text.substr(comma + 1), 0, 100000);
  if (!x || !y) return std::nullopt;
  return AdPosition{Custom, *x, *y};
}

std::string AdPosition::text() const {
  for (auto& [name, a] : kAnchors)
    if (a == anchor) return name;
  // Reached by Custom, which has no entry in kAnchors.
  return std::to_string(x) + "," + std::to_string(y);
}

// ---- the network ------------------------------------------------------------------------------

AdNetwork::AdNetwork(Engine& e) : engine_(e), video_(std::make_unique<RewardBasedVideoAd>(*this)) {}

void AdNetwork::initialize(std::function<void()> done) {
  if (!initialized_) engine_.platform.log.info("ads: initialized");
  initialized_ = true;
  // Posted on every call, so a repeated initialize still gets its answer although the log line
  // appears once.
  post([done = std::move(done)] { call(done); });
}

std::shared_ptr<InterstitialAd> AdNetwork::createInterstitial(std::string unitId) {
  return std::make_shared<InterstitialAd>(*this, std::move(unitId));
}

std::shared_ptr<BannerView> AdNetwork::createBanner(std::string unitId, AdSize size, AdPosition position) {
  auto b = std::make_shared<BannerView>(*this, std::move(unitId), size, position);
  // Destroyed banners leave the list only when another is created, which is why liveBanners has to
  // filter them. The list shares ownership, so a banner the game lets go of without destroying it
  // stays alive here.
  std::erase_if(banners_, [](const std::shared_ptr<BannerView>& old) { return old->destroyed(); });
  banners_.push_back(b);
  return b;
}

void AdNetwork::restore(const RunState& s) {
  // Brings back settings and counts only; waiting answers and recorded events stay as they are.
  settings = s.settings;
  counts_ = s.counts;
}

int AdNetwork::liveBanners() const {
  return int(std::count_if(banners_.begin(), banners_.end(),
                           [](const std::shared_ptr<BannerView>& b) { return !b->destroyed(); }));
}

int AdNetwork::visibleBanners() const {
  return int(std::count_if(banners_.begin(), banners_.end(),
                           [](const std::shared_ptr<BannerView>& b) { return b->visible(); }));
}

std::optional<std::string> AdNetwork::refusal(AdFormat f, const std::string& unitId) const {
  // A unit the network does not know is the game's mistake, not bad luck: it is logged as an error.
  bool otherTestUnit = false;
  // Catches a test unit used for the wrong format, such as the banner one for an interstitial. The
  // id checks come before the fill setting, so a bad id is never reported as "No fill".
  for (int i = 0; i < kAdFormats; ++i) otherTestUnit |= i != int(f) && unitId == kTestUnits[i];
  if (unitId.empty() || !wellFormedUnit(unitId) || otherTestUnit) {
    std::string why = unitId.empty() ? std::string("no ad unit id for a ") + formatName(f) + " ad"
                                     : "invalid ad unit id '" + unitId + "' for a " + formatName(f) + " ad";
    engine_.platform.log.error("ads: " + why);
    return why;
  }
  if (!settings.fill[size_t(f)]) return std::string("No fill");
  return std::nullopt;
}

std::optional<std::string> AdNetwork::request(AdFormat f, const std::string& unitId) {
  // Counted before the check, so a refused request is still a request. The caller has to post the
  // result itself.
  count(f, &Counts::requested);
  record(f, unitId, "requested");
  return refusal(f, unitId);
}

void AdNetwork::answer(AdFormat f, const std::string& unitId, bool loaded) {
  if (loaded) count(f, &Counts::loaded);
  record(f, unitId, loaded ? "loaded" : "failed");
}

void AdNetwork::record(AdFormat f, const std::string& unitId, std::string_view what) {
  std::string line = std::string(formatName(f)) + " " + unitId + " " + std::string(what);
  engine_.platform.log.info("ads: " + line);
  // The event list gets the line without the "ads: " prefix that the log carries.
  events.push_back(std::move(line));
}

UserAction AdNetwork::takeUserAction() {
  // One use only: the chosen action goes to the next rewarded show of either format, and later
  // ones fall back to Watch.
  return std::exchange(settings.nextRewarded, UserAction::Watch);
}

void AdNetwork::post(std::function<void()> answer) {
  if (settings.latency <= 0) {
    // Without latency the answer runs inside this call, so a load can raise its events before
    // loadAd returns and handlers must be attached first.
    answer();
    return;
  }
  pending_.push_back({engine_.time.realTime + settings.latency, std::move(answer)});
}

void AdNetwork::frameStart() {
  if (pending_.empty()) return;
  // Answers due now, in the order they were posted; the ones they post in turn wait their latency.
  const double now = engine_.time.realTime + 1e-9;
  std::vector<Pending> due;
  auto split =
      std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > now; });
  std::move(split, pending_.end(), std::back_inserter(due));
  // The due answers are moved out before any of them runs, because an answer may post again and so
  // change pending_ during the loop.
  pending_.erase(split, pending_.end());
  for (Pending& p : due) p.answer();
}

// ---- interstitial -----------------------------------------------------------------------------

InterstitialAd::InterstitialAd(AdNetwork& net, std::string unitId) : net_(net), unitId_(std::move(unitId)) {}

void InterstitialAd::loadAd(const AdRequest&) {
  if (destroyed_) return;
  loaded_ = false;
  // Two quick loads take generations 1 and 2. When the first answer arrives it finds 2, does not
  // match and is dropped, so only the second raises an event.
  const int gen = ++generation_;
  std::optional<std::string> refused = net_.request(AdFormat::Interstitial, unitId_);
  // The network holds the ad only through this pointer check: the game owns it.
  net_.post([this, gen, refused, alive = std::weak_ptr<bool>(alive_)] {
    // The expired test must stay first: once the ad is gone, reading destroyed_ or generation_
    // would touch freed memory.
    if (alive.expired() || destroyed_ || gen != generation_) return;
    net_.answer(AdFormat::Interstitial, unitId_, !refused);
    if (refused) {
      onAdFailedToLoad.emit(*refused);
      return;
    }
    loaded_ = true;
    onAdLoaded.emit();
  });
}

void InterstitialAd::show() {
  if (destroyed_) return;
  if (!loaded_) {
    net_.record(AdFormat::Interstitial, unitId_, "not shown: nothing loaded");
    return;
  }
  // One load pays for one show; showing again needs a new loadAd.
  loaded_ = false;
  net_.count(AdFormat::Interstitial, &AdNetwork::Counts::shown);
  net_.record(AdFormat::Interstitial, unitId_, "shown");
  net_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired() || destroyed_) return;
    onAdOpening.emit();
    // A handler of onAdOpening may have destroyed the ad, and then no close is recorded or raised.
    if (destroyed_) return;
    net_.record(AdFormat::Interstitial, unitId_, "closed");
    onAdClosed.emit();
  });
}

void InterstitialAd::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  loaded_ = false;
  net_.record(AdFormat::Interstitial, unitId_, "destroyed");
}

// ---- banner -----------------------------------------------------------------------------------

BannerView::BannerView(AdNetwork& net, std::string unitId, AdSize size, AdPosition position)
    : net_(net), unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::loadAd(const AdRequest&) {
  if (destroyed_) return;
  // Unlike the interstitial, loaded_ is not cleared, so the banner already loaded stays up during
  // a reload and after a failed one.
  const int gen = ++generation_;
  std::optional<std::string> refused = net_.request(AdFormat::Banner, unitId_);
  net_.post([this, gen, refused, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired() || destroyed_ || gen != generation_) return;
    net_.answer(AdFormat::Banner, unitId_, !refused);
    if (refused) {
      onAdFailedToLoad.emit(*refused);
      return;
    }
    const bool wasVisible = visible();
    loaded_ = true;
    onAdLoaded.emit();
    // Compared with the state before the load, so refreshing a banner already on screen does not
    // count as another showing. Tested after the event because a handler may hide or destroy the
    // banner.
    if (!wasVisible && visible()) {
      net_.count(AdFormat::Banner, &AdNetwork::Counts::shown);
      net_.record(AdFormat::Banner, unitId_, "shown");
    }
  });
}

void BannerView::show() {
  if (destroyed_ || !hidden_) return;
  hidden_ = false;
  // With nothing loaded yet only the flag changes, and the showing is counted when the load
  // succeeds.
  if (loaded_) {
    net_.count(AdFormat::Banner, &AdNetwork::Counts::shown);
    net_.record(AdFormat::Banner, unitId_, "shown");
  }
}

void BannerView::hide() {
  if (destroyed_ || hidden_) return;
  hidden_ = true;
  if (loaded_) net_.record(AdFormat::Banner, unitId_, "hidden");
}

void BannerView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  net_.record(AdFormat::Banner, unitId_, "destroyed");
}

// ---- rewarded video ---------------------------------------------------------------------------

void RewardBasedVideoAd::loadAd(const AdRequest&, std::string unitId) {
  // There is one such object per network, so a load for a new unit replaces the earlier ad. The
  // network owns it, and so the answer needs no alive check.
  unitId_ = std::move(unitId);
  loaded_ = false;
  const int gen = ++generation_;
  std::optional<std::string> refused = net_.request(AdFormat::Rewarded, unitId_);
  net_.post([this, gen, refused] {
    if (gen != generation_) return;
    net_.answer(AdFormat::Rewarded, unitId_, !refused);
    if (refused) {
      onAdFailedToLoad.emit(*refused);
      return;
    }
    loaded_ = true;
    onAdLoaded.emit();
  });
}

void RewardBasedVideoAd::show() {
  if (!loaded_) {
    net_.record(AdFormat::Rewarded, unitId_, "not shown: nothing loaded");
    return;
  }
  loaded_ = false;
  net_.count(AdFormat::Rewarded, &AdNetwork::Counts::shown);
  net_.record(AdFormat::Rewarded, unitId_, "shown");
  // Taken when the ad is shown and not when the answer arrives, so a change made in between
  // applies to the next show.
  const UserAction user = net_.takeUserAction();
  net_.post([this, user] {
    onAdOpening.emit();
    onAdStarted.emit();
    // The reward comes after the start and before the close; an ad closed early raises onAdClosed
    // without it.
    if (user == UserAction::Watch) {
      net_.record(AdFormat::Rewarded, unitId_, "rewarded");
      const Reward reward;
      onAdRewarded.emit(reward);
    }
    net_.record(AdFormat::Rewarded, unitId_, user == UserAction::Watch ? "closed" : "closed early");
    onAdClosed.emit();
  });
}

// ---- rewarded interstitial --------------------------------------------------------------------

void RewardedInterstitialAd::Load(AdNetwork& net, std::string unitId, const AdRequest&, LoadCallback done) {
  std::optional<std::string> refused = net.request(AdFormat::RewardedInterstitial, unitId);
  // The ad object is made only on success. The callback gets either an ad and an empty reason, or
  // a null pointer and the reason for the refusal.
  net.post([&net, unitId = std::move(unitId), refused, done = std::move(done)] {
    net.answer(AdFormat::RewardedInterstitial, unitId, !refused);
    if (refused) {
      call(done, nullptr, *refused);
      return;
    }
    call(done, std::make_shared<RewardedInterstitialAd>(net, unitId), std::string());
  });
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> earned) {
  constexpr AdFormat f = AdFormat::RewardedInterstitial;
  // shown_ is never reset here, so a second showing needs a new ad from Load.
  if (shown_) {
    net_.record(f, unitId_, "not shown: shown already");
    return;
  }
  shown_ = true;
  net_.count(f, &AdNetwork::Counts::shown);
  net_.record(f, unitId_, "shown");
  const UserAction user = net_.takeUserAction();
  // Captures the network and a copy of the unit id in place of this, so the game may drop the ad
  // before the answer arrives.
  net_.post([&net = net_, unitId = unitId_, user, earned = std::move(earned)] {
    if (user == UserAction::Watch) {
      net.record(AdFormat::RewardedInterstitial, unitId, "rewarded");
      call(earned, Reward{});
    }
    net.record(AdFormat::RewardedInterstitial, unitId, user == UserAction::Watch ? "closed" : "closed early");
  });
}

}  // namespace rl::kits
