#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <stdexcept>

#include "engine/reflect.h"

namespace rl {

namespace {
Engine* g_current = nullptr;
// Live engines in creation order. A session may build its next engine before the old one goes, so
// engines do not die in reverse order; "current" falls back to the newest one still alive.
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> v;
  return v;
}
constexpr double kTimeEps = 1e-7;
}  // namespace

struct Engine::RoutineSlot {
  Routine::Handle h;
  Ref<Component> host;
  std::string name;
  uint64_t waitFrame = 0;  // frame in which the current wait began
  double target = 0;
  // Copy of the awaited kind: the per-frame scan of timed waits reads this slot only, not the frame.
  Wait::Type wait = Wait::Type::None;
  bool dead = false;
  bool running = false;
};

Engine::Engine() {
  liveEngines().push_back(this);
  g_current = this;
  store_ = ProgressStore::inMemory();
}

Engine::~Engine() {
  Engine* saved = g_current;
  g_current = this;
  for (auto& r : routines_)
    if (r->h) r->h.destroy();
  routines_.clear();
  invokes_.clear();
  for (auto& roots : roots_) {
    while (!roots.empty()) destroyNow(roots.back().get());
  }
  // Teardown callbacks may have started routines; their hosts are gone, so are they.
  for (auto& r : routines_)
    if (r->h) r->h.destroy();
  routines_.clear();
  modules_.clear();
  assets_.clear();
  // A save that fails here cannot be reported through the game any more (shutdown() is where the
  // host hears of it); throwing out of a destructor would end the process, so say it and go on.
  try {
    if (store_) store_->close();
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "ridgeline: progress not saved: %s\n", ex.what());
  }
  auto& live = liveEngines();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  g_current = saved != this ? saved : live.empty() ? nullptr : live.back();
}

Engine& Engine::current() {
  assert(g_current && "no engine");
  return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

void Engine::setStore(std::unique_ptr<ProgressStore> s) {
  if (store_) store_->close();
  store_ = std::move(s);
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::frame() {
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } inFrame(inFrame_);
  const float r = time.frameDuration;
  const float scale = time.timeScale;
  const float dt = r * scale;
  ++time.frameCount;
  time.realTime += r;
  time.gameTime += dt;
  time.deltaTime = dt;
  time.unscaledDeltaTime = r;

  // By index: a module may be first asked for from inside another's step, growing the list.
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->frameStart();
  runPendingStarts();
  time.fixedAccumulator += dt;
  runFixedSteps();
  time.deltaTime = dt;
  runUpdates();
  runInvokes();
  runRoutines();
  endOfFrame();
}

void Engine::compactEnabled() {
  if (!enabledDirty_ && enabledIncoming_.empty()) return;
  auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  // The list stays sorted by scene order; disabled entries are holes (null) until here.
  if (enabledDirty_) enabled_.erase(std::remove(enabled_.begin(), enabled_.end(), nullptr), enabled_.end());
  if (!enabledIncoming_.empty()) {
    std::sort(enabledIncoming_.begin(), enabledIncoming_.end(), byOrder);
    const size_t mid = enabled_.size();
    enabled_.insert(enabled_.end(), enabledIncoming_.begin(), enabledIncoming_.end());
    enabledIncoming_.clear();
    std::inplace_merge(enabled_.begin(), enabled_.begin() + mid, enabled_.end(), byOrder);
  }
  for (size_t i = 0; i < enabled_.size(); ++i) enabled_[i]->enabledIndex_ = int(i);
  enabledDirty_ = false;
}

void Engine::runPendingStarts() {
  compactEnabled();
  if (pendingStarts_.empty()) return;
  // Starts may enable more components: those queue for the next frame.
  startBatch_.swap(pendingStarts_);
  for (auto& ref : startBatch_) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    c->startPending_ = false;
    if (!c->enabledState_) continue;  // enableComponent queues it again
    c->started_ = true;
    c->start();
  }
  startBatch_.clear();
}

