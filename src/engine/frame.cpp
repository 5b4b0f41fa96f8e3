// The frame: its phases top to bottom, and the end-of-frame flush (destroys, the scene switch, the
// store commit).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/engine_internal.h"
#include "engine/reflect.h"

namespace rl {

using detail::kMinFixedStep;
using detail::kTimeEps;

void Engine::frame() {
  struct InFrame {
    bool& flag;
    explicit InFrame(bool& f) : flag(f) { flag = true; }
    ~InFrame() { flag = false; }
  } inFrame(inFrame_);
  checkTimeSettings();
  const float r = time.frameDuration;
  const float scale = time.timeScale;
  const float dt = r * scale;
  frameScale_ = scale;
  ++time.frameCount;
  time.realTime += r;
  time.gameTime += dt;
  time.deltaTime = dt;
  time.unscaledDeltaTime = r;

  // By index: a module may be first asked for from inside another's step, growing the list.
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->frameStart();
  runPendingStarts();
  // Physics catches up at most the maximum delta in one frame (at least one step's worth); past
  // that it falls behind game time instead of running without end.
  time.fixedAccumulator += std::min(double(dt), double(std::max(time.maximumDeltaTime, time.fixedDeltaTime)));
  runFixedSteps();
  time.deltaTime = dt;
  runUpdates();
  runInvokes();
  runRoutines();
  endOfFrame();
}

namespace {
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
// One time setting, refused with a log line (the old value kept) when it is not usable. Game time
// that turned NaN or infinite would stay so for good, a negative scale would run it backwards, and a
// zero step would never finish a frame.
void keepUsable(float& value, float& accepted, bool ok, const char* what, const char* rule, Log& log) {
  if (ok) {
    accepted = value;
    return;
  }
  log.error(std::string("Refused the ") + what + " " + number(value) + " (it must be " + rule +
            "): it stays " + number(accepted));
  value = accepted;
}
}  // namespace

void Engine::checkTimeSettings() {
  Time& t = time;
  Time& a = acceptedTime_;
  Log& log = platform.log;
  keepUsable(t.timeScale, a.timeScale, std::isfinite(t.timeScale) && t.timeScale >= 0, "time scale",
             "a finite number, 0 or more", log);
  keepUsable(t.frameDuration, a.frameDuration, std::isfinite(t.frameDuration) && t.frameDuration > 0,
             "frame duration", "a finite number above 0", log);
  keepUsable(t.fixedDeltaTime, a.fixedDeltaTime,
             std::isfinite(t.fixedDeltaTime) && t.fixedDeltaTime >= kMinFixedStep, "physics step",
             "a finite number of at least 0.0001 seconds", log);
  keepUsable(t.maximumDeltaTime, a.maximumDeltaTime,
             std::isfinite(t.maximumDeltaTime) && t.maximumDeltaTime > 0, "maximum delta",
             "a finite number above 0", log);
}

void Engine::compactPhase(PhaseList& l, int phase) {
  if (!l.dirty && l.incoming.empty()) return;
  auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
  // The list stays sorted by scene order; disabled entries are holes (null) until here.
  if (l.dirty) l.items.erase(std::remove(l.items.begin(), l.items.end(), nullptr), l.items.end());
  if (!l.incoming.empty()) {
    std::sort(l.incoming.begin(), l.incoming.end(), byOrder);
    const size_t mid = l.items.size();
    const bool after = mid == 0 || byOrder(l.items.back(), l.incoming.front());
    l.items.insert(l.items.end(), l.incoming.begin(), l.incoming.end());
    l.incoming.clear();
    if (!after) std::inplace_merge(l.items.begin(), l.items.begin() + mid, l.items.end(), byOrder);
  }
  l.runs.clear();
  for (size_t i = 0; i < l.items.size(); ++i) {
    Component* c = l.items[i];
    c->phaseIndex_[phase] = int(i);
    const ClassInfo::StepRun step = c->class_ ? c->class_->steps[phase] : nullptr;
    if (l.runs.empty() || l.runs.back().step != step || !step)
      l.runs.push_back({i, i + 1, step});
    else
      l.runs.back().end = i + 1;
  }
  l.dirty = false;
}

void Engine::runPendingStarts() {
  for (int p = 0; p < kPhases; ++p) compactPhase(phases_[p], p);
  if (pendingStarts_.empty()) return;
  // Starts may enable more components: those queue for the next frame.
  startBatch_.swap(pendingStarts_);
  for (auto& ref : startBatch_) {
    Component* c = ref.get();
    if (!c || c->started_) continue;
    c->startPending_ = false;
    if (!c->enabledState_) continue;  // enableComponent queues it again
    c->started_ = true;
    guarded(c, "start", [c] { c->start(); });
  }
  startBatch_.clear();
}

// One phase over the components that take part in it, run by run. By index: a step may enable
// components (they join at the next frame) or disable them (their entry turns null); the lists do
// not change size during a phase. The guard sits outside the loops, so a frame pays for it once, not
// once a component: after a throw the walk goes on with the next component.
template <class Step>
void Engine::runPhase(Phase p, const char* step, Step&& call) {
  const PhaseList& l = phases_[p];
  Component* const* items = l.items.data();
  const size_t runs = l.runs.size();
  size_t i = 0, k = 0;
  while (k < runs) {
    try {
      for (; k < runs; ++k) {
        const PhaseRun& r = l.runs[k];
        if (r.step) {
          r.step(items, i, r.end);
          continue;
        }
        for (; i < r.end; ++i) {
          Component* c = items[i];
          if (c && c->started_) call(c);
        }
      }
    } catch (const std::exception& ex) {
      reportStepError(items[i], step, ex.what());
      ++i;
    } catch (...) {
      reportStepError(items[i], step, "an unknown exception");
      ++i;
    }
  }
}

void Engine::runFixedSteps() {
  const double step = time.fixedDeltaTime;
  while (time.fixedAccumulator + kTimeEps >= step) {
    time.fixedAccumulator -= step;
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    runPhase(kFixed, "fixedUpdate", [](Component* c) { c->fixedUpdate(); });
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->fixedStep(time.fixedDeltaTime);
    time.inFixedStep = false;
  }
}

void Engine::runUpdates() {
  runPhase(kUpdate, "update", [](Component* c) { c->update(); });
  runPhase(kLate, "lateUpdate", [](Component* c) { c->lateUpdate(); });
}

void Engine::reportStepError(const Component* c, const char* step, const char* what) {
  std::string who = "?";
  if (c) {
    const ClassInfo* ci = registry::byType(typeid(*c));
    who = (ci ? ci->name : std::string(typeid(*c).name())) + " on '" +
          (c->gameObject() ? c->gameObject()->name() : std::string("?")) + "'";
  }
  platform.log.error(who + " threw in " + step + ": " + what);
}

void Engine::endOfFrame() {
  runDueDestroys();
  advanceSceneLoads();
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->frameEnd();
  store_->commit();
}

}  // namespace rl
