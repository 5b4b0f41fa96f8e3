// The scheduler of routines (coroutines hosted by components) and delayed calls.
#include "engine/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/engine_internal.h"

namespace rl {

using detail::kTimeEps;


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
      return !w.load || w.load->isDone || w.load->failed;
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


void Engine::freeStoppedRoutines() {
  for (auto& r : routines_)
    if (r->dead && !r->running && r->h) {
      if (Component* c = r->host.get()) --c->routines_;
      r->h.destroy();
      r->h = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return !r->h; }),
                  routines_.end());
}

void Engine::freeAllRoutines() {
  for (auto& r : routines_)
    if (r->h) r->h.destroy();
  routines_.clear();
}

namespace detail {
void startReflectedRoutine(Object& host, const std::string& name, Routine&& r) {
  auto* c = dynamic_cast<Component*>(&host);
  if (!c) throw std::logic_error("routine operation on a non-component");
  Engine::current().startRoutine(c, name, std::move(r));
}
}  // namespace detail

}  // namespace rl
