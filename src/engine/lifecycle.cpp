// The object lifecycle: components coming alive, enabled and disabled as objects change activity,
// objects created, adopted and copied, and the ways objects and components go away.
#include "engine/engine.h"

#include <algorithm>

#include "engine/engine_internal.h"

namespace rl {

using detail::collectDepthFirst;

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
  freeStoppedRoutines();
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

}  // namespace rl
