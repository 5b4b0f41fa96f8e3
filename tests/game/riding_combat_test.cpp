/*
 * Checks enemy vehicles, their rockets, the saucer and the player's guns against a small scene
 * with one player. Enemies find their target through GameManager, compare a squared distance with
 * their range and launch clones of the rocket template at a fixed rate. Launches and wrecks are
 * observed by counting objects by name, while collisions and damage are mostly driven by calling
 * the handlers directly. Destroyed objects are looked for after a further frame, since removal
 * takes effect there.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/gameplay/game_manager.h"
#include "game/riding/enemies.h"
#include "game/riding/player_gun.h"

namespace {

using game::EnemyTanFreeMode;
using game::EnemyTankdrone;

// Counts exact name matches, so a clone is found under its template's name with "(Clone)" added.
// Returning true keeps the walk going through the remaining objects.
size_t named(rl::Engine& e, const std::string& name) {
  size_t n = 0;
  e.forEachObject([&](rl::GameObject* g) {
    n += g->name() == name;
    return true;
  });
  return n;
}

// A player vehicle known to GameManager, a rocket template and a wreck template.
class Combat : public ::testing::Test {
 protected:
  Combat() {
    e.time.frameDuration = 0.02f;
    rl::GameObject* gmObj = e.create("GameManager");
    // The component is added while its object is inactive, so that it wakes when the object is
    // switched on. Health is set after that, so waking cannot overwrite it.
    gmObj->setActive(false);
    gm = gmObj->add<game::GameManager>();
    gmObj->setActive(true);
    gm->playerHealth = 100;
    player = e.create("Player");
    player->tag = "Player";
    player->add<rl::BoxCollider>();
    gm->activePlayer = player;

    auto rocketT = std::make_unique<rl::GameObject>("Rocket");
    // Without gravity a launched rocket does not drop out of its path during the frames a test
    // runs.
    rocketT->add<rl::Rigidbody>()->useGravity = false;
    rocketT->add<rl::BoxCollider>()->size = glm::vec3(0.2f);
    rocketT->add<game::EnemyMissileMovertank>();
    rocket = e.addTemplate(std::move(rocketT));
    wreck = e.addTemplate(std::make_unique<rl::GameObject>("Wreck"));
    // Drops whatever the setup logged, so a test that counts errors starts from zero.
    e.platform.log.clear();
  }

  // Fills in the enemy before any frame has run, so it starts with its rocket, pivot and health
  // set. The pivot sits one unit ahead of the enemy, and a fire rate of 1 spaces launches a second
  // apart.
  template <class T>
  T* enemyAt(glm::vec3 p, float health = 50) {
    rl::GameObject* g = e.create("Enemy");
    g->setPosition(p);
    rl::GameObject* pivot = e.create("Pivot", g);
    pivot->localPosition = {0, 0, 1};
    T* t = g->add<T>();
    t->rocket = rocket;
    t->WeaponsPivot = {pivot};
    t->tankHealth = health;
    t->fireRate = 1;
    return t;
  }

  rl::Engine e;
  game::GameManager* gm = nullptr;
  rl::GameObject* player = nullptr;
  rl::GameObject* rocket = nullptr;
  rl::GameObject* wreck = nullptr;
};

TEST_F(Combat, RangeIsASquaredDistance) {
  struct Case {
    float distance, maxRange;
    bool inRange;
  };
  // The limit is compared with the distance squared and is itself excluded: 19 gives 361, under
  // 400, while 20 gives exactly 400 and is out. Likewise 4.9 gives 24.01, under 25.
  for (const Case c : {Case{19, 400, true}, Case{21, 400, false}, Case{19.99f, 400, true},
                       Case{20, 400, false}, Case{0, 400, true}, Case{5, 25, false}, Case{4.9f, 25, true}}) {
    SCOPED_TRACE(testing::Message() << c.distance << " against " << c.maxRange);
    game::EnemyTankdrone d;
    d.maxRange = c.maxRange;
    EXPECT_EQ(d.InRange({c.distance, 0, 0}), c.inRange);
  }
}

TEST_F(Combat, FiresOnlyInRangeAtTheFireRateAndNotWhenDead) {
  // The player starts at the origin, so the squared distance is 441; moving to z = 2 makes it 361.
  // The enemy's default range lies between the two.
  auto* tank = enemyAt<EnemyTanFreeMode>({0, 0, 21});
  e.frame();
  EXPECT_EQ(named(e, "Rocket(Clone)"), 0u) << "21 units away is out of range";
  player->setPosition({0, 0, 2});  // 19 units
  e.frame();
  EXPECT_EQ(named(e, "Rocket(Clone)"), 1u);
  EXPECT_TRUE(tank->isInRange);
  EXPECT_EQ(tank->target.get(), player);
  e.frames(20);  // 0.4 s: the next launch waits for the fire rate
  // At most one rather than exactly one, as the first rocket may already be gone by now.
  EXPECT_LE(named(e, "Rocket(Clone)"), 1u);
  tank->dead = true;
  // 1.2 s on top of the 0.4 s above passes the moment of the next launch, so a living enemy would
  // have fired.
  e.frames(60);
  EXPECT_EQ(named(e, "Rocket(Clone)"), 0u) << "a dead enemy launches nothing";
}

TEST_F(Combat, EnemiesIdleWithoutAnActivePlayer) {
  // Five units is well within range, so the inactive player is the reason for the silence.
  auto* drone = enemyAt<EnemyTankdrone>({0, 0, 5});
  player->setActive(false);  // swapped away: GameManager still names it
  e.frames(5);
  EXPECT_EQ(named(e, "Rocket(Clone)"), 0u);
  EXPECT_EQ(drone->target.get(), nullptr);
}

TEST_F(Combat, TwoBlowsInOneFrame) {
  // Both enemies stand some 50 units off, out of range, so no rocket interferes with the counts.
  auto* tank = enemyAt<EnemyTanFreeMode>({0, 0, 50}, 50);
  tank->DestoryObject = wreck;
  auto* drone = enemyAt<EnemyTankdrone>({10, 0, 50}, 50);
  tank->ReduceEnemyHealthTank(60);
  tank->ReduceEnemyHealthTank(60);
  drone->ReduceEnemyHealthTank(60);
  drone->ReduceEnemyHealthTank(60);
  // 50 - 60 would be -10; health stops at 0, and the second blow finds it there.
  EXPECT_EQ(tank->tankHealth, 0);
  EXPECT_TRUE(drone->dead);
  e.frame();
  // The drone was given no wreck template, so both clones come from the tank.
  EXPECT_EQ(named(e, "Wreck(Clone)"), 2u) << "a tank found at 0 twice leaves two wrecks";
  EXPECT_EQ(named(e, "Enemy"), 0u);
}

TEST_F(Combat, DamageShowsOnTheHealthBarAndKillsAtZero) {
  auto* drone = enemyAt<EnemyTankdrone>({0, 0, 50}, 30);
  auto* bar = e.create("Bar")->add<rl::Slider>();
  bar->maxValue = 100;
  drone->healthSlider = bar;
  drone->ReduceEnemyHealthTank(10);
  EXPECT_FLOAT_EQ(bar->value, 20);
  EXPECT_FALSE(drone->dead);
  // Exactly the remaining 20, which shows that reaching zero is enough to kill.
  drone->ReduceEnemyHealthTank(20);
  EXPECT_TRUE(drone->dead);
  EXPECT_FLOAT_EQ(drone->tankHealth, 0);
}

TEST_F(Combat, RocketHurtsOnlyThePlayerAndAlwaysGoes) {
  struct Case {
    const char* tag;
    float health;
  };
  for (const Case c : {Case{"Player", 90}, Case{"Untagged", 100}}) {
    SCOPED_TRACE(c.tag);
    gm->playerHealth = 100;
    // glm takes w first, so this quaternion is the identity rotation.
    rl::GameObject* r = e.instantiate(*rocket, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    rl::GameObject* wall = e.create("Wall");
    wall->tag = c.tag;
    rl::Collision hit;
    hit.collider = wall->add<rl::BoxCollider>();
    hit.gameObject = wall;
    r->get<game::EnemyMissileMovertank>()->onCollisionEnter(hit);
    r->get<game::EnemyMissileMovertank>()->onCollisionEnter(hit);  // a second contact in the same step
    // One hit costs 10, so a second contact that counted would leave 80 instead of 90.
    EXPECT_FLOAT_EQ(gm->playerHealth, c.health);
    e.frame();
    EXPECT_EQ(named(e, "Rocket(Clone)"), 0u);
    // Removed along with its tag before the next case, so a single wall exists at a time.
    e.destroy(wall);
    e.frame();
  }
}

TEST_F(Combat, SaucerGoesOnlyForBullets) {
  rl::GameObject* saucer = e.create("Saucer");
  auto* ufo = saucer->add<game::DestroyUFO>();
  ufo->explosion = wreck;
  for (const char* tag : {"Player", "Enemy", "Bullet"}) {
    rl::GameObject* shot = e.create("Shot");
    shot->tag = tag;
    rl::Collision c;
    c.gameObject = shot;
    c.collider = shot->add<rl::BoxCollider>();
    // All three collisions strike the same saucer before a frame passes, and the one wreck counted
    // below matches one accepted tag.
    ufo->onCollisionEnter(c);
  }
  e.frame();
  EXPECT_EQ(named(e, "Saucer"), 0u);
  EXPECT_EQ(named(e, "Wreck(Clone)"), 1u);
}

TEST_F(Combat, BulletVariants) {
  rl::GameObject* gun = e.create("Gun");
  auto* ps = gun->add<rl::ParticleSystem>();
  auto* first = gun->add<game::BulletScript>();
  auto* second = gun->add<game::BulletScript2>();
  rl::GameObject* spark = e.create("Spark");
  spark->add<rl::ParticleSystem>()->playOnAwake = false;
  first->hitEffect = spark;
  second->hitEffect = spark;
  e.frame();
  EXPECT_EQ(first->part.get(), ps);

  rl::GameObject* enemy = e.create("Tank");
  enemy->tag = "Enemy";
  // The second variant goes first, because the first one strips the tag that the check after this
  // call reads.
  second->onParticleCollision(enemy);
  EXPECT_TRUE(second->dead);
  EXPECT_EQ(enemy->tag, "Enemy") << "the second variant keeps the tag";
  first->onParticleCollision(enemy);
  EXPECT_EQ(enemy->tag, "Untagged") << "the first variant strips it";

  first->ShootBullets(true);
  EXPECT_TRUE(ps->isPlaying());
  first->ShootBullets(false);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Combat, GunYawStaysInItsLimits) {
  rl::GameObject* gunObj = e.create("Gun");
  auto* gun = gunObj->add<game::gunRotation>();
  gun->speed = 1;
  e.module<rl::Input>().setAxis("Mouse X", 50);
  // Far more frames than needed to reach the limit, so the yaw has been pressed against 60 for a
  // while.
  e.frames(200);
  EXPECT_FLOAT_EQ(gun->rotationX, 60);
  EXPECT_NEAR(gunObj->localEulerAngles().y, 60, 0.01);
  e.module<rl::Input>().setAxis("Mouse X", -50);
  // Twice as many frames, since the yaw now crosses the whole 120 degrees from 60 to -60.
  e.frames(400);
  EXPECT_FLOAT_EQ(gun->rotationX, -60);
}

TEST_F(Combat, GunChoiceShowsTheStoredGun) {
  e.store().setInt("selectedGun", 1);
  rl::GameObject* mount = e.create("Mount");
  // Kept inactive until the list is filled, so that waking finds the three guns and can apply the
  // stored index 1, which is B.
  mount->setActive(false);
  auto* guns = mount->add<game::Guns>();
  guns->_guns = {e.create("A", mount), e.create("B", mount), e.create("C", mount)};
  mount->setActive(true);
  EXPECT_EQ(game::Guns::instance.get(), guns);
  EXPECT_FALSE(guns->_guns[0]->activeSelf());
  EXPECT_TRUE(guns->_guns[1]->activeSelf());
  EXPECT_FALSE(guns->_guns[2]->activeSelf());
}

TEST_F(Combat, MissingRocketIsOneErrorNamingTheField) {
  auto* drone = enemyAt<EnemyTankdrone>({0, 0, 5});
  drone->rocket = nullptr;
  e.frames(150);  // three seconds: it would launch three times
  // One error over the whole three seconds means the problem is reported once and not at each
  // attempted launch.
  ASSERT_EQ(e.platform.log.count(rl::LogEntry::Error), 1u);
  const std::string msg = e.platform.log.entries().back().text;
  EXPECT_NE(msg.find("EnemyTankdrone"), std::string::npos) << msg;
  EXPECT_NE(msg.find("rocket"), std::string::npos) << msg;
}

}  // namespace
