/*
 * Drives the coin and gem pickups and the coin label on a small engine built anew for each test.
 * The fixture wires a GameManager, stores totals of 40 coins and 5 gems, and builds pickups on
 * demand. Contacts are made by calling onTriggerEnter with a tagged collider, except in one test
 * that goes through the physics world. Removal is timed by counting frames, so the numbers in the
 * tests depend on the 0.05 s frame set in the fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/gameplay/game_manager.h"
#include "game/riding/coin_pickup.h"
#include "game/riding/gems_pickup.h"
#include "game/riding/get_coins.h"

namespace {

using game::CoinPickup;
using game::GemsPickUp;

// Inactive from the start, so a component added here does not start before its fields are set. For
// the effect objects it means that an active one was switched on by the pickup.
rl::GameObject* hidden(rl::Engine& e, const char* name) {
  rl::GameObject* g = e.create(name);
  g->setActive(false);
  return g;
}

class Pickups : public ::testing::Test {
 protected:
  Pickups() {
    e.time.frameDuration = 0.05f;
    rl::GameObject* gmObj = hidden(e, "GameManager");
    gm = gmObj->add<GameManager>();
    gm->coinsText = e.create("Coins")->add<rl::Text>();
    gm->gemsText = e.create("Gems")->add<rl::Text>();
    gmObj->setActive(true);
    e.store().setInt("TotalCoins", 40);
    e.store().setInt("TotalGems", 5);
    e.platform.log.clear();
  }
  using GameManager = game::GameManager;

  rl::Collider* rider(const char* tag) {
    rl::GameObject* g = e.create(std::string(tag) + " collider");
    g->tag = tag;
    return g->add<rl::BoxCollider>();
  }
  CoinPickup* coin() {
    rl::GameObject* g = e.create("Coin");
    g->add<rl::MeshRenderer>();
    auto* c = g->add<CoinPickup>();
    c->coinAnim = hidden(e, "CoinAnim");
    c->pickupAudio1 = hidden(e, "CoinAudio");
    c->particalc50 = hidden(e, "CoinBurst");
    return c;
  }
  // Unlike the coin, the gem takes its audio source when it starts, so it is built inactive,
  // activated once complete, and given one frame before any contact.
  GemsPickUp* gem() {
    rl::GameObject* g = hidden(e, "Gem");
    g->add<rl::AudioSource>();
    e.create("Mesh", g)->add<rl::MeshRenderer>();
    auto* c = g->add<GemsPickUp>();
    c->gemsClip = static_cast<rl::AudioClip*>(e.addAsset(std::make_unique<rl::AudioClip>()));
    c->gemsClip->setName("gemClip");
    c->gemPickup = hidden(e, "GemFx");
    c->dimondAnim = hidden(e, "Sparkle");
    g->setActive(true);
    e.frame();  // started: takes its own audio source
    return c;
  }
  int coins() { return e.store().getInt("TotalCoins"); }
  int gems() { return e.store().getInt("TotalGems"); }

  rl::Engine e;
  GameManager* gm = nullptr;
};

TEST_F(Pickups, ACoinPaysTenAndGoesAfterAThirdOfASecond) {
  CoinPickup* c = coin();
  // A Ref tests false once its object is destroyed, while c would be left dangling, so the later
  // checks go through obj.
  rl::Ref<rl::GameObject> obj(c->gameObject());
  c->onTriggerEnter(rider("Player"));
  EXPECT_EQ(coins(), 50);
  EXPECT_EQ(gm->coinsText->text, "50");
  EXPECT_TRUE(c->coinAnim->activeSelf());
  EXPECT_TRUE(c->pickupAudio1->activeSelf());
  EXPECT_TRUE(c->particalc50->activeSelf());
  EXPECT_TRUE(obj->get<rl::MeshRenderer>()->enabled());  // a coin stays visible until it goes

  e.frames(5);  // 0.25 s: still there, and a second player collider pays again
  ASSERT_TRUE(obj);
  c->onTriggerEnter(rider("Player"));
  EXPECT_EQ(coins(), 60);
  // The 0.3 s wait counts from the first contact; the second one, only 0.1 s before the check,
  // does not extend it.
  e.frames(2);  // 0.35 s after the first contact
  EXPECT_FALSE(obj);
}

TEST_F(Pickups, AGemPaysTenVanishesAtOnceAndGoesAfterAThirdOfASecond) {
  GemsPickUp* g = gem();
  rl::Ref<rl::GameObject> obj(g->gameObject());
  ASSERT_EQ(g->gemsSource.get(), obj->get<rl::AudioSource>());
  g->onTriggerEnter(rider("Player"));
  EXPECT_EQ(gems(), 15);
  EXPECT_EQ(gm->gemsText->text, "15");
  EXPECT_TRUE(e.module<rl::AudioSystem>().wasPlayed("gemClip"));
  EXPECT_FLOAT_EQ(g->gemsSource->volume, 0.55f);
  EXPECT_TRUE(g->gemPickup->activeSelf());
  EXPECT_TRUE(g->dimondAnim->activeSelf());
  EXPECT_FALSE(obj->findChild("Mesh")->get<rl::MeshRenderer>()->enabled());
  e.frames(5);
  ASSERT_TRUE(obj);
  g->onTriggerEnter(rider("Player"));
  EXPECT_EQ(gems(), 25);
  e.frames(2);
  EXPECT_FALSE(obj);
}

TEST_F(Pickups, OtherTagsPassThrough) {
  CoinPickup* c = coin();
  GemsPickUp* g = gem();
  // The lower-case tag shows that the match is case-sensitive.
  for (const char* tag : {"Opponent", "Untagged", "Water", "player"}) {
    c->onTriggerEnter(rider(tag));
    g->onTriggerEnter(rider(tag));
  }
  e.frames(20);
  EXPECT_EQ(coins(), 40);
  EXPECT_EQ(gems(), 5);
  EXPECT_FALSE(c->coinAnim->activeSelf());
  EXPECT_FALSE(g->gemPickup->activeSelf());
}

TEST_F(Pickups, RemovalWaitsInGameTime) {
  CoinPickup* c = coin();
  rl::Ref<rl::GameObject> obj(c->gameObject());
  c->onTriggerEnter(rider("Player"));
  e.time.timeScale = 0;  // paused
  e.frames(20);
  EXPECT_TRUE(obj);
  e.time.timeScale = 0.5f;  // slow motion stretches the wait to 0.6 s
  // At half speed a frame adds 0.025 s of game time: 11 frames give 0.275 s and 13 give 0.325 s,
  // on either side of the 0.3 s wait.
  e.frames(11);
  EXPECT_TRUE(obj);
  e.frames(2);
  EXPECT_FALSE(obj);
}

TEST_F(Pickups, ThroughThePhysicsWorld) {
  CoinPickup* c = coin();
  c->gameObject()->get<rl::MeshRenderer>();
  auto* volume = c->gameObject()->add<rl::BoxCollider>();
  volume->isTrigger = true;
  rl::GameObject* bike = e.create("Bike");
  bike->tag = "Player";
  // From 5 units back at 10 units a second, the bike covers 10 units in the 20 frames and passes
  // through the coin, which stays at its default position.
  bike->setPosition({0, 0, -5});
  auto* rb = bike->add<rl::Rigidbody>();
  rb->useGravity = false;
  bike->add<rl::BoxCollider>();
  rb->velocity = {0, 0, 10};
  e.frames(20);
  EXPECT_EQ(coins(), 50);
}

TEST_F(Pickups, TheCoinLabelShowsTheTotalOnceAtStart) {
  rl::GameObject* g = hidden(e, "Label");
  auto* label = g->add<game::GetCoins>();
  label->coinsText = g->add<rl::Text>();
  g->setActive(true);
  e.frame();
  EXPECT_EQ(label->coinsText->text, "40");
  e.store().setInt("TotalCoins", 90);
  e.frame();
  EXPECT_EQ(label->coinsText->text, "40");
}

}  // namespace
