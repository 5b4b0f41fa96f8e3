/*
 * Implements a recording probe and an engine fixture for tests of callback order. Callbacks and
 * operations append to one journal shared by the whole process, and tests compare it as text and
 * empty it between checks. The fixture clears it at both ends of a test, so nothing leaks into the
 * next one. Scenes are functions looked up by name when the engine builds them, so a test must
 * fill them in before it loads.
 */
#include "core_support.h"

namespace rl::coretest {

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

std::string takeJournal() {
  std::string s;
  for (auto& l : journal()) s += (s.empty() ? "" : " ") + l;
  journal().clear();
  return s;
}

void Probe::note(const char* ev) {
  // The filters silence only the journal line; the hook runs either way.
  if (logLifecycle && (logUpdates || std::string_view(ev) != "update")) journal().push_back(label + ":" + ev);
  hook(ev);
}

void Probe::hook(const char* ev) {
  auto it = hooks.find(ev);
  if (it == hooks.end()) return;
  // Taken out of the map before it is called, so an action that sets off the same event again does
  // not run twice, and it may put a new hook under the same name.
  auto fn = std::move(it->second);
  hooks.erase(it);
  fn(*this);
}

void Probe::Ping() {
  ++pings;
  pingFrames.push_back(engine().time.frameCount);
  journal().push_back(label + ":ping");
}

Routine Probe::Countdown() {
  for (;;) {
    ++ticks;
    co_await nextFrame();
  }
}

namespace {
const bool registered = [] {
  Reflect<Probe, Component>("CoreProbe")
      .field("label", &Probe::label)
      .field("target", &Probe::target)
      .field("peer", &Probe::peer)
      .field("outside", &Probe::outside)
      .op("Ping", &Probe::Ping)
      .op("Pong", &Probe::Pong)
      .op("PingWith", &Probe::PingWith)
      .op("Countdown", &Probe::Countdown);
  Reflect<Plain, Component>("CorePlain");
  return true;
}();
}  // namespace

CoreTest::CoreTest() {
  journal().clear();
  e.setBuildList({"One", "Two", "Broken"});
  e.setSceneBuilder([this](Engine&, const std::string& name, std::string* err) {
    if (name == "Broken") {
      *err = "broken on purpose";
      return false;
    }
    // A name without an entry still builds, as an empty scene.
    if (auto it = scenes.find(name); it != scenes.end()) it->second(*this);
    return true;
  });
}

CoreTest::~CoreTest() {
  journal().clear();
}

std::unique_ptr<GameObject> CoreTest::node(std::string name, std::vector<std::string> probes) {
  auto g = std::make_unique<GameObject>(std::move(name));
  for (auto& l : probes) g->add<Probe>()->label = l;
  return g;
}

GameObject* CoreTest::addChild(GameObject& parent, std::unique_ptr<GameObject> child) {
  // Read before ownership moves to the parent, which empties the unique_ptr.
  GameObject* raw = child.get();
  parent.adoptChildForClone(std::move(child));
  return raw;
}

GameObject* CoreTest::stage(std::unique_ptr<GameObject> root) {
  GameObject* raw = root.get();
  e.stageScene(std::move(root));
  return raw;
}

void CoreTest::load(const std::string& scene) {
  std::string err;
  ASSERT_TRUE(e.loadSceneNow(scene, &err)) << err;
}

Probe* CoreTest::probe(GameObject* g, const std::string& label) {
  if (!g) return nullptr;
  for (Probe* p : g->getAll<Probe>())
    if (p->label == label) return p;
  return nullptr;
}

}  // namespace rl::coretest
