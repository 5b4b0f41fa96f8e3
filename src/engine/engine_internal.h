#pragma once
// Shared by the engine's own source files only: tolerances and small tree walks.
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

namespace rl {

struct Engine::RoutineSlot {
  Routine::Handle h;
  Ref<Component> host;
  std::string name;
  uint64_t waitFrame = 0;  // frame in which the current wait began
  double target = 0;
  // Copy of the awaited kind: the per-frame scan of timed waits reads this slot only, not the frame.
  Wait::Type wait = Wait::Type::None;
  bool dead = false;
  bool running = false;
};

}  // namespace rl
