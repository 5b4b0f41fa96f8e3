// How objects and components go away. Destroying an object or a component, unloading a scene,
// quitting and the engine's own end all take the same steps, in this order, for every component
// concerned: onDisable (if enabled), its routines stopped and its delayed calls cancelled, onDestroy
// (if it ever woke), the frames of its routines freed, and only then the component and its object.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/engine_internal.h"

namespace rl {

using detail::collectDepthFirst;
using detail::kTimeEps;

namespace {
bool laterDestroy(const auto& a, const auto& b) {
  return a.due > b.due || (a.due == b.due && a.seq > b.seq);
}
}  // namespace

// A delay that is not a number would sit first in the queue and hold every later destroy back; an
// infinite one would never come due.
bool Engine::usableDelay(const Object& target, float delay) {
  if (std::isfinite(delay)) return true;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(delay));
  platform.log.error("Refused to destroy '" + (target.name().empty() ? std::string("?") : target.name()) +
                     "' after " + buf + " seconds: the delay must be a finite number");
  return false;
}

void Engine::destroy(GameObject* obj, float delay) {
  if (!obj || !usableDelay(*obj, delay)) return;
  if (delay <= 0) {
    std::vector<GameObject*> all;
    collectDepthFirst(obj, all);
    for (GameObject* o : all) {
      o->destroyed_ = true;
      for (auto& c : o->components_) c->destroyed_ = true;
    }
    destroysNow_.push_back({obj->handle(), true, time.gameTime, nextDestroySeq_++});
    return;
  }
  destroysLater_.push_back({obj->handle(), true, time.gameTime + delay, nextDestroySeq_++});
  std::push_heap(destroysLater_.begin(), destroysLater_.end(),
                 [](auto& a, auto& b) { return laterDestroy(a, b); });
}

void Engine::destroy(Component* c, float delay) {
  if (!c) return;
  if (!usableDelay(c->gameObject() ? static_cast<const Object&>(*c->gameObject()) : *c, delay)) return;
  if (delay <= 0) {
    c->destroyed_ = true;
    destroysNow_.push_back({c->handle(), false, time.gameTime, nextDestroySeq_++});
    return;
  }
  destroysLater_.push_back({c->handle(), false, time.gameTime + delay, nextDestroySeq_++});
  std::push_heap(destroysLater_.begin(), destroysLater_.end(),
                 [](auto& a, auto& b) { return laterDestroy(a, b); });
}

void Engine::retire(std::vector<Component*>& comps) {
  for (Component* c : comps) {
    if (c->enabledState_) disableComponent(c);
    if (c->routines_ > 0) stopRoutines(c, "", true);
    cancelInvokes(c, "", true);
  }
  for (Component* c : comps)
    if (c->awoken_) guarded(c, "onDestroy", [c] { c->onDestroy(); });
}

void Engine::tearDownTree(GameObject* g) {
  // Callbacks may still attach objects or components to the subtree (those are born dying and
  // never run) or move live objects into it: repeat until no component of the subtree is left
  // undelivered, so nothing freed below stays in any engine list. Nothing dying can be moved out.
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
    retire(fresh);
  }
  for (GameObject* o : all)
    for (auto& c : o->components_)
      if (c->routineList_) freeRoutinesOf(c.get());
}

void Engine::destroyNow(GameObject* g) {
  if (g->dying_) return;
  tearDownTree(g);
  std::unique_ptr<GameObject> doomed;
  auto& owner = g->parent_ ? g->parent_->children_ : roots_[size_t(g->realm_)];
  // From the back: unloads and teardown take the last root first.
  auto it = std::find_if(owner.rbegin(), owner.rend(), [&](auto& p) { return p.get() == g; });
  if (it != owner.rend()) {
    doomed = std::move(*it);
    owner.erase(std::next(it).base());
  }
}

