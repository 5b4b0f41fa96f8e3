#pragma once
// Shared by the engine's own source files only: tolerances, small tree walks, routine slots and
// the guard around behaviour code.
#include <exception>
#include <vector>

#include "engine/engine.h"

namespace rl::detail {

// Time comparisons allow for float steps adding up to a due time a hair short of it.
constexpr double kTimeEps = 1e-7;
// The shortest physics step a game may set: shorter ones would run frames of many thousand steps.
constexpr float kMinFixedStep = 1e-4f;

// g and its subtree, depth first with children in order, appended to out. Without recursion: a
// hierarchy may be deeper than the stack.
inline void collectDepthFirst(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  if (g->childCount() == 0) return;
  std::vector<GameObject*> todo;
  for (size_t i = g->childCount(); i > 0; --i) todo.push_back(g->child(i - 1));
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    out.push_back(o);
    for (size_t i = o->childCount(); i > 0; --i) todo.push_back(o->child(i - 1));
  }
}

}  // namespace rl::detail

namespace rl::detail {

// One routine: its coroutine frame, its host, and what it waits for.
struct RoutineSlot {
  Routine::Handle h;  // null while the slot is free
  Ref<Component> host;
  Component* hostRaw = nullptr;  // for the host's list; cleared if the host goes while it runs
  RoutineSlot* prevOfHost = nullptr;
  RoutineSlot* nextOfHost = nullptr;
  std::string name;
  uint64_t seq = 0;        // start order: routines due in the same frame resume in it
  uint64_t waitFrame = 0;  // frame in which the current wait began
  uint64_t waitId = 0;     // the timed wait queued for it; 0 when none
  uint64_t polledId = 0;   // its entry in the polled list; 0 when none
  double target = 0;
  Wait::Type wait = Wait::Type::None;
  uint32_t index = 0;  // in the pool
  bool dead = false;
  bool running = false;
  bool ending = false;  // listed to be freed
};

}  // namespace rl::detail

namespace rl {

template <class F>
void Engine::guarded(const Component* c, const char* step, F&& f) {
  try {
    f();
  } catch (const std::exception& ex) {
    reportStepError(c, step, ex.what());
  } catch (...) {
    reportStepError(c, step, "an unknown exception");
  }
}

}  // namespace rl
