#pragma once
// Input stand-in: what the player does is set from outside (scenarios, tests) between frames and read
// by the game during the frames that follow.
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace rl {

struct Touch {
  glm::vec2 deltaPosition{0};
};

class Input : public EngineModule {
 public:
  explicit Input(Engine&) {}

  // One finger at most. It stays down until lifted; its movement counts in the next frame only.
  int touchCount() const { return touching_ ? 1 : 0; }
  Touch touch(int i) const;                       // a finger that is not there reads as a still one
  void setTouch(std::optional<glm::vec2> delta);  // nullopt lifts the finger

  bool getKey(std::string_view key) const { return held_.contains(key); }
  bool getKeyDown(std::string_view key) const { return downNow_.contains(key); }  // first frame held
  bool getKeyUp(std::string_view key) const { return upNow_.contains(key); }      // first frame released
  void setKey(std::string key, bool down);

  float getAxis(std::string_view name) const;  // 0 until set; a value lasts until set again
  void setAxis(std::string name, float v) { axes_.insert_or_assign(std::move(name), v); }

  // Edges and movement set before a frame become visible for exactly that frame.
  void frameStart() override;
  void frameEnd() override;

 private:
  bool touching_ = false;
  glm::vec2 delta_{0};
  std::optional<glm::vec2> pendingDelta_;
  std::set<std::string, std::less<>> held_, downPending_, upPending_, downNow_, upNow_;
  std::map<std::string, float, std::less<>> axes_;
};

}  // namespace rl
