#pragma once
// What a highway road piece carries: a row of coins on one of four lanes, and one item at one of
// several points. Both roll their chance each time the piece is enabled.
#include <vector>

#include "engine/object.h"

namespace game {

class TZ_CoinSpawner : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> lane1, lane2, lane3, lane4;
  rl::Ref<rl::GameObject> coinPickup;  // template of a coin
  int probability = 0;                 // percent chance of no coins

  void onEnable() override;
  void PlaceCoins();
};

class TZ_ItemSpawner : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> spawnPositions;
  rl::Ref<rl::GameObject> itemTemplate;
  int probability = 100;  // percent chance of an item

  void onEnable() override;
  void SpawnItemAtRandomPosition();
  void SpawnItem(int index);
};

}  // namespace game
