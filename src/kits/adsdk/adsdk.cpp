#include "kits/adsdk/adsdk.h"

#include <algorithm>

namespace rl::kits {

BannerView::BannerView(AdNetwork& net, std::string unitId, AdSize size, AdPosition position)
    : net_(net), unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::record(std::string_view what) {
  net_.record("banner " + unitId_ + " " + std::string(what));
}

void BannerView::loadAd(const AdRequest&) {
  if (destroyed_) return;
  if (unitId_.empty()) {
    net_.engine_.platform.log.error("ads: banner load failed: no ad unit id");
    record("failed");
    if (onAdFailedToLoad) onAdFailedToLoad("no ad unit id");
    return;
  }
  loaded_ = true;
  record("loaded");
  if (onAdLoaded) onAdLoaded();
  if (!hidden_) record("shown");
}

void BannerView::show() {
  if (destroyed_ || !hidden_) return;
  hidden_ = false;
  if (loaded_) record("shown");
}

void BannerView::hide() {
  if (destroyed_ || hidden_) return;
  hidden_ = true;
  if (loaded_) record("hidden");
}

void BannerView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  record("destroyed");
}

std::shared_ptr<BannerView> AdNetwork::createBanner(std::string unitId, AdSize size, AdPosition position) {
  auto b = std::make_shared<BannerView>(*this, std::move(unitId), size, position);
  std::erase_if(banners_, [](const std::shared_ptr<BannerView>& old) { return old->destroyed(); });
  banners_.push_back(b);
  return b;
}

int AdNetwork::liveBanners() const {
  return int(std::count_if(banners_.begin(), banners_.end(),
                           [](const std::shared_ptr<BannerView>& b) { return !b->destroyed(); }));
}

int AdNetwork::visibleBanners() const {
  return int(std::count_if(banners_.begin(), banners_.end(),
                           [](const std::shared_ptr<BannerView>& b) { return b->visible(); }));
}

void AdNetwork::record(std::string line) {
  engine_.platform.log.info("ads: " + line);
  events.push_back(std::move(line));
}

}  // namespace rl::kits