void Engine::runFixedSteps() {
  const double step = time.fixedDeltaTime;
  while (time.fixedAccumulator + kTimeEps >= step) {
    time.fixedAccumulator -= step;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    for (size_t i = 0; i < enabled_.size(); ++i) {
      Component* c = enabled_[i];
      if (c && c->started_) c->fixedUpdate();
    }
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->fixedStep(time.fixedDeltaTime);
    time.inFixedStep = false;
  }
}

void Engine::runUpdates() {
  for (size_t i = 0; i < enabled_.size(); ++i) {
    Component* c = enabled_[i];
    if (c && c->started_) c->update();
  }
  for (size_t i = 0; i < enabled_.size(); ++i) {
    Component* c = enabled_[i];
    if (c && c->started_) c->lateUpdate();
  }
}

void Engine::runInvokes() {
  const size_t n = invokes_.size();
  bool anyDead = false;
  for (size_t i = 0; i < n; ++i) {
    InvokeSlot& s = invokes_[i];
    if (s.dead) {
      anyDead = true;
      continue;
    }
    if (!s.host.alive()) {
      s.dead = anyDead = true;
      continue;
    }
    if (time.gameTime + kTimeEps < s.due) continue;
    const bool repeat = s.rate > 0;
    if (repeat) s.due += s.rate;
    else s.dead = anyDead = true;
    // The call may add delayed calls and so move the list: hold the callable outside it meanwhile.
    // Nothing removes entries during the walk, so index i still names this call afterwards.
    std::function<void()> fn = std::move(s.fn);
    fn();
    if (repeat) invokes_[i].fn = std::move(fn);
  }
  if (anyDead)
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeSlot& s) { return s.dead; }),
                   invokes_.end());
}

bool Engine::routineDue(const RoutineSlot& r) const {
  if (r.dead || r.running || r.waitFrame >= time.frameCount) return false;
  switch (r.wait) {
    case Wait::Type::None:
    case Wait::Type::NextFrame: return true;
    case Wait::Type::GameSeconds: return time.gameTime + kTimeEps >= r.target;
    case Wait::Type::RealSeconds: return time.realTime + kTimeEps >= r.target;
    case Wait::Type::Until: {
      // The condition may read its host: never ask it for a host that is gone.
      if (!r.host.alive()) return true;
      const Wait& w = r.h.promise().wait;
      return !w.until || w.until();
    }
    case Wait::Type::Load: {
      const Wait& w = r.h.promise().wait;
      return !w.load || w.load->isDone;
    }
  }
  return true;
}

void Engine::resume(RoutineSlot& r) {
  r.running = true;
  r.h.resume();
  r.running = false;
  auto& p = r.h.promise();
  if (p.error) {
    std::exception_ptr e = p.error;
    p.error = nullptr;
    r.dead = true;
    routinesEnded_ = true;
    std::rethrow_exception(e);
  }
  if (r.h.done()) {
    r.dead = true;
    routinesEnded_ = true;
    return;
  }
  r.waitFrame = time.frameCount;
  r.wait = p.wait.type;
  if (p.wait.type == Wait::Type::GameSeconds) r.target = time.gameTime + p.wait.amount;
  else if (p.wait.type == Wait::Type::RealSeconds) r.target = time.realTime + p.wait.amount;
}

void Engine::runRoutines() {
  // Routines started meanwhile ran up to their first wait already: they are not due this frame.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineSlot* r = routines_[i].get();
    if (!routineDue(*r)) continue;
    // Every way a host goes stops its routines first; this guards resuming into a freed one.
    if (!r->host.alive()) {
      r->dead = routinesEnded_ = true;
      continue;
    }
    resume(*r);
  }
  if (!routinesEnded_) return;
  routinesEnded_ = false;
  // Free finished and stopped routines.
  auto it = std::remove_if(routines_.begin(), routines_.end(), [this](const std::unique_ptr<RoutineSlot>& r) {
    if (r->dead && r->running) routinesEnded_ = true;  // freed once it has suspended
    if (!r->dead || r->running) return false;
    if (Component* c = r->host.get()) --c->routines_;
    r->h.destroy();
    return true;
  });
  routines_.erase(it, routines_.end());
}

