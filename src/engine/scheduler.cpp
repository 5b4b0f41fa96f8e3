// The scheduler of routines (coroutines hosted by components) and delayed calls.
//
// A frame touches only what is due. Timed waits and delayed calls sit in queues ordered by due time
// (game time and real time apart); next-frame, condition and load waits are a polled list. Routines
// due in a frame resume in the order they were started, whichever list they come from, and a
// routine resumed in a frame is not resumed again in it.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/engine_internal.h"

namespace rl {

using detail::kTimeEps;

namespace {
// The heap's order: the earliest due first, then the earliest started.
bool laterDue(const auto& a, const auto& b) {
  return a.due > b.due || (a.due == b.due && a.seq > b.seq);
}
bool bySeq(const auto& a, const auto& b) {
  return a.seq < b.seq;
}
bool polledWait(Wait::Type t) {
  return t != Wait::Type::GameSeconds && t != Wait::Type::RealSeconds;
}
// A delayed call repeats at least this far apart, so a rate too small to move the clock still ends.
constexpr double kMinRate = 1e-6;
}  // namespace

void Engine::DueQueue::push(const DueEntry& e) {
  heap.push_back(e);
  std::push_heap(heap.begin(), heap.end(), [](auto& a, auto& b) { return laterDue(a, b); });
}

bool Engine::DueQueue::popDue(double now, DueEntry* out) {
  if (heap.empty() || heap.front().due > now + kTimeEps) return false;
  std::pop_heap(heap.begin(), heap.end(), [](auto& a, auto& b) { return laterDue(a, b); });
  *out = heap.back();
  heap.pop_back();
  return true;
}

// Stale entries wait for their due time to leave; many stopped long waits would keep them for
// long, so once they are half the heap it is rebuilt without them.
template <class Valid>
void Engine::DueQueue::sweep(Valid&& valid) {
  if (stale < 64 || stale * 2 < heap.size()) return;
  heap.erase(std::remove_if(heap.begin(), heap.end(), [&](const DueEntry& e) { return !valid(e); }),
             heap.end());
  std::make_heap(heap.begin(), heap.end(), [](auto& a, auto& b) { return laterDue(a, b); });
  stale = 0;
}

// ---------------------------------------------------------------------------------------------
// Routines

void Engine::startRoutine(Component* host, std::string name, Routine&& routine) {
  Routine r = std::move(routine);
  if (!r) return;
  // An object in its teardown counts as inactive: its routines could never run.
  if (!host->gameObject() || !host->gameObject()->activeInHierarchy() || host->dying_) {
    platform.log.warning((name.empty() ? std::string("Routine") : "Routine '" + name + "'") +
                         " couldn't be started because the game object '" +
                         (host->gameObject() ? host->gameObject()->name() : std::string("?")) +
                         "' is inactive");
    return;
  }
  uint32_t index;
  if (!freeRoutineSlots_.empty()) {
    index = freeRoutineSlots_.back();
    freeRoutineSlots_.pop_back();
  } else {
    index = uint32_t(routinePool_.size());
    routinePool_.push_back(std::make_unique<RoutineSlot>());
    routinePool_.back()->index = index;
  }
  RoutineSlot& s = *routinePool_[index];
  s.h = r.release();
  s.host = Ref<Component>(host);
  s.hostRaw = host;
  s.prevOfHost = nullptr;
  s.nextOfHost = host->routineList_;
  if (s.nextOfHost) s.nextOfHost->prevOfHost = &s;
  host->routineList_ = &s;
  s.name = std::move(name);
  s.seq = nextRoutineSeq_++;
  s.waitFrame = 0;
  s.waitId = s.polledId = 0;
  s.target = 0;
  s.wait = Wait::Type::None;
  s.dead = s.running = s.ending = false;
  ++host->routines_;
  ++liveRoutines_;
  // It runs at once up to its first wait. One that throws before it ends alone, logged as any
  // routine that throws: the code that started it (maybe another routine) goes on.
  resumeReporting(s, host);
}

// A routine that throws ends there, logged against its host; whoever resumed it goes on.
void Engine::resumeReporting(RoutineSlot& s, const Component* host) {
  try {
    resume(s);
  } catch (const std::exception& ex) {
    reportRoutineError(host, s.name, ex.what());
  } catch (...) {
    reportRoutineError(host, s.name, "an unknown exception");
  }
}

void Engine::reportRoutineError(const Component* host, const std::string& name, const char* what) {
  reportStepError(host, name.empty() ? "a routine" : ("routine '" + name + "'").c_str(), what);
}

void Engine::resume(RoutineSlot& s) {
  s.running = true;
  s.h.resume();
  s.running = false;
  auto& p = s.h.promise();
  if (p.error) {
    std::exception_ptr e = p.error;
    p.error = nullptr;
    endRoutine(s);
    std::rethrow_exception(e);
  }
  if (s.h.done()) {
    endRoutine(s);
    return;
  }
  if (s.dead) return;  // stopped from inside itself: freed now that it has suspended
  schedule(s);
}

void Engine::schedule(RoutineSlot& s) {
  const Wait& w = s.h.promise().wait;
  s.waitFrame = time.frameCount;
  s.wait = w.type;
  if (polledWait(w.type)) {
    s.waitId = 0;
    if (s.polledId == 0) {
      s.polledId = nextWaitId_++;
      polledIncoming_.push_back({0, s.seq, s.index, s.polledId});
    }
    return;
  }
  s.polledId = 0;  // its entry in the polled list, if any, is dropped at the end of the phase
  s.waitId = nextWaitId_++;
  const bool game = w.type == Wait::Type::GameSeconds;
  double amount = w.amount;
  if (std::isnan(amount)) {
    // Not a number would never compare as due: the wait is taken as none, and said.
    platform.log.error(
        (s.name.empty() ? std::string("A routine") : "Routine '" + s.name + "'") + " on '" +
        (s.hostRaw && s.hostRaw->gameObject() ? s.hostRaw->gameObject()->name() : std::string("?")) +
        "' waited for a number of seconds that is not a number: it goes on at the next frame");
    amount = 0;
  }
  s.target = (game ? time.gameTime : time.realTime) + amount;
  (game ? gameWaits_ : realWaits_).push({s.target, s.seq, s.index, s.waitId});
}

bool Engine::waitValid(const DueEntry& d) const {
  return routinePool_[d.slot]->waitId == d.id;
}

void Engine::endRoutine(RoutineSlot& s) {
  if (!s.dead) {
    s.dead = true;
    --liveRoutines_;
  }
  if (s.waitId != 0) {
    s.waitId = 0;
    (s.wait == Wait::Type::GameSeconds ? gameWaits_ : realWaits_).markStale(waitValid_);
  }
  s.polledId = 0;
  if (!s.ending) {
    s.ending = true;
    endedRoutines_.push_back(s.index);
  }
}

void Engine::freeRoutine(RoutineSlot& s) {
  if (s.hostRaw) {
    Component* host = s.host.get();  // none when it went without its routines freed: so did its list
    if (s.prevOfHost)
      s.prevOfHost->nextOfHost = s.nextOfHost;
    else if (host)
      host->routineList_ = s.nextOfHost;
    if (s.nextOfHost) s.nextOfHost->prevOfHost = s.prevOfHost;
    if (host) --host->routines_;
  }
  Routine::Handle h = s.h;
  s.h = {};
  s.hostRaw = nullptr;
  s.prevOfHost = s.nextOfHost = nullptr;
  s.host = {};
  s.ending = false;
  s.dead = true;
  // The frame's locals are destroyed now, while the host is still there for them to look at.
  if (h) h.destroy();
  freeRoutineSlots_.push_back(s.index);
}

void Engine::freeEndedRoutines() {
  size_t keep = 0;
  // By index: freeing a frame runs its locals' destructors, which may end more routines.
  for (size_t i = 0; i < endedRoutines_.size(); ++i) {
    const uint32_t index = endedRoutines_[i];
    RoutineSlot& s = *routinePool_[index];
    if (!s.ending || !s.h) continue;  // freed already by its host's teardown
    if (s.running) {
      endedRoutines_[keep++] = index;  // freed once it has suspended
      continue;
    }
    freeRoutine(s);
  }
  endedRoutines_.resize(keep);
}

void Engine::freeRoutinesOf(Component* c) {
  for (RoutineSlot* s = c->routineList_; s;) {
    RoutineSlot* next = s->nextOfHost;
    endRoutine(*s);
    if (!s->running) {
      freeRoutine(*s);
    } else {
      // Running (the host goes from inside its own routine): it leaves the host's list now and is
      // freed once it suspends.
      (s->prevOfHost ? s->prevOfHost->nextOfHost : c->routineList_) = s->nextOfHost;
      if (s->nextOfHost) s->nextOfHost->prevOfHost = s->prevOfHost;
      s->prevOfHost = s->nextOfHost = nullptr;
      s->hostRaw = nullptr;
      --c->routines_;
    }
    s = next;
  }
}

bool Engine::routineDue(const RoutineSlot& s) const {
  if (s.dead || s.running || s.waitFrame >= time.frameCount) return false;
  switch (s.wait) {
    case Wait::Type::None:
    case Wait::Type::NextFrame:
      return true;
    case Wait::Type::GameSeconds:
      return frameScale_ > 0 && time.gameTime + kTimeEps >= s.target;
    case Wait::Type::RealSeconds:
      return time.realTime + kTimeEps >= s.target;
    case Wait::Type::Until: {
      // The condition may read its host: never ask it for a host that is gone.
      if (!s.host.alive()) return true;
      const Wait& w = s.h.promise().wait;
      return !w.until || w.until();
    }
    case Wait::Type::Load: {
      const Wait& w = s.h.promise().wait;
      return !w.load || w.load->isDone || w.load->failed;
    }
  }
  return true;
}

void Engine::runRoutines() {
  // The polled list keeps start order: entries that left it go, those that joined since the last
  // phase are merged in.
  polled_.erase(std::remove_if(polled_.begin(), polled_.end(),
                               [this](const DueEntry& p) { return routinePool_[p.slot]->polledId != p.id; }),
                polled_.end());
  if (!polledIncoming_.empty()) {
    auto order = [](auto& a, auto& b) { return bySeq(a, b); };
    std::sort(polledIncoming_.begin(), polledIncoming_.end(), order);
    const bool after = polled_.empty() || polledIncoming_.front().seq > polled_.back().seq;
    polled_.insert(polled_.end(), polledIncoming_.begin(), polledIncoming_.end());
    polledIncoming_.clear();
    if (!after) std::sort(polled_.begin(), polled_.end(), order);
  }
  // The timed waits due now, in start order. A game-time wait never resumes at time scale 0.
  dueBatch_.clear();
  if (frameScale_ > 0) gameWaits_.takeDue(time.gameTime, kTimeEps, waitValid_, dueBatch_);
  realWaits_.takeDue(time.realTime, kTimeEps, waitValid_, dueBatch_);
  if (dueBatch_.size() > 1)
    std::sort(dueBatch_.begin(), dueBatch_.end(), [](auto& a, auto& b) { return bySeq(a, b); });

  // Walk the due timed waits and the polled list together, in start order. Routines started
  // meanwhile ran up to their first wait already and are not due this frame.
  size_t i = 0, j = 0;
  const size_t polledCount = polled_.size();
  while (i < dueBatch_.size() || j < polledCount) {
    const bool timed = j >= polledCount || (i < dueBatch_.size() && dueBatch_[i].seq < polled_[j].seq);
    const DueEntry entry = timed ? dueBatch_[i++] : polled_[j++];
    RoutineSlot& s = *routinePool_[entry.slot];
    if ((timed ? s.waitId : s.polledId) != entry.id) continue;
    if (timed && s.waitFrame >= time.frameCount) {
      // Queued in this very frame (a zero wait begun before this phase): due from the next one.
      (s.wait == Wait::Type::GameSeconds ? gameWaits_ : realWaits_).push(entry);
      continue;
    }
    if (!routineDue(s)) continue;
    // Every way a host goes stops its routines first; this guards resuming into a freed one.
    if (!s.host.alive()) {
      endRoutine(s);
      continue;
    }
    Component* host = s.hostRaw;
    resumeReporting(s, host);
  }

  freeEndedRoutines();
}

void Engine::stopRoutines(Component* host, std::string_view name, bool all) {
  if (!host || host->routines_ == 0) return;
  for (RoutineSlot* s = host->routineList_; s; s = s->nextOfHost)
    if (!s->dead && (all || s->name == name)) endRoutine(*s);
}

size_t Engine::routineCount() const {
  return liveRoutines_;
}

void Engine::freeAllRoutines() {
  for (auto& s : routinePool_)
    if (s->h && !s->running) {
      endRoutine(*s);
      freeRoutine(*s);
    }
  endedRoutines_.clear();
}

// ---------------------------------------------------------------------------------------------
// Delayed calls

void Engine::addInvoke(Component* host, std::string name, float delay, float rate, std::function<void()> fn) {
  uint32_t index;
  if (!freeInvokeSlots_.empty()) {
    index = freeInvokeSlots_.back();
    freeInvokeSlots_.pop_back();
  } else {
    index = uint32_t(invokePool_.size());
    invokePool_.emplace_back();
  }
  InvokeSlot& s = invokePool_[index];
  s.host = Ref<Component>(host);
  s.hostRaw = host;
  s.prevOfHost = UINT32_MAX;
  s.nextOfHost = UINT32_MAX;
  if (host) {
    s.nextOfHost = host->invokeList_;
    if (s.nextOfHost != UINT32_MAX) invokePool_[s.nextOfHost].prevOfHost = index;
    host->invokeList_ = index;
  }
  s.name = std::move(name);
  s.fn = std::move(fn);
  s.due = time.gameTime + std::max(0.f, delay);
  s.rate = rate;
  s.seq = nextInvokeSeq_++;
  s.id = nextWaitId_++;
  s.cancelled = false;
  s.queued = true;
  invokeQueue_.push({s.due, s.seq, index, s.id});
}

void Engine::unlinkInvoke(uint32_t index) {
  InvokeSlot& s = invokePool_[index];
  if (!s.hostRaw) return;
  Component* host = s.host.get();  // none when it went without its calls cancelled: so did its list
  if (s.prevOfHost != UINT32_MAX)
    invokePool_[s.prevOfHost].nextOfHost = s.nextOfHost;
  else if (host)
    host->invokeList_ = s.nextOfHost;
  if (s.nextOfHost != UINT32_MAX) invokePool_[s.nextOfHost].prevOfHost = s.prevOfHost;
  s.prevOfHost = s.nextOfHost = UINT32_MAX;
  s.hostRaw = nullptr;
}

void Engine::freeInvoke(uint32_t index) {
  unlinkInvoke(index);
  InvokeSlot& s = invokePool_[index];
  if (s.queued) ++invokeQueue_.stale;
  std::function<void()> fn = std::move(s.fn);
  s.fn = nullptr;
  s.host = {};
  s.id = 0;
  s.queued = false;
  freeInvokeSlots_.push_back(index);
  // fn dies here, after the slot is free: its captures may add delayed calls of their own.
}

void Engine::cancelInvokes(Component* host, std::string_view name, bool all) {
  if (!host) return;
  for (uint32_t i = host->invokeList_; i != UINT32_MAX;) {
    const uint32_t next = invokePool_[i].nextOfHost;
    InvokeSlot& s = invokePool_[i];
    if (i == runningInvoke_) {
      // Freed once its call returns; the host may be gone by then, so it leaves the host's list now.
      if (all || s.name == name) {
        s.cancelled = true;
        unlinkInvoke(i);
      }
    } else if (!s.cancelled && (all || s.name == name)) {
      freeInvoke(i);
    }
    i = next;
  }
}

bool Engine::isInvoking(const Component* host, std::string_view name) const {
  if (!host) return false;
  for (uint32_t i = host->invokeList_; i != UINT32_MAX; i = invokePool_[i].nextOfHost)
    if (!invokePool_[i].cancelled && invokePool_[i].name == name) return true;
  return false;
}

void Engine::runInvokes() {
  if (frameScale_ <= 0) return;  // game time stands still: nothing comes due
  invokeBatch_.clear();
  DueEntry e;
  while (invokeQueue_.popDue(time.gameTime, &e)) {
    InvokeSlot& s = invokePool_[e.slot];
    if (s.id != e.id) {
      if (invokeQueue_.stale > 0) --invokeQueue_.stale;
      continue;
    }
    s.queued = false;
    invokeBatch_.push_back(e);
  }
  if (invokeBatch_.size() > 1)
    std::sort(invokeBatch_.begin(), invokeBatch_.end(), [](auto& a, auto& b) { return bySeq(a, b); });
  for (const DueEntry& d : invokeBatch_) {
    // A repeating call runs as many times as it came due in this frame.
    for (;;) {
      InvokeSlot& s = invokePool_[d.slot];
      if (s.id != d.id) break;  // cancelled by an earlier call
      Component* host = s.host.get();
      if (!host) {
        freeInvoke(d.slot);
        break;
      }
      const bool repeat = s.rate > 0;
      if (repeat)
        s.due += std::max(double(s.rate), kMinRate);
      else
        s.cancelled = true;  // a one-shot call no longer counts as pending while it runs
      // The call may add delayed calls and so move the pool: hold the callable outside it meanwhile.
      std::function<void()> fn = std::move(s.fn);
      runningInvoke_ = d.slot;
      guarded(host, "a delayed call", fn);
      runningInvoke_ = UINT32_MAX;
      InvokeSlot& t = invokePool_[d.slot];
      if (t.cancelled) {
        freeInvoke(d.slot);
        break;
      }
      t.fn = std::move(fn);
      if (t.due > time.gameTime + kTimeEps) {
        t.queued = true;
        invokeQueue_.push({t.due, t.seq, d.slot, t.id});
        break;
      }
    }
  }
  invokeQueue_.sweep([this](const DueEntry& d) { return invokePool_[d.slot].id == d.id; });
}

namespace detail {
void startReflectedRoutine(Object& host, const std::string& name, Routine&& r) {
  auto* c = dynamic_cast<Component*>(&host);
  if (!c) throw std::logic_error("routine operation on a non-component");
  Engine::current().startRoutine(c, name, std::move(r));
}
}  // namespace detail

}  // namespace rl
