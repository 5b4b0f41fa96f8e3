/*
 * Buffers key edges and finger movement set between frames: frameStart moves the pending values to
 * where the getters read them and frameEnd clears them, while held keys, the touch flag and axis
 * values persist.
 */
#include "engine/input.h"

namespace rl {

Touch Input::touch(int i) const {
  if (i != 0 || !touching_) return {};
  return Touch{delta_};
}

void Input::setTouch(std::optional<glm::vec2> delta) {
  touching_ = delta.has_value();
  pendingDelta_ = delta;
  if (!touching_) delta_ = glm::vec2(0);
}

void Input::setKey(std::string key, bool down) {
  // A repeated report of the same state stops here, so holding a key gives a single down edge.
  if (down == held_.contains(key)) return;
  // A press and release between two frames still shows in the next one as both edges.
  if (down) {
    downPending_.insert(key);
    held_.insert(std::move(key));
  } else {
    held_.erase(key);
    upPending_.insert(std::move(key));
  }
}

float Input::getAxis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.f : it->second;
}

void Input::frameStart() {
  delta_ = pendingDelta_.value_or(glm::vec2(0));
  pendingDelta_.reset();
  downNow_.swap(downPending_);
  upNow_.swap(upPending_);
  downPending_.clear();
  upPending_.clear();
}

void Input::frameEnd() {
  delta_ = glm::vec2(0);
  downNow_.clear();
  upNow_.clear();
}

}  // namespace rl
