#pragma once
// What the player handler consumes when the car touches it. The game's pickups implement this
// interface (the kit knows no game class); the kit reads the kind and amount, applies them, then
// tells the item it was consumed.
namespace rl::kits {

enum class HighwayItemKind { Nitro, Magnet, Coin, Clock };

class HighwayItem {
 public:
  virtual ~HighwayItem() = default;
  virtual HighwayItemKind highwayItemKind() const = 0;
  virtual int highwayItemAmount() const = 0;
  // Called after the kit has applied the item.
  virtual void highwayItemConsumed() = 0;
};

}  // namespace rl::kits
