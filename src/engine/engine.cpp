// The engine itself: construction and teardown, which engine is current, the store, lookups and
// assets. The frame is in frame.cpp, the object lifecycle in lifecycle.cpp, routines and delayed
// calls in scheduler.cpp, scenes and loads in scenes.cpp.
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <stdexcept>

#include "engine/engine_internal.h"
#include "engine/reflect.h"

namespace rl {

namespace {
// Live engines in creation order. A session may build its next engine before the old one goes, so
// engines do not die in reverse order; "current" falls back to the newest one still alive.
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> v;
  return v;
}
}  // namespace

Engine::Engine() {
  if (liveEngines().empty()) detail::resetClassWideFields();
  liveEngines().push_back(this);
  current_ = this;
  store_ = ProgressStore::inMemory();
  waitValid_ = [this](const DueEntry& d) { return waitValid(d); };
}

Engine::~Engine() {
  Engine* saved = current_;
  current_ = this;
  // The same teardown as everywhere: callbacks first, routine frames before their hosts.
  for (Realm r : {Realm::Scene, Realm::Persistent, Realm::Template}) tearDownRealm(r);
  // Teardown callbacks may have started routines or delayed calls elsewhere; all of it goes.
  freeAllRoutines();
  invokePool_.clear();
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
  current_ = saved != this ? saved : live.empty() ? nullptr : live.back();
}

void Engine::setStore(std::unique_ptr<ProgressStore> s) {
  if (store_) store_->close();
  store_ = std::move(s);
}

// ---------------------------------------------------------------------------------------------
// Lookups

namespace {
// Depth first from a list of its own (a hierarchy may be deeper than the stack). Children by index,
// read when their turn comes: fn may add children.
bool walkObjects(GameObject* g, const std::function<bool(GameObject*)>& fn, bool includeInactive) {
  if (!includeInactive && !g->activeInHierarchy()) return true;
  if (!fn(g)) return false;
  detail::SmallStack<std::pair<GameObject*, size_t>, 32> todo;
  todo.push({g, 0});
  while (!todo.empty()) {
    auto& [at, next] = todo.back();
    if (next >= at->childCount()) {
      todo.pop();
      continue;
    }
    GameObject* c = at->child(next++);
    if (!includeInactive && !c->activeInHierarchy()) continue;
    if (!fn(c)) return false;
    todo.push({c, 0});
  }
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
  for (auto& a : assets_) {
    const Asset& asset = *a;
    if (a->name() == name && std::type_index(typeid(asset)) == type) return a.get();
  }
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

namespace {
const bool registered = [] {
  Reflect<Object>("Object");
  // Content shows and hides panels from a button as one of its bindings.
  Reflect<GameObject, Object>("GameObject").op("SetActive", &GameObject::setActive);
  // The enabled switch reads and writes as a field too, so scripts and inspection see it like the rest.
  FieldInfo enabled;
  enabled.name = "enabled";
  enabled.type = typeOf<bool>();
  enabled.get = [](const Object& o) { return toValue(static_cast<const Component&>(o).enabled()); };
  enabled.set = [](Object& o, const Value& v, std::string* err) {
    bool on = false;
    if (!fromValue(v, on, err)) return false;
    static_cast<Component&>(o).setEnabled(on);
    return true;
  };
  Reflect<Component, Object>("Component");
  registry::ofType(typeid(Component)).fields.push_back(std::move(enabled));
  Reflect<Asset, Object>("Asset");
  return true;
}();
}  // namespace

}  // namespace rl
