// The frame: its phases top to bottom, and the end-of-frame flush (destroys, the scene switch, the
// store commit).
#include "engine/engine.h"

#include <algorithm>

#include "engine/engine_internal.h"

namespace rl {

using detail::kTimeEps;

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
  advanceSceneLoads();
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->frameEnd();
  store_->commit();
}

}  // namespace rl
