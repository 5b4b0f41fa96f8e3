// Loading a scene of 5,000 objects: sections of plain objects and template copies, with literal
// fields, references by path and by id, and overrides. Budget: loaded and created under 50 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/content.h"
#include "engine/engine.h"
#include "engine/reflect.h"

namespace fs = std::filesystem;
using namespace rl;

namespace {

// Writes synthetic JSON content to the temp folder and times how long the engine takes to open,
// install and load it. BenchNote carries a field of each kind the generated JSON sets, and its
// reflected names are the keys used there. The Big scene, built once per process, serves both the
// cached and the from-nothing benchmark, while the wide benchmarks write their own folder for each
// size. Each benchmark opens a library, installs it into an engine and only then loads a scene by
// name.
class BenchNote : public Component {
 public:
  int count = 0;
  float speed = 0;
  std::string text;
  glm::vec3 dir{0};
  Color tint{1, 1, 1, 1};
  Ref<GameObject> target;
  Ref<BenchNote> peer;
  int awakes = 0;
  void awake() override { ++awakes; }
};

// Runs during static initialization, so the class is registered before main starts a benchmark.
// The awakes counter is left out, so it is not a field content can name.
const bool registered = [] {
  Reflect<BenchNote, Component>("BenchNote")
      .field("count", &BenchNote::count)
      .field("speed", &BenchNote::speed)
      .field("text", &BenchNote::text)
      .field("dir", &BenchNote::dir)
      .field("tint", &BenchNote::tint)
      .field("target", &BenchNote::target)
      .field("peer", &BenchNote::peer);
  return true;
}();

constexpr int kSections = 50;
constexpr int kPlain = 49;   // per section
constexpr int kCopies = 25;  // per section, two objects each
// A section counts itself, its plain items and two objects per copy (Coin and its child Glow): 50
// * (1 + 49 + 50) = 5000.
constexpr int kObjects = kSections * (1 + kPlain + 2 * kCopies);
static_assert(kObjects == 5000);

// The folder is written on the first call and reused afterwards; the process id in its name keeps
// concurrent runs apart.
const std::string& contentDir() {
  static const std::string dir = [] {
    fs::path d = fs::temp_directory_path() / ("rl_bench_content_" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d / "scenes");
    fs::create_directories(d / "prefabs");
    std::ofstream(d / "build.json") << R"({ "scenes": ["Big", "Empty"] })";
    std::ofstream(d / "scenes" / "Empty.json") << R"({ "objects": [] })";
    std::ofstream(d / "prefabs" / "coin.json") << R"({ "templates": [ { "name": "Coin", "tag": "Pickup",
        "components": [ { "class": "BenchNote", "count": 1, "target": "./Glow" } ],
        "children": [ { "name": "Glow", "components": [ { "class": "BenchNote", "peer": ".." } ] } ] } ] })";
    std::ostringstream s;
    s << "{ \"objects\": [\n";
    for (int i = 0; i < kSections; ++i) {
      s << (i ? ",\n" : "") << "{ \"name\": \"Section" << i << "\", \"id\": \"s" << i << "\", \"position\": ["
        << i * 10
        << ", 0, 0], \"components\": [ { \"class\": \"BenchNote\", \"text\": \"section\", \"target\": "
           "\"./Item0\" } ],"
        << " \"children\": [";
      for (int j = 0; j < kPlain; ++j) {
        s << (j ? "," : "") << "\n { \"name\": \"Item" << j << "\", \"position\": [" << j
          << ", 1, 2], \"rotation\": [0, " << j
          << ", 0], \"components\": [ { \"class\": \"BenchNote\", \"count\": " << j << ", \"speed\": 1.5,"
          << " \"dir\": [0, 0, 1], \"tint\": \"#80FF20\", \"target\": \""
          << (j ? "../Item" + std::to_string(j - 1) : std::string("..")) << "\", \"peer\": \"@s" << i
          << "\" } ] }";
      }
      // The leading comma is unconditional because the plain items always come first. The override
      // below targets Item k of the same section, so kCopies must not exceed kPlain.
      for (int k = 0; k < kCopies; ++k) {
        s << ",\n { \"template\": \"Coin\", \"name\": \"Coin" << k << "\", \"position\": [" << k << ", 0, 5],"
          << " \"components\": [ { \"class\": \"BenchNote\", \"count\": " << k << " } ],"
          << " \"overrides\": [ { \"path\": \"Glow\", \"class\": \"BenchNote\", \"target\": \"/Section" << i
          << "/Item" << k << "\" } ] }";
      }
      s << "] }";
    }
    s << "\n] }\n";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is returned.
    std::ofstream(d / "scenes" / "Big.json") << s.str();
    return d.string();
  }();
  // Constructed after dir, hence destroyed before it at exit: the path is still valid when the
  // folder is removed.
  static const struct Cleanup {
    ~Cleanup() { fs::remove_all(dir); }
  } cleanup;
  return dir;
}