void Engine::destroyComponentNow(Component* c) {
  if (c->dying_) return;
  c->dying_ = c->destroyed_ = true;
  std::vector<Component*> one{c};
  retire(one);
  if (c->routineList_) freeRoutinesOf(c);
  auto& v = c->owner_->components_;
  auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
  if (it != v.end()) {
    std::unique_ptr<Component> doomed = std::move(*it);
    v.erase(it);
  }
}

// Takes the torn-down objects out of their parents' lists, one pass per list however many go.
void Engine::detachDoomed(std::vector<GameObject*>& doomed) {
  if (doomed.empty()) return;
  // The lists in the order their first object was doomed, never by address: the order objects are
  // freed in decides which handles the next objects get, and addresses differ between builds.
  std::vector<std::vector<std::unique_ptr<GameObject>>*> owners;
  std::unordered_set<const void*> listed;
  for (GameObject* g : doomed) {
    g->detaching_ = true;
    auto* owner = g->parent_ ? &g->parent_->children_ : &roots_[size_t(g->realm_)];
    if (listed.insert(owner).second) owners.push_back(owner);
  }
  std::vector<std::unique_ptr<GameObject>> freed;
  for (auto* v : owners) {
    size_t keep = 0;
    for (size_t i = 0; i < v->size(); ++i) {
      if ((*v)[i]->detaching_)
        freed.push_back(std::move((*v)[i]));
      else
        (*v)[keep++] = std::move((*v)[i]);
    }
    v->resize(keep);
  }
  doomed.clear();
  // Every list has let go of its objects before any of them is freed; freed first to last (see
  // ~GameObject for why not by the vector's own destructor).
  for (auto& g : freed) g.reset();
}

void Engine::runDueDestroys() {
  if (destroysNow_.empty() &&
      (destroysLater_.empty() || destroysLater_.front().due > time.gameTime + kTimeEps))
    return;
  // Those asked for during the flush wait for the next frame's end.
  destroyBatch_.clear();
  destroyBatch_.swap(destroysNow_);
  while (!destroysLater_.empty() && destroysLater_.front().due <= time.gameTime + kTimeEps) {
    std::pop_heap(destroysLater_.begin(), destroysLater_.end(),
                  [](auto& a, auto& b) { return laterDestroy(a, b); });
    destroyBatch_.push_back(destroysLater_.back());
    destroysLater_.pop_back();
  }
  std::sort(destroyBatch_.begin(), destroyBatch_.end(), [](auto& a, auto& b) { return a.seq < b.seq; });
  std::vector<GameObject*> doomed;
  for (const PendingDestroy& d : destroyBatch_) {
    Object* o = detail::resolve(d.target);
    if (!o) continue;
    if (!d.isObject) {
      destroyComponentNow(static_cast<Component*>(o));
      continue;
    }
    auto* g = static_cast<GameObject*>(o);
    if (g->dying_) continue;
    tearDownTree(g);
    doomed.push_back(g);
  }
  destroyBatch_.clear();
  detachDoomed(doomed);
}

void Engine::tearDownRealm(Realm r) {
  auto& roots = roots_[size_t(r)];
  for (;;) {
    // The last root not already going: one that is belongs to a teardown further up the stack.
    size_t i = roots.size();
    while (i > 0 && roots[i - 1]->dying_) --i;
    if (i == 0) return;
    destroyNow(roots[i - 1].get());
  }
}

void Engine::unloadScene() {
  tearDownRealm(Realm::Scene);
  // Delayed destroys of objects kept across the load stay due.
  auto gone = [](const PendingDestroy& d) { return !detail::resolve(d.target); };
  destroysNow_.erase(std::remove_if(destroysNow_.begin(), destroysNow_.end(), gone), destroysNow_.end());
  destroysLater_.erase(std::remove_if(destroysLater_.begin(), destroysLater_.end(), gone),
                       destroysLater_.end());
  std::make_heap(destroysLater_.begin(), destroysLater_.end(),
                 [](auto& a, auto& b) { return laterDestroy(a, b); });
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->sceneUnloaded();
}

}  // namespace rl
