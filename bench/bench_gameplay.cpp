// The GamePlay scene as the player meets it, on the default content:
//  - one frame while the first career level is ridden with the gas held (engine, game and kits):
//    budget 30 us on one core and no heap allocation in a steady frame;
//  - loading the scene: the first load with its parse, and cached loads (a restart, the previous
//    copy unloaded inside the timing): budget 30 ms;
//  - the first career level's scenario run in-process: budget 1,000 simulated seconds a wall second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>

#include "alloc_counter.h"
#include "app/scenario.h"
#include "app/session.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "kits/vehicle/vehicle_button.h"
#include "kits/vehicle/vehicle_controller.h"
#include "scene_bench.h"

namespace {

using namespace rl;

using bench::countObjects;
using bench::kContent;
using bench::library;
using bench::runUntil;

// A field of a reflected object read as a string ("" when it has none).
std::string textField(const Object& o, const char* field) {
  const FieldInfo* f = registry::of(o).field(field);
  if (!f) return "";
  Value v = f->get(o);
  return v.is<std::string>() ? v.as<std::string>() : "";
}

Component* componentOfClass(Engine& e, const char* cls) {
  const ClassInfo* ci = registry::byName(cls);
  return ci ? e.findObjectOfClass(*ci) : nullptr;
}

// The progress of a player about to ride the first career level: the level keys are named by the
// shared settings asset.
bool setCareerLevelOne(Engine& e, std::string* err) {
  const Object* prefs = nullptr;
  for (auto& a : e.assets())
    if (a->name() == "PlayerPrefsData") prefs = a.get();
  if (!prefs) {
    *err = "no settings asset PlayerPrefsData";
    return false;
  }
  const std::string selected = textField(*prefs, "_selectedLevelNo");
  const std::string unlocked = textField(*prefs, "_unlockedLevelNo");
  const std::string gun = textField(*prefs, "selectedGun");
  if (selected.empty() || unlocked.empty() || gun.empty()) {
    *err = "PlayerPrefsData leaves a level key unnamed";
    return false;
  }
  e.store().setInt(selected, 1);
  e.store().setInt(unlocked, 1);
  e.store().setInt(gun, 0);
  e.store().setInt("TotalCoins", 500);
  e.store().setInt("Health", 3);
  return true;
}

// GamePlay loaded on career level 1, through the cut-scenes, OK pressed, the countdown over and the
// gas held: the vehicle is on its way.
struct Ride {
  Engine e;
  GameObject* player = nullptr;  // the vehicle's root
  glm::vec3 start{0};
  glm::quat startRot{1, 0, 0, 0};
  Ref<kits::VehicleController> controller;

  bool setUp(std::string* err) {
    library().install(e);
    if (!setCareerLevelOne(e, err)) return false;
    if (!e.loadSceneNow("GamePlay", err)) return false;
    Component* gm = componentOfClass(e, "GameManager");
    if (!gm) {
      *err = "GamePlay has no active GameManager";
      return false;
    }
    GameObject* ok = e.find("HUD/MissionBox/MissionOK");
    Button* okButton = ok ? ok->get<Button>() : nullptr;
    if (!okButton) {
      *err = "no HUD/MissionBox/MissionOK button";
      return false;
    }
    if (!runUntil(e, 10, [&] { return okButton->clickable(); })) {
      *err = "the mission's OK button never became clickable";
      return false;
    }
    const OpInfo* dismiss = registry::of(*gm).op("DeactiveMissionDialog");
    if (!dismiss) {
      *err = "GameManager has no DeactiveMissionDialog";
      return false;
    }
    dismiss->call(*gm, {});
    const FieldInfo* started = registry::of(*gm).field("StartTheGame");
    if (!runUntil(e, 12, [&] { return started->get(*gm).as<bool>(); })) {
      *err = "the countdown never ended";
      return false;
    }
    bool gas = false;
    for (auto* b : e.findObjectsOfType<kits::VehicleButton>())
      if (b->role == kits::ButtonRole::Gas && b->isActiveAndEnabled()) {
        b->onPointerDown();
        gas = true;
      }
    if (!gas) {
      *err = "no active gas button";
      return false;
    }
    GameObject* tagged = e.findWithTag("Player");
    if (!tagged) {
      *err = "no active object tagged Player";
      return false;
    }
    player = tagged->root();
    start = player->position();
    startRot = player->rotation();
    for (auto* v : e.findObjectsOfType<kits::VehicleController>())
      if (v->isPlayer) controller = Ref<kits::VehicleController>(v);
    return true;
  }

