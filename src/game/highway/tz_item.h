#pragma once
// Pickups on the highway: nitro, magnet or coin, consumed by the highway kit's player handler, and
// the magnet's pull that brings them to the car.
#include "engine/object.h"
#include "engine/routine.h"
#include "kits/highway/highway_item.h"

namespace rl::kits {
class HighwayPlayer;
}

namespace game {

enum class itemType { NOS = 0, Magnet = 1, Coin = 2 };

class TZ_Item : public rl::Component, public rl::kits::HighwayItem {
 public:
  itemType type = itemType::Coin;
  int amount = 1;  // what the kit adds when it consumes the item

  void start() override;
  void DestroyWithDelay();
  void PlaySound();

  rl::kits::HighwayItemKind highwayItemKind() const override;
  int highwayItemAmount() const override { return amount; }
  void highwayItemConsumed() override { DestroyWithDelay(); }

 private:
  rl::Routine expire();
};

class TZ_ItemMagnetic : public rl::Component {
 public:
  float distanceToGetAttracted = 12;
  float moveSpeed = 30;
  rl::Ref<rl::kits::HighwayPlayer> player;  // looked up on the first frame

  void start() override;
  void update() override;
  bool attracted() const { return attract; }

 private:
  bool attract = false;
};

// An empty marker: the highway kit's player handler holds a reference to it (the nitro gauge).
class TZ_NOSBinder : public rl::Component {};

}  // namespace game