void Engine::startRoutine(Component* host, std::string name, Routine&& routine) {
  Routine r = std::move(routine);
  if (!r) return;
  // An object in its teardown counts as inactive: its routines could never run.
  if (!host->gameObject() || !host->gameObject()->activeInHierarchy() || host->dying_) {
    platform.log.warning((name.empty() ? std::string("Routine") : "Routine '" + name + "'") +
                         " couldn't be started because the game object '" +
                         (host->gameObject() ? host->gameObject()->name() : std::string("?")) + "' is inactive");
    return;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->h = r.release();
  slot->host = Ref<Component>(host);
  slot->name = std::move(name);
  ++host->routines_;
  RoutineSlot* raw = slot.get();
  routines_.push_back(std::move(slot));
  resume(*raw);  // runs at once up to its first wait
}

void Engine::stopRoutines(Component* host, std::string_view name, bool all) {
  if (!host || host->routines_ == 0) return;
  for (auto& r : routines_) {
    if (r->dead || r->host.get() != host) continue;
    if (all || r->name == name) r->dead = routinesEnded_ = true;
  }
}

size_t Engine::routineCount() const {
  size_t n = 0;
  for (auto& r : routines_) n += !r->dead;
  return n;
}

void Engine::addInvoke(Component* host, std::string name, float delay, float rate, std::function<void()> fn) {
  invokes_.push_back(InvokeSlot{Ref<Component>(host), std::move(name), std::move(fn),
                                time.gameTime + std::max(0.f, delay), rate, false});
}

void Engine::cancelInvokes(Component* host, std::string_view name, bool all) {
  for (auto& s : invokes_)
    if (s.host.get() == host && (all || s.name == name)) s.dead = true;
}

bool Engine::isInvoking(const Component* host, std::string_view name) const {
  for (auto& s : invokes_)
    if (!s.dead && s.host.get() == host && s.name == name) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Engine::enableComponent(Component* c) {
  c->enabledState_ = true;
  enabledIncoming_.push_back(c);
  if (!c->started_ && !c->startPending_) {
    c->startPending_ = true;
    pendingStarts_.emplace_back(c);
  }
  for (auto& l : componentStateListeners) l(c, true);
  c->onEnable();
}

void Engine::disableComponent(Component* c) {
  c->enabledState_ = false;
  if (c->enabledIndex_ >= 0 && size_t(c->enabledIndex_) < enabled_.size() && enabled_[c->enabledIndex_] == c) {
    enabled_[c->enabledIndex_] = nullptr;
    c->enabledIndex_ = -1;
    enabledDirty_ = true;
  } else {
    // From the back: an unload before any frame ran disables the newest first, so this stays
    // linear in the scene instead of quadratic.
    auto it = std::find(enabledIncoming_.rbegin(), enabledIncoming_.rend(), c);
    if (it != enabledIncoming_.rend()) enabledIncoming_.erase(std::next(it).base());
  }
  for (auto& l : componentStateListeners) l(c, false);
  c->onDisable();
}

void Engine::onActivationChanged(const std::vector<GameObject*>& changed) {
  for (GameObject* g : changed) {
    // The state is read again here: an earlier callback may have changed it.
    if (g->activeInHierarchy_) {
      if (g->dying_) continue;  // reactivated from its own onDisable/onDestroy: stays down
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (!g->activeInHierarchy_) break;
        if (c->dying_) continue;
        if (c->order_ == 0) c->order_ = nextOrder_++;
        if (!c->awoken_) {
          c->awoken_ = true;
          c->awake();
        }
        if (g->activeInHierarchy_ && c->enabled_ && !c->enabledState_) enableComponent(c);
      }
    } else {
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->enabledState_) disableComponent(c);
        if (c->routines_ > 0) stopRoutines(c, "", true);
      }
    }
  }
}

void Engine::onComponentAdded(Component* c) {
  c->order_ = nextOrder_++;
  GameObject* g = c->owner_;
  if (g->dying_) {
    // Added to an object in its teardown: it goes with the object and never runs.
    c->dying_ = c->destroyed_ = true;
    return;
  }
  if (!g->activeInHierarchy_) return;
  c->awoken_ = true;
  c->awake();
  if (g->activeInHierarchy_ && c->enabled_ && !c->enabledState_) enableComponent(c);
}

