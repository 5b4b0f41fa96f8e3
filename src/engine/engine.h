#pragma once
// The engine: owns the scene tree, time, the frame loop, routines, delayed calls, scenes and the
// services (platform, progress store, modules such as physics). One engine is current at a time;
// components reach it through rl::engine().
#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/platform.h"
#include "engine/routine.h"
#include "engine/store.h"
#include "engine/timer_wheel.h"

namespace rl {

class Asset;

struct Time {
  double gameTime = 0;  // scaled seconds since launch
  double realTime = 0;  // unscaled seconds since launch
  float deltaTime = 0;  // scaled delta of the current frame (the fixed step inside physics steps)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  // The most game time physics catches up on in one frame: past it, physics steps fall behind game
  // time rather than a frame running an unbounded number of them.
  float maximumDeltaTime = 1.f / 3.f;
  float frameDuration = 1.f / 60.f;  // real duration of one frame
  uint64_t frameCount = 0;
  double fixedAccumulator = 0;
  bool inFixedStep = false;
};

// An asynchronous scene load: progress rises over a few frames and the switch happens at the end
// of the frame in which it completes.
struct AsyncLoad {
  std::string scene;
  float progress = 0;
  bool isDone = false;
  bool failed = false;
  bool allowSceneActivation = true;
  bool superseded = false;  // a scene asked for later switches instead; completes as failed then
};

// Services that take part in the frame (physics, input, ...). Created on first use per engine.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void frameStart() {}
  virtual void fixedStep(float dt) {}
  virtual void frameEnd() {}
  virtual void sceneUnloaded() {}
};

