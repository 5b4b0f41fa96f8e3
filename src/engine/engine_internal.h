#pragma once
// Shared by the engine's own source files only: tolerances, small tree walks, routine slots and
// the guard around behaviour code.
#include <exception>
#include <vector>

#include "engine/engine.h"

namespace rl::detail {

// Time comparisons allow for float steps adding up to a due time a hair short of it.
constexpr double kTimeEps = 1e-7;

inline void collectDepthFirst(GameObject* g, std::vector<GameObject*>& out) {
  out.push_back(g);
  for (auto& c : g->children()) collectDepthFirst(c.get(), out);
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