void Engine::onComponentEnabledChanged(Component* c) {
  if (!c->owner_->activeInHierarchy_ || !c->awoken_ || c->dying_) return;
  if (c->enabled_ && !c->enabledState_) enableComponent(c);
  else if (!c->enabled_ && c->enabledState_) disableComponent(c);
}

// ---------------------------------------------------------------------------------------------
// Objects

namespace {
void collectDepthFirst(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (auto& c : g->children()) collectDepthFirst(c.get(), out);
}
}  // namespace

GameObject* Engine::create(std::string name, GameObject* parent) {
  return adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Engine::adopt(std::unique_ptr<GameObject> obj, GameObject* parent, Realm realm) {
  GameObject* g = obj.get();
  g->parent_ = parent;
  g->setRealmRecursive(parent ? parent->realm_ : realm);
  if (parent) parent->children_.push_back(std::move(obj));
  else roots_[size_t(g->realm_)].push_back(std::move(obj));
  std::vector<GameObject*> all;
  collectDepthFirst(g, all);
  const bool stillborn = parent && parent->dying_;
  for (GameObject* o : all) {
    if (stillborn) o->dying_ = o->destroyed_ = true;
    for (auto& c : o->components_) {
      if (c->order_ == 0) c->order_ = nextOrder_++;
      if (stillborn) c->dying_ = c->destroyed_ = true;
    }
  }
  if (stillborn) return g;
  std::vector<GameObject*> changed;
  g->updateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true, &changed);
  if (!changed.empty()) onActivationChanged(changed);
  return g;
}

GameObject* Engine::instantiate(const GameObject& original, GameObject* parent) {
  auto copy = original.cloneTree();
  copy->setName(original.name() + "(Clone)");
  return adopt(std::move(copy), parent);
}

GameObject* Engine::instantiate(const GameObject& original, glm::vec3 pos, glm::quat rot, GameObject* parent) {
  auto copy = original.cloneTree();
  copy->setName(original.name() + "(Clone)");
  GameObject* raw = copy.get();
  // Place before it comes alive, so its first callbacks see the pose.
  raw->parent_ = parent;
  raw->setPosition(pos);
  raw->setRotation(rot);
  raw->parent_ = nullptr;
  return adopt(std::move(copy), parent);
}

void Engine::destroy(GameObject* obj, float delay) {
  if (!obj) return;
  if (delay <= 0) {
    std::vector<GameObject*> all;
    collectDepthFirst(obj, all);
    for (GameObject* o : all) {
      o->destroyed_ = true;
      for (auto& c : o->components_) c->destroyed_ = true;
    }
  }
  destroys_.push_back({obj->handle(), true, time.gameTime + std::max(0.f, delay)});
}

void Engine::destroy(Component* c, float delay) {
  if (!c) return;
  if (delay <= 0) c->destroyed_ = true;
  destroys_.push_back({c->handle(), false, time.gameTime + std::max(0.f, delay)});
}

void Engine::destroyComponentNow(Component* c) {
  if (c->dying_) return;
  c->dying_ = c->destroyed_ = true;
  if (c->enabledState_) disableComponent(c);
  if (c->routines_ > 0) stopRoutines(c, "", true);
  cancelInvokes(c, "", true);
  if (c->awoken_) c->onDestroy();
  GameObject* g = c->owner_;
  auto& v = g->components_;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
  if (it != v.end()) {
    std::unique_ptr<Component> doomed = std::move(*it);
    v.erase(it);
  }
}

void Engine::stopRoutinesOfObjectTree(GameObject* g) {
  for (auto& c : g->components_)
    if (c->routines_ > 0) stopRoutines(c.get(), "", true);
  for (auto& ch : g->children_) stopRoutinesOfObjectTree(ch.get());
}

