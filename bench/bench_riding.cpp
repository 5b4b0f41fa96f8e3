// A riding frame on a combat level of the GamePlay scene (career level 15): five enemies aiming and
// launching at the player's vehicle, rockets in flight, hitting and exploding, and the vehicle's gun
// firing into a tank every physics step. Budget: 15 us a frame on one core, and no heap allocation
// in a steady frame, one in which nothing is created or destroyed (a launch, a hit, a blast going)
// and no rocket starts to touch something: those copy or free objects, or open an entry in the
// physics world's tables of overlaps, by their nature.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "alloc_counter.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/gameplay/game_manager.h"
#include "game/riding/enemies.h"
#include "game/riding/player_gun.h"
#include "kits/weapons/damage_handler.h"
#include "scene_bench.h"

namespace {

using namespace rl;

using bench::library;
using bench::runUntil;

// Counts the overlaps and contacts that begin: a new pair is an entry in the physics world's tables.
int g_contacts = 0;
class ContactProbe : public Component {
 public:
  void onTriggerEnter(Collider*) override { ++g_contacts; }
  void onCollisionEnter(const Collision&) override { ++g_contacts; }
};
const auto probeRegistered = Reflect<ContactProbe, Component>("ContactProbe");

struct Battle {
  Engine e;
  game::GameManager* gm = nullptr;
  std::vector<game::EnemyLauncher*> enemies;

  bool setUp(std::string* err) {
    library().install(e);
    for (auto& a : e.assets())
      if (a->name() == "PlayerPrefsData") {
        // The settings asset names the level keys.
        const FieldInfo* sel = registry::of(*a).field("_selectedLevelNo");
        const FieldInfo* unl = registry::of(*a).field("_unlockedLevelNo");
        if (sel && unl) {
          e.store().setInt(sel->get(*a).as<std::string>(), 15);
          e.store().setInt(unl->get(*a).as<std::string>(), 15);
        }
      }
    GameObject* rocket = e.findTemplate("EnemyRocket");
    if (!rocket) return *err = "no EnemyRocket template", false;
    rocket->add<ContactProbe>();
    if (!e.loadSceneNow("GamePlay", err)) return false;
    gm = game::GameManager::instance.get();
    if (!gm) return *err = "GamePlay has no GameManager", false;
    GameObject* ok = e.find("HUD/MissionBox/MissionOK");
    Button* okButton = ok ? ok->get<Button>() : nullptr;
    if (!okButton || !runUntil(e, 12, [&] { return okButton->clickable(); }))
      return *err = "the mission's OK button never became clickable", false;
    gm->DeactiveMissionDialog();
    if (!runUntil(e, 12, [&] { return gm->StartTheGame; })) return *err = "the countdown never ended", false;
    if (!e.find("CareerLevels/CareerLevel15/Props/Enemies"))
      return *err = "career level 15 has no enemies", false;

    // The player waits mid-level, out of reach of harm; every enemy reaches it and never dies.
    GameObject* player = gm->activePlayer.get();
    player->add<ContactProbe>();
    // Held in place (rockets would push it about and spoil the aim); it still takes their hits.
    if (auto* rb = player->get<Rigidbody>()) rb->isKinematic = true;
    player->setPosition(e.find("CareerLevels/CareerLevel15")->transformPoint({0, 1, 170}));
    gm->playerHealth = 1e6f;
    for (auto* t : e.findObjectsOfType<game::EnemyLauncher>()) {
      t->maxRange = 1e6f;
      t->tankHealth = 1e9f;
      enemies.push_back(t);
    }
    if (enemies.size() != 5)
      return *err = "expected five enemies, found " + std::to_string(enemies.size()), false;

    // The gun, turned toward the tank at (-5, 210), firing.
    auto* aim = player->findChild("GunMount/GunA")->get<game::gunRotation>();
    aim->rotationX = float(std::atan2(-5.0, 40.0) * 180.0 / M_PI);
    auto* gun = player->findChild("GunMount/GunA/Muzzle")->get<game::BulletScript>();
    if (!aim || !gun) return *err = "the vehicle has no gun", false;
    gun->ShootBullets(true);
    return true;
  }

  // What tells a steady frame from one that created or destroyed something.
  struct Mark {
    size_t roots = 0;
    uint64_t ids = 0;  // which roots there are: a rocket replaced by its blast changes it
    int contacts = 0;
    bool operator==(const Mark&) const = default;
  };
  Mark mark() const {
    Mark m{e.roots(Realm::Scene).size(), 0, g_contacts};
    for (auto& r : e.roots(Realm::Scene)) m.ids = m.ids * 1000003u + std::hash<Handle>{}(r->handle());
    return m;
  }
};

void BM_RidingCombatFrame(benchmark::State& state) {
  auto b = std::make_unique<Battle>();
  std::string err;
  if (!b->setUp(&err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  Engine& e = b->e;
  e.frames(600);  // ten seconds: rockets and blasts come and go, lists reach their sizes
  size_t frames = 0, steady = 0, steadyAllocs = 0, allocs = 0;
  const float health0 = b->gm->playerHealth;
  Battle::Mark before = b->mark();

  for (auto _ : state) {
    const size_t a0 = g_allocs.load(std::memory_order_relaxed);
    e.frame();
    const size_t n = g_allocs.load(std::memory_order_relaxed) - a0;
    allocs += n;
    ++frames;
    state.PauseTiming();
    const Battle::Mark after = b->mark();
    if (after == before) {
      ++steady;
      steadyAllocs += n;
    }
    before = after;
    state.ResumeTiming();
  }
  if (e.time.timeScale != 1) state.SkipWithError("the level ended (time scale changed)");
  state.counters["allocs_per_frame"] = double(allocs) / double(std::max<size_t>(frames, 1));
  state.counters["steady_frames"] = double(steady);
  state.counters["allocs_per_steady_frame"] = double(steadyAllocs) / double(std::max<size_t>(steady, 1));
  int gunHits = 0;
  for (auto* d : e.findObjectsOfType<kits::DamageHandler>()) gunHits += d->hits;
  state.counters["gun_hits_per_frame"] = double(gunHits) / double(std::max<size_t>(frames, 1));
  state.counters["rocket_hits"] = double((health0 - b->gm->playerHealth) / 10.f);
}
BENCHMARK(BM_RidingCombatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