size_t countObjects(const Engine& e) {
  size_t n = 0;
  // The lambda counts and returns true in a single expression, since n is at least 1 after the
  // increment.
  e.forEachObject([&](GameObject*) { return ++n > 0; }, true);
  return n;
}

// Scene JSON already read and compiled (the library keeps it): building, references, staging,
// and every component brought through creation.
void BM_LoadCachedScene(benchmark::State& state) {
  Engine e;
  auto lib = content::ContentLibrary::open(contentDir());
  lib->install(e);
  // This untimed load takes the cost of reading Big's JSON, leaving the loop to measure repeat
  // loads only.
  e.loadSceneNow("Big");
  for (auto _ : state) {
    state.PauseTiming();
    e.loadSceneNow("Empty");  // unloading the previous copy is not part of the load
    state.ResumeTiming();
    std::string err;
    if (!e.loadSceneNow("Big", &err)) state.SkipWithError(err.c_str());
  }
  // The last iteration leaves Big loaded, so a load that reported success but built too few or too
  // many objects is caught here.
  if (countObjects(e) != size_t(kObjects)) state.SkipWithError("wrong object count");
  state.counters["objects"] = double(kObjects);
}
BENCHMARK(BM_LoadCachedScene)->Unit(benchmark::kMillisecond);

// From nothing: opening the folder, installing, and the scene's first load with its JSON parse.
void BM_OpenAndFirstLoad(benchmark::State& state) {
  for (auto _ : state) {
    Engine e;
    auto lib = content::ContentLibrary::open(contentDir());
    lib->install(e);
    std::string err;
    if (!e.loadSceneNow("Big", &err)) state.SkipWithError(err.c_str());
    state.PauseTiming();
    // Shutdown is untimed and runs while lib is still alive; lib, declared after the engine, is
    // destroyed first at the end of the iteration.
    e.shutdown();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(kObjects);
}
BENCHMARK(BM_OpenAndFirstLoad)->Unit(benchmark::kMillisecond);

// Wide files: N sibling objects at the top of one scene, or N templates in one prefab file, from
// opening the folder to the scene loaded. The time per object must stay flat as N grows.
std::string wideContent(const std::string& kind, int n) {
  // The kind is part of the name, so the two wide benchmarks never share a folder; a rerun with
  // another size replaces the old one.
  fs::path d = fs::temp_directory_path() / ("rl_bench_wide_" + std::to_string(getpid()) + "_" + kind);
  fs::remove_all(d);
  fs::create_directories(d / "scenes");
  fs::create_directories(d / "prefabs");
  std::ofstream(d / "build.json") << R"({ "scenes": ["Wide"] })";
  std::ostringstream objects;
  // The same list serves as scene objects or as templates: n = 3 gives O0, O1 and O2.
  for (int i = 0; i < n; ++i) objects << (i ? ",\n" : "") << "{ \"name\": \"O" << i << "\" }";
  if (kind == "objects") {
    std::ofstream(d / "scenes" / "Wide.json") << "{ \"objects\": [\n" << objects.str() << "\n] }\n";
  } else {
    // Only one object is created here, so the time that grows with n comes from the prefab file.
    std::ofstream(d / "scenes" / "Wide.json") << R"({ "objects": [ { "template": "O0" } ] })";
    std::ofstream(d / "prefabs" / "many.json") << "{ \"templates\": [\n" << objects.str() << "\n] }\n";
  }
  return d.string();
}

void wideLoad(benchmark::State& state, const std::string& kind) {
  const int n = int(state.range(0));
  // Files are written before the loop and removed after it, keeping generation out of the timing.
  const std::string dir = wideContent(kind, n);
  for (auto _ : state) {
    Engine e;
    auto lib = content::ContentLibrary::open(dir);
    lib->install(e);
    std::string err;
    if (!e.loadSceneNow("Wide", &err)) state.SkipWithError(err.c_str());
    state.PauseTiming();
    e.shutdown();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
  // The rate is n times the iterations over the elapsed time, then inverted to seconds per object:
  // 100,000 objects at 0.2 s an iteration give 2e-6, that is 2 microseconds.
  state.counters["per_object_us"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
}
void BM_SiblingObjects(benchmark::State& state) {
  wideLoad(state, "objects");
}
BENCHMARK(BM_SiblingObjects)->Arg(100000)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
void BM_TemplatesInOneFile(benchmark::State& state) {
  wideLoad(state, "templates");
}
BENCHMARK(BM_TemplatesInOneFile)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