void Engine::destroyNow(GameObject* g) {
  if (g->dying_) return;
  // Disable everything, then deliver onDestroy. Callbacks may still attach objects or components to
  // the subtree (those are born dying and never run) or move live objects into it: repeat until no
  // component of the subtree is left undelivered, so nothing freed below stays in any engine list.
  std::vector<GameObject*> all;
  std::vector<Component*> fresh;
  for (;;) {
    all.clear();
    fresh.clear();
    collectDepthFirst(g, all);
    for (GameObject* o : all) {
      o->dying_ = o->destroyed_ = true;
      for (auto& c : o->components_)
        if (!c->dying_) {
          c->dying_ = c->destroyed_ = true;
          fresh.push_back(c.get());
        }
    }
    if (fresh.empty()) break;
    for (Component* c : fresh) {
      if (c->enabledState_) disableComponent(c);
      if (c->routines_ > 0) stopRoutines(c, "", true);
    }
    for (Component* c : fresh)
      if (c->awoken_) c->onDestroy();
  }
  // Routine frames may refer to the components: free them before the objects.
  for (auto& r : routines_)
    if (r->dead && !r->running && r->h) {
      if (Component* c = r->host.get()) --c->routines_;
      r->h.destroy();
      r->h = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->h; }),
                  routines_.end());
  std::unique_ptr<GameObject> doomed;
  auto& owner = g->parent_ ? g->parent_->children_ : roots_[size_t(g->realm_)];
  // From the back: unloads and teardown take the last root first.
  auto it = std::find_if(owner.rbegin(), owner.rend(), [&](auto& p) { return p.get() == g; });
  if (it != owner.rend()) {
    doomed = std::move(*it);
    owner.erase(std::next(it).base());
  }
}

void Engine::dontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* r = obj->root();
  if (r->realm_ != Realm::Scene) return;
  auto& roots = roots_[size_t(Realm::Scene)];
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == r; });
  if (it == roots.end()) return;
  std::unique_ptr<GameObject> keep = std::move(*it);
  roots.erase(it);
  keep->setRealmRecursive(Realm::Persistent);
  roots_[size_t(Realm::Persistent)].push_back(std::move(keep));
}

// ---------------------------------------------------------------------------------------------
// Lookups

namespace {
bool walkObjects(GameObject* g, const std::function<bool(GameObject*)>& fn, bool includeInactive) {
  if (!includeInactive && !g->activeInHierarchy()) return true;
  if (!fn(g)) return false;
  // By index: fn may add children.
  for (size_t i = 0; i < g->childCount(); ++i)
    if (!walkObjects(g->child(i), fn, includeInactive)) return false;
  return true;
}

// The first active object at the end of path below g (g itself when the path is empty).
GameObject* findActivePath(GameObject* g, std::string_view path) {
  if (!g->activeInHierarchy()) return nullptr;
  if (path.empty()) return g;
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (size_t i = 0; i < g->childCount(); ++i)
    if (g->child(i)->name() == head)
      if (GameObject* found = findActivePath(g->child(i), rest)) return found;
  return nullptr;
}
}  // namespace