// Fills a scene with its objects (the content loader): builds the roots outside any scene and hands
// each to Engine::stageScene. Returns false with *err set on failure, having staged nothing.
using SceneBuilder = std::function<bool(Engine&, const std::string& scene, std::string* err)>;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // Inline: every component's step asks for it, most several times.
  static Engine& current() {
    assert(current_ && "no engine");
    return *current_;
  }
  static bool hasCurrent() { return current_ != nullptr; }  // some engine is alive

  Time time;
  Platform platform;

  // ---- progress store
  ProgressStore& store() { return *store_; }
  void setStore(std::unique_ptr<ProgressStore> s);

  // ---- modules
  template <class T>
  T& module() {
    auto it = modules_.find(typeid(T));
    if (it != modules_.end()) return static_cast<T&>(*it->second);
    auto m = std::make_unique<T>(*this);
    T& ref = *m;
    moduleOrder_.push_back(m.get());
    modules_.emplace(typeid(T), std::move(m));
    return ref;
  }
  template <class T>
  T* findModule() {
    auto it = modules_.find(typeid(T));
    return it == modules_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // ---- the frame
  void frame();  // one frame of time.frameDuration real seconds
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }

  // ---- objects
  // A new root in the active scene (or under parent). Components added afterwards come alive
  // when added, as the object is active.
  GameObject* create(std::string name, GameObject* parent = nullptr);
  // Adds an object built outside the engine (content, clones) under parent or as a root of realm,
  // then brings it through the lifecycle if it is active in the scene.
  GameObject* adopt(std::unique_ptr<GameObject> obj, GameObject* parent, Realm realm = Realm::Scene);
  // Copies a template (or any object) into the active scene or under parent, named "<name>(Clone)".
  GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject* instantiate(const GameObject& original, glm::vec3 pos, glm::quat rot,
                          GameObject* parent = nullptr);
  void destroy(GameObject* obj, float delay = 0);
  void destroy(Component* c, float delay = 0);
  void dontDestroyOnLoad(GameObject* obj);  // moves its root to the persistent realm
  const std::vector<std::unique_ptr<GameObject>>& roots(Realm r) const { return roots_[size_t(r)]; }

  // ---- lookups (objects active in the scene, scene order; the persistent realm after the scene)
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  GameObject* find(std::string_view nameOrPath) const;
  Component* findObjectOfClass(const ClassInfo& ci, bool includeInactive = false) const;
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    forEachObject(
        [&](GameObject* g) {
          if (!found) found = g->get<T>();
          return found == nullptr;
        },
        includeInactive);
    return found;
  }
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    forEachObject(
        [&](GameObject* g) {
          for (T* t : g->getAll<T>()) out.push_back(t);
          return true;
        },
        includeInactive);
    return out;
  }
  // Visits objects depth first; stops when fn returns false.
  void forEachObject(const std::function<bool(GameObject*)>& fn, bool includeInactive = false) const;

  // ---- assets (owned by the engine, shared by reference)
  Asset* addAsset(std::unique_ptr<Asset> a);
  Asset* findAsset(std::string_view name, std::type_index type) const;
  template <class T>
  T* asset(std::string_view name) const {
    return static_cast<T*>(findAsset(name, typeid(T)));
  }
  const std::vector<std::unique_ptr<Asset>>& assets() const { return assets_; }
  // Object templates by name.
  GameObject* addTemplate(std::unique_ptr<GameObject> t);
  GameObject* findTemplate(std::string_view name) const;

  // ---- scenes
  void setBuildList(std::vector<std::string> scenes) { build_ = std::move(scenes); }
  const std::vector<std::string>& buildList() const { return build_; }
  void setSceneBuilder(SceneBuilder b) { builder_ = std::move(b); }
  int sceneIndex(std::string_view name) const;  // -1 when not in the build
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return sceneIndex(activeScene_); }
  // Switch at the end of the frame. Unknown names log an error and change nothing.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  // Loads at once (outside a frame): used by launch and tests. Inside a frame it is loadScene.
  bool loadSceneNow(std::string_view name, std::string* err = nullptr);
  void stageScene(std::unique_ptr<GameObject> root);  // for scene builders
  uint64_t sceneLoads() const { return sceneLoads_; }
  const std::string& lastRequestedScene() const { return lastRequested_; }
  // Quits: closes the store and clears the scene.
  void shutdown();

  // ---- routines and delayed calls (components call these through their own methods)
  void startRoutine(Component* host, std::string name, Routine&& r);
  void stopRoutines(Component* host, std::string_view name, bool all);
  void addInvoke(Component* host, std::string name, float delay, float rate, std::function<void()> fn);
  void cancelInvokes(Component* host, std::string_view name, bool all);
  bool isInvoking(const Component* host, std::string_view name) const;
  size_t routineCount() const;

  // ---- lifecycle plumbing used by GameObject/Component
  void onActivationChanged(const std::vector<GameObject*>& changed);
  void onComponentAdded(Component* c);
  void onComponentEnabledChanged(Component* c);
  // Logs an exception thrown by a behaviour, naming its class, its object and the step.
  void reportStepError(const Component* c, const char* step, const char* what);
  void reportRoutineError(const Component* host, const std::string& name, const char* what);
  // Listeners for enable/disable of components (the physics world tracks colliders this way).
  std::vector<std::function<void(Component*, bool)>> componentStateListeners;

 private:
  using RoutineSlot = detail::RoutineSlot;
  using DueEntry = detail::DueEntry;
  struct DueQueue {
    std::vector<DueEntry> heap;  // a min-heap by (due, seq)
    size_t stale = 0;            // entries known to be stale, swept once they are half the heap
    void push(const DueEntry& e);
    bool popDue(double now, DueEntry* out);
    template <class Valid>
    void sweep(Valid&& valid);
  };
  struct InvokeSlot {
    Ref<Component> host;
    Component* hostRaw = nullptr;  // for the host's list; cleared when it leaves the list
    uint32_t prevOfHost = UINT32_MAX, nextOfHost = UINT32_MAX;
    std::string name;
    std::function<void()> fn;
    double due = 0;
    float rate = -1;
    uint64_t seq = 0;
    uint64_t id = 0;  // 0: free
    bool cancelled = false;
    bool queued = false;
  };
  struct PendingDestroy {
    Handle target;
    bool isObject = true;
    double due = 0;
    uint64_t seq = 0;
  };
  // The components of one frame phase (every-frame step, late step, physics step) in scene order:
  // only those whose class overrides that phase. Disabled entries are holes until the next frame.
  // Consecutive components of one registered class form a run, stepped in one loop through the
  // class's own step (scene order is kept: runs are cut wherever the class changes).
  struct PhaseRun {
    size_t begin, end;
    void (*step)(Component* const* items, size_t& i, size_t end);  // ClassInfo::steps; null: virtually
  };
  struct PhaseList {
    std::vector<Component*> items;
    std::vector<PhaseRun> runs;        // cover items, in order
    std::vector<Component*> incoming;  // enabled since the last frame started
    bool dirty = false;
  };
  enum Phase { kUpdate, kLate, kFixed, kPhases };

  void enableComponent(Component* c);
  void disableComponent(Component* c);
  void leavePhases(Component* c);
  bool wake(Component* c);  // awake, guarded; false when it threw
  void refuseEnable(Component* c, const char* what);
  void checkTimeSettings();  // refuses unusable time settings at the start of a frame
  void runPendingStarts();
  void runFixedSteps();
  void runUpdates();
  template <class Step>
  void runPhase(Phase p, const char* step, Step&& call);
  void runInvokes();
  void runRoutines();
  void endOfFrame();
  void runDueDestroys();
  bool usableDelay(const Object& target, float delay);
  void advanceSceneLoads();  // steps asynchronous loads and carries out a requested switch
  void resume(RoutineSlot& r);
  void resumeReporting(RoutineSlot& r, const Component* host);
  bool routineDue(const RoutineSlot& r) const;
  void schedule(RoutineSlot& r);  // queues the wait the routine has just suspended on
  void endRoutine(RoutineSlot& r);
  void freeRoutine(RoutineSlot& r);
  void freeEndedRoutines();
  void freeRoutinesOf(Component* c);        // its routines end and their frames go, before it does
  bool waitValid(const DueEntry& d) const;  // the wait it was queued for is still the routine's
  void freeAllRoutines();
  void freeInvoke(uint32_t slot);
  void unlinkInvoke(uint32_t slot);
  // Exceptions from a behaviour's step or callback are logged with the object and the step; the
  // frame goes on.
  template <class F>
  void guarded(const Component* c, const char* step, F&& f);

  // The one way objects and components go away (scene unload, destroys, quit, engine teardown):
  // every component is disabled, its routines stopped and their frames freed, its delayed calls
  // cancelled and onDestroy delivered, all before anything of it is freed.
  void destroyNow(GameObject* g);
  void destroyComponentNow(Component* c);
  void retire(std::vector<Component*>& comps);  // disable, stop, onDestroy, free routine frames
  void tearDownTree(GameObject* g);             // callbacks only; the object stays attached
  void detachDoomed(std::vector<GameObject*>& doomed);
  void tearDownRealm(Realm r);
  void unloadScene();
  bool switchScene(const std::string& name, std::string* err);
  void compactPhase(PhaseList& l, int phase);

  static inline Engine* current_ = nullptr;
  std::unique_ptr<ProgressStore> store_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineModule>> modules_;
  std::vector<EngineModule*> moduleOrder_;

  std::vector<std::unique_ptr<GameObject>> roots_[3];
  std::vector<std::unique_ptr<Asset>> assets_;
  PhaseList phases_[kPhases];
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> startBatch_;  // kept to reuse its storage
  uint64_t nextOrder_ = 1;
  float frameScale_ = 1;  // the time scale in force at the start of this frame
  Time acceptedTime_;     // the last usable time settings, put back when one is refused

  // Routines. Slots are pooled (queues refer to them by index) and reused once freed.
  std::vector<std::unique_ptr<RoutineSlot>> routinePool_;
  std::vector<uint32_t> freeRoutineSlots_;
  detail::TimerWheel gameWaits_, realWaits_;
  std::vector<DueEntry> polled_;                    // next-frame, condition and load waits, in start order
  std::vector<DueEntry> polledIncoming_;            // joined since the last routine phase
  std::vector<DueEntry> dueBatch_;                  // kept to reuse its storage
  std::function<bool(const DueEntry&)> waitValid_;  // waitValid, made once
  std::vector<uint32_t> endedRoutines_;             // stopped or finished, freed at the end of the phase
  uint64_t nextRoutineSeq_ = 1;
  uint64_t nextWaitId_ = 1;
  size_t liveRoutines_ = 0;

  // Delayed calls, pooled the same way, in one game-time queue.
  std::vector<InvokeSlot> invokePool_;
  std::vector<uint32_t> freeInvokeSlots_;
  DueQueue invokeQueue_;
  std::vector<DueEntry> invokeBatch_;
  uint32_t runningInvoke_ = UINT32_MAX;
  uint64_t nextInvokeSeq_ = 1;

  // Destroys: those due at the end of this frame, and delayed ones ordered by due time.
  std::vector<PendingDestroy> destroysNow_;
  std::vector<PendingDestroy> destroysLater_;  // a min-heap by (due, seq)
  std::vector<PendingDestroy> destroyBatch_;
  uint64_t nextDestroySeq_ = 1;

  std::vector<std::string> build_;
  SceneBuilder builder_;
  std::string activeScene_;
  std::string pendingScene_;
  bool switchRequested_ = false;
  bool inFrame_ = false;
  bool switching_ = false;  // a scene switch is under way
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
  std::vector<std::unique_ptr<GameObject>> stagedScene_;
  uint64_t sceneLoads_ = 0;
  std::string lastRequested_;
  friend class Component;
  friend class GameObject;
};

inline Engine& engine() {
  return Engine::current();
}

// A shared data object that lives outside scenes (clips, pictures, materials, settings, ...).
class Asset : public Object {
 public:
  ~Asset() override = default;
};

}  // namespace rl
