// One steady frame of the engine core: 1,000 objects with an every-frame behaviour and 1,000 routines
// waiting. Reports heap allocations per frame (the target is none) next to the time per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/engine.h"
#include "engine/reflect.h"

namespace {
std::atomic<size_t> g_allocs{0};

void* countedAlloc(size_t n, size_t align = 0) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (n == 0) n = 1;
  void* p = align ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(size_t n) {
  return countedAlloc(n);
}
void* operator new[](size_t n) {
  return countedAlloc(n);
}
void* operator new(size_t n, std::align_val_t a) {
  return countedAlloc(n, size_t(a));
}
void* operator new[](size_t n, std::align_val_t a) {
  return countedAlloc(n, size_t(a));
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  try {
    return countedAlloc(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  try {
    return countedAlloc(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace {

// Moves its object a little every frame and keeps one routine asleep.
class Drifter : public rl::Component {
 public:
  float speed = 1;
  void start() override { startRoutine(sleep()); }
  void update() override { gameObject()->localPosition.x += speed * engine().time.deltaTime; }
  rl::Routine sleep() { co_await rl::seconds(1e9); }
};

const bool registered = [] {
  rl::Reflect<Drifter, rl::Component>("BenchDrifter").field("speed", &Drifter::speed);
  return true;
}();

void BM_SteadyFrame(benchmark::State& state) {
  const int objects = int(state.range(0));
  rl::Engine e;
  e.setBuildList({"Bench"});
  e.setSceneBuilder([objects](rl::Engine& en, const std::string&, std::string*) {
    for (int i = 0; i < objects; ++i) {
      auto g = std::make_unique<rl::GameObject>("Drifter" + std::to_string(i));
      g->add<Drifter>()->speed = 1.f + float(i % 7);
      en.stageScene(std::move(g));
    }
    return true;
  });
  if (!e.loadSceneNow("Bench")) {
    state.SkipWithError("scene did not load");
    return;
  }
  e.frames(3);  // starts run and every list reaches its steady size
  if (e.routineCount() != size_t(objects)) {
    state.SkipWithError("routines did not start");
    return;
  }
  const size_t before = g_allocs.load();
  for (auto _ : state) e.frame();
  const size_t allocs = g_allocs.load() - before;
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
  state.counters["objects"] = double(objects);
}
BENCHMARK(BM_SteadyFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
