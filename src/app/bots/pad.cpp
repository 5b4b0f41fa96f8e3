/*
 * Turns what a bot wants held into pointer events, button clicks, axis values and key states for
 * the engine, passing on only the changes. held_, keys_ and axes_ remember what was last sent, so
 * repeated calls stay silent and releaseAll knows what to undo. findPath looks up an object by its
 * path from a scene root.
 */
#include "app/bots/pad.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/ui.h"
#include "kits/vehicle/vehicle_button.h"

namespace rl::app::bots {

namespace {
void pointer(GameObject* g, bool down) {
  // As `hold`: every component of the control hears the pointer, whatever listens to it.
  std::vector<Ref<Component>> comps;
  // The references are gathered before any handler runs, so a handler that adds or removes
  // components cannot upset the loop; one whose Ref gives null by then is skipped.
  for (auto& c : g->components()) comps.emplace_back(c.get());
  for (auto& ref : comps)
    if (Component* c = ref.get()) down ? c->onPointerDown() : c->onPointerUp();
}
}  // namespace

void Pad::hold(GameObject* control, bool down) {
  if (!control) return;
  if (down && !control->activeInHierarchy()) down = false;
  auto it = std::find_if(held_.begin(), held_.end(), [&](auto& h) { return h.first.get() == control; });
  const bool was = it != held_.end() && it->second;
  if (was && down) {
    // The game let go of it under the finger (releasing nitro lets go of the gas): press it again,
    // as a player whose pedal stopped working would.
    const auto* b = control->get<kits::VehicleButton>();
    if (b && !b->pressed) pointer(control, true);
    return;
  }
  if (was == down) return;
  // A new entry is always a press: letting go of a control that was not held has returned above.
  if (it == held_.end())
    held_.emplace_back(Ref<GameObject>(control), down);
  else
    it->second = down;
  pointer(control, down);
}

bool Pad::click(GameObject* button) {
  if (!button || !button->activeInHierarchy()) return false;
  Button* b = button->get<Button>();
  if (!b || !b->clickable()) return false;
  b->click();
  return true;
}

void Pad::axis(const std::string& name, float value) {
  // An axis without an entry sends its first value even when that is 0.
  auto it = axes_.find(name);
  if (it != axes_.end() && it->second == value) return;
  axes_[name] = value;
  engine_.module<Input>().setAxis(name, value);
}

void Pad::key(const std::string& name, bool down) {
  auto it = keys_.find(name);
  // Unlike an axis, a key without an entry counts as up, so letting go of it first sends nothing.
  if (it != keys_.end() ? it->second == down : !down) return;
  keys_[name] = down;
  engine_.module<Input>().setKey(name, down);
}

void Pad::releaseAll() {
  for (auto& [ref, down] : held_)
    if (GameObject* g = ref.get(); g && down) pointer(g, false);
  // Forgetting the entries makes a second call, such as the destructor's, send nothing.
  held_.clear();
  for (auto& [name, down] : keys_)
    if (down) engine_.module<Input>().setKey(name, false);
  keys_.clear();
  for (auto& [name, v] : axes_)
    if (v != 0) engine_.module<Input>().setAxis(name, 0);
  axes_.clear();
}

GameObject* findPath(Engine& e, const std::string& path) {
  // For "VehicleCanvas/Controls/Gas" slash is 13 and first is "VehicleCanvas"; the loop then takes
  // "Controls", up to the slash at 22, and last "Gas". Without a slash the root itself is the
  // answer.
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (Realm r : {Realm::Scene, Realm::Persistent}) {
    for (auto& root : e.roots(r)) {
      if (root->name() != first) continue;
      GameObject* g = root.get();
      size_t at = slash;
      while (g && at != std::string::npos) {
        const size_t next = path.find('/', at + 1);
        const std::string name =
            path.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        GameObject* child = nullptr;
        for (auto& c : g->children())
          if (c->name() == name) {
            child = c.get();
            break;
          }
        g = child;
        at = next;
      }
      // A root that has the right name but not the rest of the path does not end the search; a
      // later root of the same name may have it.
      if (g) return g;
    }
  }
  return nullptr;
}

}  // namespace rl::app::bots