  // Back to the start, at rest: the stretch of road before the first checkpoint, ridden again.
  void rewind() {
    player->setPosition(start);
    player->setRotation(startRot);
    std::vector<Rigidbody*> bodies;
    player->getAllInChildren(bodies, true);
    for (Rigidbody* b : bodies) {
      b->velocity = glm::vec3(0);
      b->angularVelocity = glm::vec3(0);
    }
  }
};

constexpr int kStretch = 150;  // frames (2.5 s) of riding from the start before rewinding

void BM_GamePlayRideFrame(benchmark::State& state) {
  auto ride = std::make_unique<Ride>();
  std::string err;
  if (!ride->setUp(&err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  Engine& e = ride->e;
  // One stretch first: what lies on it (coins) is collected, the lists reach their steady sizes.
  e.frames(kStretch);
  ride->rewind();
  e.frames(5);
  size_t allocs = 0, frames = 0;
  float topSpeed = 0;
  int n = 0;
  for (auto _ : state) {
    const size_t before = g_allocs.load(std::memory_order_relaxed);
    e.frame();
    allocs += g_allocs.load(std::memory_order_relaxed) - before;
    ++frames;
    if (++n == kStretch) {
      state.PauseTiming();
      if (auto* v = ride->controller.get()) topSpeed = std::max(topSpeed, v->currentSpeedKmh());
      ride->rewind();
      n = 0;
      state.ResumeTiming();
    }
  }
  if (ride->e.time.timeScale != 1) state.SkipWithError("the ride ended (time scale changed)");
  state.counters["allocs_per_frame"] = double(allocs) / double(std::max<size_t>(frames, 1));
  state.counters["top_kmh"] = topSpeed;
}
BENCHMARK(BM_GamePlayRideFrame)->Unit(benchmark::kMicrosecond);

bool inBuild(const Engine& e, const char* scene) {
  return e.sceneIndex(scene) >= 0;
}

// The scene a player comes to GamePlay from: the menu once the content has one.
const char* previousScene(const Engine& e) {
  return inBuild(e, "MainMenu") ? "MainMenu" : nullptr;
}

// The first load, with its parse: the content just opened and installed, the menu showing (when
// the content has one), then GamePlay, the menu unloaded inside the timing. open_install_ms is
// what came before, outside the timing.
void BM_GamePlayFirstLoad(benchmark::State& state) {
  bench::measureFirstLoad(state, "GamePlay", [](Engine& e, const content::ContentLibrary&, std::string& err) {
    return setCareerLevelOne(e, &err) && (!previousScene(e) || e.loadSceneNow(previousScene(e), &err));
  });
}
BENCHMARK(BM_GamePlayFirstLoad)->Unit(benchmark::kMillisecond);

// Cached loads, the scene left unloaded inside the timing. Arg 0: a restart, GamePlay over itself
// with no frame between; arg 1: a restart after a second of play; arg 2: from the menu into a level
// (skipped while the content has no MainMenu).
void BM_GamePlayCachedLoad(benchmark::State& state) {
  const int from = int(state.range(0));
  Engine e;
  library().install(e);
  std::string err;
  if (from == 2 && !previousScene(e)) {
    state.SkipWithError("the content has no MainMenu scene yet");
    return;
  }
  if (!setCareerLevelOne(e, &err) || !e.loadSceneNow("GamePlay", &err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  for (auto _ : state) {
    if (from != 0) {
      state.PauseTiming();
      if (from == 2 && !e.loadSceneNow(previousScene(e), &err)) {
        state.SkipWithError(err.c_str());
        break;
      }
      e.frames(60);
      state.ResumeTiming();
    }
    if (!e.loadSceneNow("GamePlay", &err)) {
      state.SkipWithError(err.c_str());
      break;
    }
  }
  state.counters["objects"] = double(countObjects(e));
}
BENCHMARK(BM_GamePlayCachedLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The first career level's scenario, in-process: every command of the script from a fresh session
// to the next-level button. Arg 0: on the content opened once (scenes parsed by an earlier run);
// arg 1: the content opened and every scene parsed inside the run, as `ridgeline run` does it.
// sim_s_per_s is simulated seconds (frames times their real duration) per wall second.
// RIDGELINE_BENCH_SCENARIO names another script.
void BM_CareerScenario(benchmark::State& state) {
  const bool fresh = state.range(0) != 0;
  const char* other = std::getenv("RIDGELINE_BENCH_SCENARIO");
  const std::string file =
      other && *other ? std::string(other) : kContent + "/../scenarios/gameplay_career_win.scn";
  std::ifstream in(file);
  if (!in) {
    state.SkipWithError(("cannot read " + file).c_str());
    return;
  }
  std::stringstream script;
  script << in.rdbuf();
  const std::string text = script.str();
  double simulated = 0;
  for (auto _ : state) {
    std::ostringstream out;
    app::SessionOptions opt;
    opt.out = &out;
    std::unique_ptr<content::ContentLibrary> own;
    if (fresh) own = content::ContentLibrary::open(kContent);
    app::Session s(fresh ? *own : library(), std::move(opt));
    std::istringstream lines(text);
    app::ScriptResult r = app::runScript(s, lines, file);
    if (r.outcome != app::ScriptResult::Passed) {
      state.SkipWithError(r.message.c_str());
      break;
    }
    simulated += s.engine().time.realTime;
  }
  state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CareerScenario)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