void Engine::forEachObject(const std::function<bool(GameObject*)>& fn, bool includeInactive) const {
  for (Realm realm : {Realm::Scene, Realm::Persistent})
    for (size_t i = 0; i < roots_[size_t(realm)].size(); ++i)
      if (!walkObjects(roots_[size_t(realm)][i].get(), fn, includeInactive)) return;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachObject([&](GameObject* g) {
    if (g->tag == tag) found = g;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachObject([&](GameObject* g) {
    if (g->tag == tag) out.push_back(g);
    return true;
  });
  return out;
}

GameObject* Engine::find(std::string_view nameOrPath) const {
  if (nameOrPath.starts_with('/')) nameOrPath.remove_prefix(1);  // "/Root/Child": from a root too
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view head = nameOrPath.substr(0, slash);
    for (Realm realm : {Realm::Scene, Realm::Persistent})
      for (auto& r : roots_[size_t(realm)])
        if (r->name() == head)
          if (GameObject* g = findActivePath(r.get(), nameOrPath.substr(slash + 1))) return g;
    return nullptr;
  }
  GameObject* found = nullptr;
  forEachObject([&](GameObject* g) {
    if (g->name() == nameOrPath) found = g;
    return found == nullptr;
  });
  return found;
}

Component* Engine::findObjectOfClass(const ClassInfo& ci, bool includeInactive) const {
  Component* found = nullptr;
  forEachObject(
      [&](GameObject* g) {
        found = g->getByClass(ci);
        return found == nullptr;
      },
      includeInactive);
  return found;
}

// ---------------------------------------------------------------------------------------------
// Assets and templates

Asset* Engine::addAsset(std::unique_ptr<Asset> a) {
  assets_.push_back(std::move(a));
  return assets_.back().get();
}

Asset* Engine::findAsset(std::string_view name, std::type_index type) const {
  for (auto& a : assets_)
    if (a->name() == name && std::type_index(typeid(*a)) == type) return a.get();
  return nullptr;
}

GameObject* Engine::addTemplate(std::unique_ptr<GameObject> t) {
  t->setRealmRecursive(Realm::Template);
  roots_[size_t(Realm::Template)].push_back(std::move(t));
  return roots_[size_t(Realm::Template)].back().get();
}

GameObject* Engine::findTemplate(std::string_view name) const {
  for (auto& t : roots_[size_t(Realm::Template)])
    if (t->name() == name) return t.get();
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Scenes

int Engine::sceneIndex(std::string_view name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i] == name) return int(i);
  return -1;
}

bool Engine::loadScene(std::string_view name) {
  lastRequested_ = std::string(name);
  if (sceneIndex(name) < 0) {
    platform.log.error("Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build");
    return false;
  }
  pendingScene_ = std::string(name);
  switchRequested_ = true;
  return true;
}

bool Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || size_t(buildIndex) >= build_.size()) {
    lastRequested_ = "#" + std::to_string(buildIndex);
    platform.log.error("Scene with build index " + std::to_string(buildIndex) +
                       " couldn't be loaded because it is not in the build");
    return false;
  }
  return loadScene(build_[buildIndex]);
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene = std::string(name);
  lastRequested_ = op->scene;
  if (sceneIndex(name) < 0) {
    platform.log.error("Scene '" + op->scene + "' couldn't be loaded because it is not in the build");
    op->failed = true;
    return op;
  }
  asyncLoads_.push_back(op);
  return op;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || size_t(buildIndex) >= build_.size()) {
    auto op = std::make_shared<AsyncLoad>();
    op->failed = true;
    lastRequested_ = "#" + std::to_string(buildIndex);
    platform.log.error("Scene with build index " + std::to_string(buildIndex) +
                       " couldn't be loaded because it is not in the build");
    return op;
  }
  return loadSceneAsync(build_[buildIndex]);
}

void Engine::unloadScene() {
  auto& roots = roots_[size_t(Realm::Scene)];
  while (!roots.empty()) destroyNow(roots.back().get());
  // Delayed destroys of objects kept across the load stay due.
  destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                 [](const PendingDestroy& d) { return !detail::resolve(d.target); }),
                  destroys_.end());
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->sceneUnloaded();
}

bool Engine::switchScene(const std::string& name, std::string* err) {
  // The builder stages the new scene as templates first so a failing scene leaves the old one running.
  stagedScene_.clear();
  std::string e;
  bool built = false;
  if (!builder_) {
    e = "no scene builder is set";
  } else {
    try {
      built = builder_(*this, name, &e);
    } catch (const std::exception& ex) {
      e = ex.what();
    }
    if (!built && e.empty()) e = "the scene builder gave no reason";
  }
  if (!built) {
    stagedScene_.clear();
    if (err) *err = e;
    platform.log.error("Scene '" + name + "' failed to load: " + e);
    return false;
  }
  unloadScene();
  activeScene_ = name;
  ++sceneLoads_;
  store_->maintenance();
  // Attach every root before anything comes alive, so lookups during creation see the whole scene.
  auto& sceneRoots = roots_[size_t(Realm::Scene)];
  std::vector<std::unique_ptr<GameObject>> incoming;
  incoming.swap(stagedScene_);
  std::vector<GameObject*> order;
  for (auto& r : incoming) {
    r->parent_ = nullptr;
    r->setRealmRecursive(Realm::Scene);
    collectDepthFirst(r.get(), order);
    sceneRoots.push_back(std::move(r));
  }
  for (GameObject* o : order)
    for (auto& c : o->components_)
      if (c->order_ == 0) c->order_ = nextOrder_++;
  std::vector<GameObject*> changed;
  for (auto& r : sceneRoots) r->updateActiveInHierarchy(true, &changed);
  onActivationChanged(changed);
  return true;
}

