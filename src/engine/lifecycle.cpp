// The object lifecycle: components coming alive, enabled and disabled as objects change activity,
// and objects created, adopted and copied. How they go away is teardown.cpp.
#include <algorithm>

#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "engine/reflect.h"

namespace rl {

using detail::collectDepthFirst;

void Engine::enableComponent(Component* c) {
  c->enabledState_ = true;
  if (!c->phases_) {
    // Which phases it takes part in, from its class; bit 7 marks the answer as known. A class the
    // registry does not know exactly is visited in every phase.
    c->class_ = registry::byType(typeid(*c));
    c->phases_ = uint8_t(0x80 | (c->class_ ? c->class_->phases : 0x7));
  }
  for (int p = 0; p < kPhases; ++p)
    if (c->phases_ & (1 << p)) phases_[p].incoming.push_back(c);
  if (!c->started_ && !c->startPending_) {
    c->startPending_ = true;
    pendingStarts_.emplace_back(c);
  }
  for (auto& l : componentStateListeners) l(c, true);
  try {
    c->onEnable();
  } catch (const std::exception& ex) {
    refuseEnable(c, ex.what());
  } catch (...) {
    refuseEnable(c, "an unknown exception");
  }
}

// An onEnable that threw leaves its component disabled, taken out of everything enabling put it in:
// it runs no step. It gets no onDisable (it never finished enabling), but onDestroy when it goes.
void Engine::refuseEnable(Component* c, const char* what) {
  reportStepError(c, "onEnable", what);
  if (!c->enabledState_) return;  // the callback disabled it already
  c->enabled_ = false;
  c->enabledState_ = false;
  leavePhases(c);
  for (auto& l : componentStateListeners) l(c, false);
}

// An awake that threw: logged, and the component stays disabled (it still gets onDestroy).
bool Engine::wake(Component* c) {
  c->awoken_ = true;
  try {
    c->awake();
    return true;
  } catch (const std::exception& ex) {
    reportStepError(c, "awake", ex.what());
  } catch (...) {
    reportStepError(c, "awake", "an unknown exception");
  }
  c->enabled_ = false;
  return false;
}

void Engine::disableComponent(Component* c) {
  c->enabledState_ = false;
  leavePhases(c);
  for (auto& l : componentStateListeners) l(c, false);
  guarded(c, "onDisable", [c] { c->onDisable(); });
}

void Engine::leavePhases(Component* c) {
  for (int p = 0; p < kPhases; ++p) {
    if (!(c->phases_ & (1 << p))) continue;
    PhaseList& l = phases_[p];
    const int at = c->phaseIndex_[p];
    if (at >= 0 && size_t(at) < l.items.size() && l.items[at] == c) {
      l.items[at] = nullptr;
      c->phaseIndex_[p] = -1;
      l.dirty = true;
    } else {
      // From the back: an unload before any frame ran disables the newest first, so this stays
      // linear in the scene instead of quadratic.
      auto it = std::find(l.incoming.rbegin(), l.incoming.rend(), c);
      if (it != l.incoming.rend()) l.incoming.erase(std::next(it).base());
    }
  }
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
        if (!c->awoken_) wake(c);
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
  wake(c);
  if (g->activeInHierarchy_ && c->enabled_ && !c->enabledState_) enableComponent(c);
}

void Engine::onComponentEnabledChanged(Component* c) {
  if (!c->owner_->activeInHierarchy_ || !c->awoken_ || c->dying_) return;
  if (c->enabled_ && !c->enabledState_)
    enableComponent(c);
  else if (!c->enabled_ && c->enabledState_)
    disableComponent(c);
}

GameObject* Engine::create(std::string name, GameObject* parent) {
  return adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Engine::adopt(std::unique_ptr<GameObject> obj, GameObject* parent, Realm realm) {
  GameObject* g = obj.get();
  g->parent_ = parent;
  g->setRealmRecursive(parent ? parent->realm_ : realm);
  if (parent)
    parent->children_.push_back(std::move(obj));
  else
    roots_[size_t(g->realm_)].push_back(std::move(obj));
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

GameObject* Engine::instantiate(const GameObject& original, glm::vec3 pos, glm::quat rot,
                                GameObject* parent) {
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

void Engine::dontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* r = obj->root();
  if (r->realm_ != Realm::Scene || r->dying_) return;  // one going away is not kept
  auto& roots = roots_[size_t(Realm::Scene)];
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == r; });
  if (it == roots.end()) return;
  std::unique_ptr<GameObject> keep = std::move(*it);
  roots.erase(it);
  keep->setRealmRecursive(Realm::Persistent);
  roots_[size_t(Realm::Persistent)].push_back(std::move(keep));
}

}  // namespace rl
