/*
 * Checks the money a highway run earns and the timed behaviour of the objects on the road. The
 * money tests pass plain structs to functions and need no scene. The others build a small scene by
 * hand on the HighwayGame fixture, set component fields, advance the engine and look at what has
 * moved, appeared or gone. A frame lasts 0.05 s there, so frame counts stand for durations and 20
 * of them make one second. Several tests run one frame before acting, so that the new components
 * have started.
 */
#include "kits/highway/highway.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/highway/highway_money.h"
#include "game/highway/mycontroller.h"
#include "game/highway/transform_controller.h"
#include "game/highway/tz_game_over_panel.h"
#include "game/highway/tz_item.h"
#include "game/highway/tz_spawners.h"
#include "kits/imagefx/imagefx.h"

namespace {

using namespace game;

// Runs each statistic alone and then all together to show which sums it enters. In the combined
// row the money is 150 + 140 + 62 + 37 = 389. Adding 40 coins and 2 x 100 for destroyed cars gives
// the total of 629, while leaving out the 37 for the wrong way gives the currency of 352. The
// score of 50 enters none of them.
TEST(HighwayMoney, EachStatisticEarnsItsOwnAndGoesWhereItBelongs) {
  // Rates for distance, near misses, high speed and wrong way, in that order. Each product is
  // rounded down before it is summed: 12.5 x 5 and 3.75 x 10 give 62.5 and 37.5, which count as 62
  // + 37 = 99 and not 100.
  const HighwayMultipliers m{100, 20, 5, 10};
  struct Case {
    const char* run;
    HighwayRunStats s;
    int distance, nearMiss, overspeed, opposite;
    float total, money, currency;
  } cases[] = {
      {"nothing", {}, 0, 0, 0, 0, 0, 0, 0},
      {"distance, rounded down", {.distance = 0.999f}, 99, 0, 0, 0, 99, 99, 99},
      {"near misses, a plain product", {.nearMiss = 7}, 0, 140, 0, 0, 140, 140, 140},
      {"high speed", {.highSpeed = 12.5f}, 0, 0, 62, 0, 62, 62, 62},
      {"wrong way: not in Currency", {.opposite = 3.75f}, 0, 0, 0, 37, 37, 37, 0},
      {"coins: shown only", {.coins = 40}, 0, 0, 0, 0, 40, 0, 0},
      {"destroyed cars: 100 each, shown only", {.destroyed = 3}, 0, 0, 0, 0, 300, 0, 0},
      {"all together",
       {.score = 50,
        .distance = 1.5f,
        .nearMiss = 7,
        .highSpeed = 12.5f,
        .opposite = 3.75f,
        .coins = 40,
        .destroyed = 2},
       150,
       140,
       62,
       37,
       629,
       389,
       352},
      {"negative statistics count as nothing",
       {.distance = -2, .nearMiss = -3, .coins = -5, .destroyed = -1},
       0,
       0,
       0,
       0,
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    const HighwayMoney r = highwayMoney(c.s, m);
    EXPECT_EQ(r.distanceMoney, c.distance);
    EXPECT_EQ(r.nearMissMoney, c.nearMiss);
    EXPECT_EQ(r.overspeedMoney, c.overspeed);
    EXPECT_EQ(r.oppositeMoney, c.opposite);
    EXPECT_EQ(r.total, c.total);
    EXPECT_EQ(r.money, c.money);
    EXPECT_EQ(r.currency, c.currency);
  }
}

// A negative rate must not take money away, so it counts like 0. The huge run needs its limit
// applied before the conversion to int: 1e30 x INT_MAX is beyond even the range of float, and
// INT_MAX x INT_MAX would overflow an int product.
TEST(HighwayMoney, MultipliersAtZeroOrBelowEarnNothingAndHugeRunsSaturate) {
  const HighwayRunStats s{.distance = 2, .nearMiss = 3, .highSpeed = 4, .opposite = 5};
  const HighwayMoney zero = highwayMoney(s, {0, 0, 0, 0});
  EXPECT_EQ(zero.total, 0);
  const HighwayMoney negative = highwayMoney(s, {-100, -20, -5, -10});
  EXPECT_EQ(negative.money, 0);
  EXPECT_EQ(negative.total, 0);
  const HighwayMoney huge = highwayMoney({.distance = 1e30f, .nearMiss = INT_MAX}, {INT_MAX, INT_MAX, 0, 0});
  EXPECT_EQ(huge.distanceMoney, INT_MAX);
  EXPECT_EQ(huge.nearMissMoney, INT_MAX);
}

// The sum is what gets limited, not the old balance: -40 + 10 is -30 and becomes 0, where lifting
// the balance to 0 first would give 10. At the top, INT_MAX - 1 + 500 stops at INT_MAX instead of
// wrapping to a negative number.
TEST(HighwayMoney, BalancesNeverGoNegativeNorWrap) {
  EXPECT_EQ(addToBalance(10, 5), 15);
  EXPECT_EQ(addToBalance(INT_MAX - 1, 500), INT_MAX);
  EXPECT_EQ(addToBalance(-40, 10), 0);
  EXPECT_EQ(addToBalance(0, -7), 0);
}

// Each test builds its own engine, so objects left in one scene cannot reach the next test.
class HighwayGame : public ::testing::Test {
 protected:
  HighwayGame() { e.time.frameDuration = 0.05f; }

  rl::GameObject* point(const char* name, glm::vec3 at) {
    rl::GameObject* g = e.create(name);
    g->setPosition(at);
    return g;
  }
  // The roots of the scene with that name.
  int rootsNamed(const std::string& name) {
    int n = 0;
    // Skips roots already marked as destroyed, which may still be in the list.
    for (auto& r : e.roots(rl::Realm::Scene))
      if (r->name() == name && !r->destroyed()) ++n;
    return n;
  }

  rl::Engine e;
};

// Each enable rolls 0 to 100: a coin row when the roll is at least `probability`, an item when
// `probability` is at least the roll. So coins at 0 and an item at 100 come on every enable, the
// other ends once in 101, and what an enable places is one whole lane of coins and one item on a
// spot of the list.
TEST_F(HighwayGame, SpawnersRollTheirChanceOnEveryEnable) {
  // Twice the 101 possible rolls, so an outcome with one chance in 101 is expected about twice.
  constexpr int kEnables = 202;
  // The test owns both templates, so they outlive the spawners that are rebuilt for every case.
  auto coin = std::make_unique<rl::GameObject>("Coin");
  auto item = std::make_unique<rl::GameObject>("Item");
  struct Case {
    int probability;
    int minRows, maxRows, minItems, maxItems;  // bounds over kEnables enables
  } cases[] = {
      {0, kEnables, kEnables, 0, 12},  // an item once in 101: about 2
      {30, 100, 180, 30, 95},          // rows 70 in 101 (about 140), items 31 in 101 (about 62)
      {100, 0, 12, kEnables, kEnables},
  };
  // A fixed seed makes the rolls the same on every run, so the bounds cannot fail now and then by
  // chance.
  e.platform.random.seed(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probability);
    rl::GameObject* row = e.create("Row");
    // Inactive before the spawner is added, so that it cannot roll while its lanes are still
    // empty. The item spot below is prepared the same way.
    row->setActive(false);
    auto* coins = row->add<TZ_CoinSpawner>();
    coins->coinPickup = coin.get();
    coins->probability = c.probability;
    std::vector<rl::Ref<rl::GameObject>>* lanes[] = {&coins->lane1, &coins->lane2, &coins->lane3,
                                                     &coins->lane4};
    for (int l = 0; l < 4; ++l)
      for (int k = 0; k <= l; ++k)
        lanes[l]->emplace_back(point("P", {float(l), 0, float(k)}));  // lane l at x = l: l + 1 coins
    rl::GameObject* spot = e.create("Spot");
    spot->setActive(false);
    auto* items = spot->add<TZ_ItemSpawner>();
    items->itemTemplate = item.get();
    items->probability = c.probability;
    items->spawnPositions = {point("S0", {0, 0, 5}), point("S1", {1, 0, 5})};

    int rows = 0, placedItems = 0;
    // New clones join the end of the roots, so whatever lies from this index on came from the
    // current enable.
    size_t seen = e.roots(rl::Realm::Scene).size();
    for (int enable = 0; enable < kEnables; ++enable) {
      row->setActive(true);
      spot->setActive(true);
      // Switched off again so that the next setActive(true) is a new enable with a new roll.
      row->setActive(false);
      spot->setActive(false);
      std::vector<glm::vec3> newCoins, newItems;
      const auto& roots = e.roots(rl::Realm::Scene);
      // Coins and items are the only things spawned in this loop, so a root that is not a coin
      // clone is taken for an item.
      for (size_t i = seen; i < roots.size(); ++i)
        (roots[i]->name() == "Coin(Clone)" ? newCoins : newItems).push_back(roots[i]->position());
      seen = roots.size();
      if (!newCoins.empty()) {
        ++rows;
        const float lane = newCoins.front().x;  // one whole lane: all its points, no other
        // Lane 2, for example, has x = 2 and must give 3 coins. The count catches a partly filled
        // lane, and the comparison of x below catches a mix of lanes.
        EXPECT_EQ(newCoins.size(), size_t(lane) + 1);
        for (const glm::vec3& p : newCoins) EXPECT_EQ(p.x, lane);
      }
      ASSERT_LE(newItems.size(), 1u);
      if (!newItems.empty()) {
        ++placedItems;
        EXPECT_EQ(newItems[0].z, 5);
        EXPECT_TRUE(newItems[0].x == 0 || newItems[0].x == 1);
      }
    }
    // Where the table has equal bounds the outcome is certain: at probability 0 a single enable
    // without a coin row fails the test. The other bounds leave room for chance.
    EXPECT_GE(rows, c.minRows);
    EXPECT_LE(rows, c.maxRows);
    EXPECT_GE(placedItems, c.minItems);
    EXPECT_LE(placedItems, c.maxItems);
    // Removes this case's spawners, points and clones, so the next probability starts from a
    // cleared scene.
    for (auto& r : e.roots(rl::Realm::Scene)) e.destroy(r.get());
    e.frame();
  }
}

// The list has two entries, so 2 lies just past its end, -1 before its start, and 1 names an empty
// entry. The final call with 0 shows that the spawner does work and that the earlier calls were
// refused because of their index.
TEST_F(HighwayGame, AnItemSpotOutsideTheListOrGoneSpawnsNothing) {
  auto item = std::make_unique<rl::GameObject>("Item");
  auto* s = e.create("Spot")->add<TZ_ItemSpawner>();
  s->itemTemplate = item.get();
  s->spawnPositions = {point("S0", {0, 0, 0}), nullptr};
  s->SpawnItem(2);
  s->SpawnItem(-1);
  s->SpawnItem(1);
  EXPECT_EQ(rootsNamed("Item(Clone)"), 0);
  s->SpawnItem(0);
  EXPECT_EQ(rootsNamed("Item(Clone)"), 1);
}

// Two equal items run side by side, one taken and one left alone. Taking hides the model at once,
// but the object stays for three seconds while its sound plays. The Refs turn false when their
// object is destroyed, which is how the test sees the end.
TEST_F(HighwayGame, AnItemLastsSixtySecondsOrGoesThreeSecondsAfterItIsTaken) {
  auto makeItem = [&] {
    rl::GameObject* g = e.create("Item");
    g->add<rl::AudioSource>()->clip =
        static_cast<rl::AudioClip*>(e.addAsset(std::make_unique<rl::AudioClip>()));
    e.create("Model", g);
    return g->add<TZ_Item>();
  };
  rl::Ref<TZ_Item> untouched = makeItem();
  rl::Ref<TZ_Item> taken = makeItem();
  e.frame();
  taken->highwayItemConsumed();
  EXPECT_FALSE(taken->gameObject()->child(0)->activeSelf());
  EXPECT_TRUE(taken->gameObject()->get<rl::AudioSource>()->isPlaying());
  e.frames(59);  // 2.95 s
  EXPECT_TRUE(taken);
  e.frames(2);
  EXPECT_FALSE(taken);
  // With the 62 frames already run this makes 1199, or 59.95 s, just short of the limit. The three
  // frames after it lead to 60.1 s.
  e.frames(1200 - 62 - 1);
  EXPECT_TRUE(untouched);
  e.frames(3);
  EXPECT_FALSE(untouched);
}

// The magnet decides only whether an item gets caught. At 10 m nothing happens with a reach of 8,
// at 7.9 m the item is caught, and from then on it follows the car even with the magnet off.
TEST_F(HighwayGame, AMagnetPullsWhatItCaughtEvenAfterItRunsOut) {
  rl::GameObject* kit = e.create("Kit");
  auto* gp = kit->add<rl::kits::HighwayGameplay>();
  gp->waitForStart = true;
  rl::GameObject* car = e.create("Car");
  auto* p = car->add<rl::kits::HighwayPlayer>();
  gp->player = car;
  rl::GameObject* coin = point("Coin", {0, 0, 10});
  auto* m = coin->add<TZ_ItemMagnetic>();
  m->distanceToGetAttracted = 8;
  m->moveSpeed = 0;  // content that gives none gets 30
  e.frame();
  EXPECT_EQ(m->moveSpeed, 30);
  // The test never sets this field; the item has to find the player by itself.
  EXPECT_EQ(m->player.get(), p);
  p->magnet = true;
  e.frames(3);
  EXPECT_FALSE(m->attracted()) << "10 m is beyond the reach of 8";
  coin->setPosition({0, 0, 7.9f});
  e.frame();
  EXPECT_TRUE(m->attracted());
  p->magnet = false;
  // Read after the magnet is switched off, so the next 30 x 0.05 = 1.5 m can come only from the
  // earlier catch.
  const float before = coin->position().z;
  e.frame();
  EXPECT_NEAR(coin->position().z, before - 30 * 0.05f, 1e-4f);
  // Ten frames allow 15 m of travel, more than the distance left, so the item would overshoot the
  // car if its step were not limited.
  e.frames(10);
  EXPECT_EQ(coin->position(), car->position()) << "it arrives and stays";
}

// Follows the show from start to end: body and skin hidden, blur on, buttons off, then everything
// restored together. The power-up buttons sit on a separate object that the test never hands to
// the transformation, so it has to reach them on its own.
TEST_F(HighwayGame, TheTransformationHidesTheCarAndBlursTheCameraForItsWholeShow) {
  rl::GameObject* kit = e.create("Kit");
  auto* gp = kit->add<rl::kits::HighwayGameplay>();
  rl::GameObject* camObj = e.create("Camera");
  auto* cam = camObj->add<rl::kits::HighwayCarCamera>();
  auto* blur = camObj->add<rl::kits::FastMotionBlur>();
  // Off at the start, so that finding it enabled later proves the transformation did it.
  blur->setEnabled(false);
  cam->fastMotionBlur = blur;
  gp->carCamera = cam;
  rl::GameObject* buttons = e.create("PowerUps");
  auto* power = buttons->add<mycontroller>();
  power->_fire = e.create("Fire");
  power->_nos = e.create("Nitro");

  rl::GameObject* car = e.create("Car");
  auto* t = car->add<transformController>();
  auto* body = e.create("Body", car)->add<rl::MeshRenderer>();
  auto* skin = e.create("Skin", car)->add<rl::MeshRenderer>();
  t->_carMeshes = {body};
  t->_carSkinnedMeshes = {skin};
  rl::GameObject* morph = e.create("Morph", car);
  morph->add<rl::Animator>();
  morph->setActive(false);
  t->_transFormation = morph;
  t->_robot = e.create("Robot", car);
  t->_robot->setActive(false);
  t->guns = e.create("Guns", car);
  e.frame();

  t->_startTransformation();
  EXPECT_TRUE(blur->enabled());
  EXPECT_FALSE(body->enabled());
  EXPECT_FALSE(skin->enabled());
  EXPECT_TRUE(morph->get<rl::Animator>()->triggerSet("carToRobo"));
  EXPECT_FALSE(power->_fire->activeSelf());
  EXPECT_FALSE(power->_nos->activeSelf());
  // 222 frames, or 11.1 s: the return trigger has been set, but car and camera are still in the
  // show's state.
  e.frames(int(11.1f / 0.05f));
  EXPECT_TRUE(blur->enabled());
  EXPECT_FALSE(body->enabled());
  EXPECT_TRUE(morph->get<rl::Animator>()->triggerSet("roboToCar"));
  // Now at 11.4 s, so the show has to end between the two checks.
  e.frames(6);
  EXPECT_FALSE(blur->enabled());
  EXPECT_TRUE(body->enabled());
  EXPECT_TRUE(skin->enabled());
  EXPECT_TRUE(t->guns->activeSelf());
  EXPECT_TRUE(power->_fire->activeSelf());
  EXPECT_FALSE(morph->activeSelf());
}

// The panel has neither labels nor kit, yet the payout must go through: TotalCoins rises from 100
// by the 500 kept in Reward2. With every multiplier at 0 the distance of 2 earns nothing, so the
// total it would show is just the 9 coins. Each gap must leave its reason in the log.
TEST_F(HighwayGame, TheResultsPanelPaysEvenWithMissingLabelsAndNoKitAndSaysWhy) {
  e.store().setInt("TotalCoins", 100);
  e.store().setInt("Currency", 5);
  rl::GameObject* panel = e.create("Results");
  panel->add<TZ_GameOverPanel>();
  rl::GameObject* car = e.create("Car");
  auto* p = car->add<rl::kits::HighwayPlayer>();
  p->distance = 2;
  p->coins = 9;
  e.frame();
  // The signal is reached without a kit object, so a death can be reported in a scene that has
  // none.
  rl::kits::HighwayGameplay::playerDied().emit(*p);
  e.frames(21);  // 1.05 s
  EXPECT_EQ(e.store().getInt("TotalCoins"), 600);
  EXPECT_EQ(e.store().getInt("Reward2"), 500);
  EXPECT_EQ(e.store().getInt("Currency"), 5) << "no multipliers without the kit";
  const auto& log = e.platform.log;
  EXPECT_TRUE(log.contains("the highway kit has no properties object: every multiplier counts as 0"));
  EXPECT_TRUE(log.contains("field totalMoney is not set; the panel does not show 9"));
  EXPECT_TRUE(log.contains("field content is not set; the results stay hidden"));
  EXPECT_TRUE(log.contains("the distance multiplier mD is 0: no distance money"));

  // Disabled, it hears no more deaths.
  panel->setActive(false);
  rl::kits::HighwayGameplay::playerDied().emit(*p);
  panel->setActive(true);
  // 1.5 s is longer than the 1.05 s within which the first payout arrived, so a second one would
  // have shown by now.
  e.frames(30);
  EXPECT_EQ(e.store().getInt("Reward2"), 500);
}

}  // namespace