void Engine::stageScene(std::unique_ptr<GameObject> root) { stagedScene_.push_back(std::move(root)); }

bool Engine::loadSceneNow(std::string_view name, std::string* err) {
  // Inside a frame the caller itself may belong to the scene being unloaded: switch at its end.
  if (inFrame_) return loadScene(name);
  if (sceneIndex(name) < 0) {
    std::string msg = "Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build";
    platform.log.error(msg);
    if (err) *err = msg;
    return false;
  }
  lastRequested_ = std::string(name);
  return switchScene(std::string(name), err);
}

void Engine::endOfFrame() {
  // Due destroys.
  if (!destroys_.empty()) {
    std::vector<PendingDestroy> due;
    for (auto it = destroys_.begin(); it != destroys_.end();) {
      if (time.gameTime + kTimeEps >= it->due) {
        due.push_back(*it);
        it = destroys_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& d : due) {
      Object* o = detail::resolve(d.target);
      if (!o) continue;
      if (d.isObject) destroyNow(static_cast<GameObject*>(o));
      else destroyComponentNow(static_cast<Component*>(o));
    }
  }
  // Asynchronous loads advance one step a frame; the switch happens once they have reached 0.9.
  std::string asyncTarget;
  for (auto& op : asyncLoads_) {
    if (op->isDone || op->failed) continue;
    if (op->progress < 0.9f) op->progress = std::min(0.9f, op->progress + 0.3f);
    else if (op->allowSceneActivation && asyncTarget.empty()) asyncTarget = op->scene;
  }
  std::string target;
  if (!asyncTarget.empty()) target = asyncTarget;
  else if (switchRequested_) target = pendingScene_;
  if (!target.empty()) {
    switchRequested_ = false;
    pendingScene_.clear();
    std::vector<std::shared_ptr<AsyncLoad>> finished;
    for (auto& op : asyncLoads_)
      if (!op->isDone && !op->failed && op->scene == target && op->progress >= 0.9f) finished.push_back(op);
    bool ok = switchScene(target, nullptr);
    for (auto& op : finished) {
      op->progress = ok ? 1.f : op->progress;
      op->isDone = ok;
      op->failed = !ok;
    }
    asyncLoads_.erase(std::remove_if(asyncLoads_.begin(), asyncLoads_.end(),
                                     [](auto& op) { return op->isDone || op->failed; }),
                      asyncLoads_.end());
  }
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->frameEnd();
  store_->commit();
}

void Engine::shutdown() {
  for (auto& r : routines_) r->dead = true;
  routinesEnded_ = true;
  unloadScene();
  auto& persistent = roots_[size_t(Realm::Persistent)];
  while (!persistent.empty()) destroyNow(persistent.back().get());
  runRoutines();
  store_->close();
}

// ---------------------------------------------------------------------------------------------

namespace {
const bool registered = [] {
  Reflect<Object>("Object");
  // Content shows and hides panels from a button as one of its bindings.
  Reflect<GameObject, Object>("GameObject").op("SetActive", &GameObject::setActive);
  Reflect<Component, Object>("Component");
  Reflect<Asset, Object>("Asset");
  return true;
}();
}  // namespace

namespace detail {
void startReflectedRoutine(Object& host, const std::string& name, Routine&& r) {
  auto* c = dynamic_cast<Component*>(&host);
  if (!c) throw std::logic_error("routine operation on a non-component");
  Engine::current().startRoutine(c, name, std::move(r));
}
}  // namespace detail

}  // namespace rl
