#pragma once
// The kit's own pickups on the road: nitro and, in the timed mode, clocks. Taking one switches off
// its collider, its renderer and its first child (the glow); whoever offers it again re-arms them.
#include <vector>

#include "engine/object.h"
#include "kits/highway/highway_item.h"

namespace rl::kits {

class HighwayPickup : public rl::Component, public HighwayItem {
 public:
  HighwayItemKind kind = HighwayItemKind::Nitro;
  int amount = 3;  // seconds of nitro, or seconds on the clock

  HighwayItemKind highwayItemKind() const override { return kind; }
  int highwayItemAmount() const override { return amount; }
  void highwayItemConsumed() override;
  // A clock has no use outside the timed mode: it takes itself off the road there.
  void start() override;
};

// The kit's mode menu: stores the chosen mode under "SelectedModeIndex" and marks it.
class HighwayModeMenu : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> marks;  // per mode, shown while it is the chosen one

  void onEnable() override;
  void SelectMode(int mode);

 private:
  void showMarks(int mode);
};

}  // namespace rl::kits
