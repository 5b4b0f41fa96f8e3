#pragma once
// Shared fixture of the engine-core tests: a probe component that writes its lifecycle into one
// journal, one-shot hooks to act from inside any callback, and an engine with a small build list
// whose scenes the tests describe as functions.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/reflect.h"

namespace rl::coretest {

// Every probe writes "<label>:<event>" here, in call order.
std::vector<std::string>& journal();
// The journal as one line, then emptied: each check reads what happened since the last one.
std::string takeJournal();

class Probe : public Component {
 public:
  std::string label = "p";
  Ref<GameObject> target;
  Ref<Probe> peer;
  Ref<GameObject> outside;
  bool logUpdates = true;
  bool logLifecycle = true;  // false: only operations write to the journal
  int pings = 0;
  int lastArg = 0;
  int ticks = 0;
  std::vector<uint64_t> pingFrames;
  // One-shot actions by event name ("awake", "enable", "start", "update", "late", "fixed",
  // "disable", "destroy"); each runs once, after the event is journaled.
  std::map<std::string, std::function<void(Probe&)>> hooks;

  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { hook("late"); }
  void fixedUpdate() override { hook("fixed"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }

  void Ping();
  void Pong() { journal().push_back(label + ":pong"); }
  void PingWith(int x) {
    lastArg = x;
    ++pings;
  }
  Routine Countdown();

 private:
  void note(const char* ev);
  void hook(const char* ev);
};

// A component without any of the probe's operations.
class Plain : public Component {};

// An engine with the build list {"One", "Two", "Broken"}: "Broken" always fails to build; the
// others stage whatever the test put in scenes[name].
class CoreTest : public ::testing::Test {
 public:
  CoreTest();
  ~CoreTest() override;

  Engine e;
  std::map<std::string, std::function<void(CoreTest&)>> scenes;

  // A detached object (outside any scene), with probes of the given labels.
  static std::unique_ptr<GameObject> node(std::string name, std::vector<std::string> probes = {});
  static GameObject* addChild(GameObject& parent, std::unique_ptr<GameObject> child);
  GameObject* stage(std::unique_ptr<GameObject> root);
  void load(const std::string& scene);
  static Probe* probe(GameObject* g, const std::string& label);
  void frames(int n) { e.frames(n); }
};

}  // namespace rl::coretest
