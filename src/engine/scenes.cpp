// Scenes: the build list, loads at once, at the end of the frame or asynchronously, the switch
// itself, and quitting.
#include <algorithm>

#include "engine/engine.h"
#include "engine/engine_internal.h"

namespace rl {

using detail::collectDepthFirst;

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
  // The later request wins: asynchronous loads asked for before this one are given up when it
  // switches (their waiters then resume with them failed).
  for (auto& op : asyncLoads_) op->superseded = true;
  return true;
}

bool Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || size_t(buildIndex) >= build_.size()) {
    lastRequested_.assign(1, '#');
    lastRequested_ += std::to_string(buildIndex);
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
    op->failed = op->isDone = true;
    return op;
  }
  // The later request wins, as it does for loads at the end of the frame: an earlier load that has
  // not switched yet is given up (its waiters resume with it failed). Left to run, it would switch
  // first and the scene asked for last would then load on top of what the first one's start did.
  for (auto& earlier : asyncLoads_)
    if (!earlier->isDone) earlier->failed = earlier->isDone = true;
  asyncLoads_.clear();
  asyncLoads_.push_back(op);
  // So is a switch asked for earlier in this frame.
  switchRequested_ = false;
  pendingScene_.clear();
  return op;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
  if (buildIndex < 0 || size_t(buildIndex) >= build_.size()) {
    auto op = std::make_shared<AsyncLoad>();
    op->failed = op->isDone = true;
    lastRequested_.assign(1, '#');
    lastRequested_ += std::to_string(buildIndex);
    platform.log.error("Scene with build index " + std::to_string(buildIndex) +
                       " couldn't be loaded because it is not in the build");
    return op;
  }
  return loadSceneAsync(build_[buildIndex]);
}

bool Engine::switchScene(const std::string& name, std::string* err) {
  // Teardown callbacks and the new scene's own start-up may ask for scenes too: those wait for the
  // end of a frame (loadSceneNow sees this flag), so one switch never runs inside another.
  struct Switching {
    bool& flag;
    explicit Switching(bool& f) : flag(f) { flag = true; }
    ~Switching() { flag = false; }
  } switching(switching_);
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

void Engine::stageScene(std::unique_ptr<GameObject> root) {
  stagedScene_.push_back(std::move(root));
}

bool Engine::loadSceneNow(std::string_view name, std::string* err) {
  // Inside a frame the caller itself may belong to the scene being unloaded: switch at its end.
  // So too from inside a switch under way (a teardown callback of the scene going).
  if (inFrame_ || switching_) return loadScene(name);
  if (sceneIndex(name) < 0) {
    std::string msg = "Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build";
    platform.log.error(msg);
    if (err) *err = msg;
    return false;
  }
  lastRequested_ = std::string(name);
  return switchScene(std::string(name), err);
}

void Engine::advanceSceneLoads() {
  // Asynchronous loads advance one step a frame; the switch happens once they have reached 0.9.
  std::string asyncTarget;
  for (auto& op : asyncLoads_) {
    if (op->isDone) continue;
    if (op->progress < 0.9f)
      op->progress = std::min(0.9f, op->progress + 0.3f);
    else if (op->allowSceneActivation && asyncTarget.empty())
      asyncTarget = op->scene;
  }
  // A scene asked for in this frame is the later request: it wins over a load completing now, as
  // the later of two requests in one frame does.
  const std::string target = switchRequested_ ? pendingScene_ : asyncTarget;
  if (target.empty()) return;
  switchRequested_ = false;
  pendingScene_.clear();
  // Completing now: the loads that reached the switch, and every load a later loadScene gave up.
  std::vector<std::shared_ptr<AsyncLoad>> completing;
  for (auto& op : asyncLoads_)
    if (!op->isDone && (op->superseded || (!asyncTarget.empty() && op->scene == asyncTarget &&
                                           op->progress >= 0.9f && op->allowSceneActivation)))
      completing.push_back(op);
  const bool ok = switchScene(target, nullptr);
  // A load completes either way, so whoever waits on it goes on: failed when its scene did not
  // build or another scene was switched to instead.
  for (auto& op : completing) {
    const bool mine = ok && op->scene == target;
    if (mine)
      op->progress = 1.f;
    else if (op->scene != target)
      platform.log.warning("Scene '" + op->scene + "' was not switched to: '" + target +
                           "' was asked for later");
    op->isDone = true;
    op->failed = !mine;
  }
  asyncLoads_.erase(
      std::remove_if(asyncLoads_.begin(), asyncLoads_.end(), [](auto& op) { return op->isDone; }),
      asyncLoads_.end());
}

void Engine::shutdown() {
  // Every routine ends first, so none resumes into the teardown.
  for (auto& s : routinePool_)
    if (s->h && !s->dead) endRoutine(*s);
  unloadScene();
  tearDownRealm(Realm::Persistent);
  freeEndedRoutines();
  store_->close();
}

}  // namespace rl
