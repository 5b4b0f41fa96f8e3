/*
 * Puts copies of a template object at listed points of a road piece, choosing afresh on every
 * enable. The coin spawner picks one lane and puts a coin at each of its points, while the item
 * spawner picks a single point. Their percentages run in opposite directions: a higher probability
 * means fewer coins but more items.
 */
#include "game/highway/tz_spawners.h"

#include "engine/engine.h"
#include "engine/reflect.h"
#include "game/support.h"

namespace game {

namespace {
// 0 to 100, both ends included.
int rollPercent() {
  return rl::engine().platform.random.range(0, 101);
}
}  // namespace

void TZ_CoinSpawner::onEnable() {
  // The roll has 101 outcomes: with probability 30, rolls of 30 to 100 place coins, 71 of the 101.
  // At 100 a roll of 100 still places them.
  if (rollPercent() >= probability) PlaceCoins();
}

void TZ_CoinSpawner::PlaceCoins() {
  // The upper bound is excluded, so lane is 1 to 4 and lane - 1 indexes the table below.
  const int lane = rl::engine().platform.random.range(1, 5);
  const std::vector<rl::Ref<rl::GameObject>>* lanes[] = {&lane1, &lane2, &lane3, &lane4};
  rl::GameObject* coin = coinPickup.get();
  if (!coin) {
    MissingRef(*this, "TZ_CoinSpawner", "coinPickup", "no coins");
    return;
  }
  for (const auto& point : *lanes[lane - 1])
    if (rl::GameObject* p = point.get()) rl::engine().instantiate(*coin, p->position(), p->rotation());
}

void TZ_ItemSpawner::onEnable() {
  // At 100 this holds for every roll; at 0 it still holds for a roll of 0.
  if (probability >= rollPercent()) SpawnItemAtRandomPosition();
}

void TZ_ItemSpawner::SpawnItemAtRandomPosition() {
  // With an empty list SpawnItem rejects whatever index comes back, as none is below a size of 0.
  SpawnItem(rl::engine().platform.random.range(0, int(spawnPositions.size())));
}

void TZ_ItemSpawner::SpawnItem(int index) {
  // A point outside the list, or one that is gone, spawns nothing.
  if (index < 0 || size_t(index) >= spawnPositions.size()) return;
  rl::GameObject* p = spawnPositions[size_t(index)].get();
  if (!p) return;
  rl::GameObject* item = itemTemplate.get();
  if (!item) {
    MissingRef(*this, "TZ_ItemSpawner", "itemTemplate", "no item");
    return;
  }
  rl::engine().instantiate(*item, p->position(), p->rotation());
}

static const auto regCoins = rl::Reflect<TZ_CoinSpawner, rl::Component>("TZ_CoinSpawner")
                                 .field("lane1", &TZ_CoinSpawner::lane1)
                                 .field("lane2", &TZ_CoinSpawner::lane2)
                                 .field("lane3", &TZ_CoinSpawner::lane3)
                                 .field("lane4", &TZ_CoinSpawner::lane4)
                                 .field("coinPickup", &TZ_CoinSpawner::coinPickup)
                                 .field("probability", &TZ_CoinSpawner::probability)
                                 .op("PlaceCoins", &TZ_CoinSpawner::PlaceCoins);

static const auto regItems = rl::Reflect<TZ_ItemSpawner, rl::Component>("TZ_ItemSpawner")
                                 .field("spawnPositions", &TZ_ItemSpawner::spawnPositions)
                                 .field("itemTemplate", &TZ_ItemSpawner::itemTemplate)
                                 .field("probability", &TZ_ItemSpawner::probability)
                                 .op("SpawnItemAtRandomPosition", &TZ_ItemSpawner::SpawnItemAtRandomPosition)
                                 .op("SpawnItem", &TZ_ItemSpawner::SpawnItem);

}  // namespace game
