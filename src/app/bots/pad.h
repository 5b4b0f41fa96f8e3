#pragma once
// The hands of the balance tool's bots: they hold and let go of on-screen controls, click buttons,
// move the input axes and hold keys, exactly as `hold`, `release`, `press`, `axis` and `key` do for a
// person at the prompt. A control is pressed once when it goes down and let go once when it comes up,
// so a bot can say every frame what it wants held and the game sees only the changes.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace rl::app::bots {

class Pad {
 public:
  explicit Pad(Engine& e) : engine_(e) {}
  ~Pad() { releaseAll(); }
  Pad(const Pad&) = delete;
  Pad& operator=(const Pad&) = delete;

  // Holds (down) or lets go of the control; nothing happens when it already is so. A hidden control
  // cannot be pressed: it is let go of instead, as a finger slides off a button that goes away.
  void hold(GameObject* control, bool down);
  // A click on the button, when it can be clicked now; returns whether it was.
  bool click(GameObject* button);
  void axis(const std::string& name, float value);
  void key(const std::string& name, bool down);
  void releaseAll();

 private:
  Engine& engine_;
  std::vector<std::pair<Ref<GameObject>, bool>> held_;
  std::map<std::string, bool> keys_;
  std::map<std::string, float> axes_;
};

// The object at a path from a scene root ("VehicleCanvas/Controls/Gas"), or null.
GameObject* findPath(Engine& e, const std::string& path);

}  // namespace rl::app::bots
