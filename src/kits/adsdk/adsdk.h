#pragma once
// Mobile ad network stand-in. Nothing is shown to anyone: a banner is the state the game asked for
// (loaded, visible, destroyed), and every change is recorded and logged so a run can be checked for
// the ads it showed. Loads complete at once: the unit ids are not checked against any account.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace rl::kits {

enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom };

// The network's ad request; the game only ever sends an empty one.
struct AdRequest {
  class Builder {
   public:
    AdRequest build() const { return {}; }
  };
};

class AdNetwork;

class BannerView {
 public:
  BannerView(AdNetwork& net, std::string unitId, AdSize size, AdPosition position);
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> onAdLoaded;
  std::function<void(const std::string& error)> onAdFailedToLoad;
  std::function<void()> onAdOpening, onAdClosed, onAdLeavingApplication;

  // Loads and, unless hidden since, shows the banner. An empty unit id fails to load.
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
  void record(std::string_view what);
  AdNetwork& net_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false, hidden_ = false, destroyed_ = false;
};

class AdNetwork : public EngineModule {
 public:
  explicit AdNetwork(Engine& e) : engine_(e) {}

  std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPosition position);

  // What happened to banners, in order: "banner <unit> loaded|failed|shown|hidden|destroyed".
  std::vector<std::string> events;
  // Banners created and not destroyed. The network keeps each one until it is destroyed, as a banner
  // dropped without destroying it stays on screen.
  int liveBanners() const;
  int visibleBanners() const;
  bool bannerVisible() const { return visibleBanners() > 0; }

 private:
  friend class BannerView;
  void record(std::string line);
  Engine& engine_;
  std::vector<std::shared_ptr<BannerView>> banners_;
};

}  // namespace rl::kits
