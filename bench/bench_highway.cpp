// The highway run as the player meets it, on the default content with 200 traffic cars:
//  - one frame while the car drives at 100 km/h between two lanes of traffic in both directions
//    (every traffic car moved and checked, near misses counted, the coins and items the road has
//    spawned so far alive, the HUD kept current): budget 40 us on one core and no heap allocation
//    in a steady frame. A frame in which a piece of road moves ahead creates that piece's coins and
//    item (which start their 60 s on the next frame), and one in which a coin left on the road
//    reaches its 60 s is destroyed: those frames create, start or remove objects, which allocates,
//    and are counted apart. What a steady frame still allocates comes from the power-up rotation
//    showing or hiding a pickup, a few frames a minute.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

#include "alloc_counter.h"
#include "content/content.h"
#include "engine/engine.h"
#include "kits/highway/highway.h"

namespace {

using namespace rl;

const content::ContentLibrary& library() {
  static const auto lib = content::ContentLibrary::open(RIDGELINE_SOURCE_CONTENT_DIR);
  return *lib;
}

constexpr int kTrafficCars = 200;

struct Run {
  Engine e;
  Ref<kits::HighwayPlayer> player;
  Ref<kits::HighwayRoad> road;
  Ref<kits::HighwayTraffic> traffic;

  bool setUp(std::string* err) {
    library().install(e);
    // A mission past the list has no goal: no win ends the run.
    e.store().setInt("SelectedMissionLevel", 1000);
    if (!e.loadSceneNow("HighWaySunny", err)) return false;
    kits::HighwayGameplay* g = kits::HighwayGameplay::instance.get();
    if (!g || !g->traffic || !g->road || !g->playerHandler()) {
      *err = "HighWaySunny has no highway kit with traffic, road and player";
      return false;
    }
    g->traffic->carCount = kTrafficCars;  // read when the traffic starts, on the first frame
    traffic = g->traffic;
    road = g->road;
    kits::HighwayPlayer* p = g->playerHandler();
    player = p;
    // On the centre line, between the two middle lanes: the cars of both pass close (near misses)
    // and none can hit the car, so the run goes on for as long as the benchmark needs.
    p->width = 0;
    p->length = 0;
    glm::vec3 at = p->gameObject()->position();
    at.x = 0;
    p->gameObject()->setPosition(at);
    p->cruiseKmh = p->minKmh = p->maxKmh = 100;
    p->speedKmh = 100;
    e.frame();
    g->StartRun();
    if (traffic->carsInUse() != kTrafficCars) {
      *err = "the traffic did not build its 200 cars";
      return false;
    }
    return true;
  }
};

void BM_HighwayFrame200Cars(benchmark::State& state) {
  auto run = std::make_unique<Run>();
  std::string err;
  if (!run->setUp(&err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  Engine& e = run->e;
  // A minute of driving first: the road has turned over a few times, the coins it spawned live
  // out their time, every list has reached its steady size.
  e.frames(3600);
  size_t steadyAllocs = 0, steadyFrames = 0, roadFrames = 0, roadAllocs = 0;
  bool spawned = false;  // the last frame created objects: this one starts them
  for (auto _ : state) {
    const int moved = run->road->piecesMoved;
    const size_t objects = e.roots(Realm::Scene).size();  // spawned coins and items are roots
    const size_t before = g_allocs.load(std::memory_order_relaxed);
    e.frame();
    const size_t allocs = g_allocs.load(std::memory_order_relaxed) - before;
    const bool starting = spawned;
    spawned = run->road->piecesMoved != moved || e.roots(Realm::Scene).size() != objects;
    if (spawned || starting) {
      ++roadFrames;
      roadAllocs += allocs;
    } else {
      ++steadyFrames;
      steadyAllocs += allocs;
    }
  }
  const kits::HighwayPlayer* p = run->player.get();
  if (!p || p->dead) state.SkipWithError("the run ended");
  state.counters["allocs_per_steady_frame"] =
      double(steadyAllocs) / double(std::max<size_t>(steadyFrames, 1));
  state.counters["allocs_per_spawn_frame"] = double(roadAllocs) / double(std::max<size_t>(roadFrames, 1));
  state.counters["spawn_frames"] =
      double(roadFrames) / double(std::max<size_t>(roadFrames + steadyFrames, 1));
  state.counters["near_misses"] = p ? p->nearMiss : 0;
  state.counters["km"] = p ? p->distance : 0;
}
BENCHMARK(BM_HighwayFrame200Cars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
