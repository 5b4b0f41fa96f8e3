/*
 * Keeps track of which named state an animator is in and since when, along with triggers and typed
 * parameters set by name. The current state is held as a name and looked up in the controller when
 * needed, because the controller may be swapped. Bools, floats and integers are only stored; a
 * trigger also switches state when a state bears its name.
 */
#include "engine/animator.h"

#include "engine/reflect.h"

namespace rl {

namespace {
// Returns a copy or the fallback and never inserts, so reading an unset parameter leaves the map
// unchanged.
template <class M, class V>
V lookup(const M& m, std::string_view k, V fallback) {
  auto it = m.find(k);
  return it == m.end() ? fallback : it->second;
}
}  // namespace

// Gives -1 both without a controller and for an unknown name; callers test for it before enter.
// The first of equal names wins.
int Animator::stateIndex(std::string_view name) const {
  const AnimatorStates* s = controller.get();
  if (!s) return -1;
  for (size_t i = 0; i < s->states.size(); ++i)
    if (s->states[i] == name) return int(i);
  return -1;
}

// Needs a controller and a valid index. Entering the state already playing restarts its clock.
void Animator::enter(int index) {
  current_ = controller->states[size_t(index)];
  stateStart_ = engine().time.gameTime;
}

void Animator::onEnable() {
  const AnimatorStates* s = controller.get();
  // Cleared before the early return, so no old state survives when there is nothing to play.
  current_.clear();
  if (!s || s->states.empty()) return;
  int i = s->defaultState.empty() ? 0 : stateIndex(s->defaultState);
  if (i < 0) {
    engine().platform.log.warning("animator states '" + s->name() + "': default state '" + s->defaultState +
                                  "' is not one of its states; playing '" + s->states.front() + "'");
    i = 0;
  }
  enter(i);
}

void Animator::play(std::string_view state) {
  const int i = stateIndex(state);
  if (i < 0) {
    engine().platform.log.warning("animator on '" + gameObject()->name() + "' has no state '" +
                                  std::string(state) + "'");
    return;
  }
  enter(i);
}

void Animator::setTrigger(std::string_view name) {
  // The trigger stays set until resetTrigger, even when it has just switched the state.
  triggers_.emplace(name);
  if (const int i = stateIndex(name); i >= 0) enter(i);
}

void Animator::resetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::triggerSet(std::string_view name) const {
  return triggers_.contains(name);
}

void Animator::setBool(std::string_view name, bool v) {
  bools_.insert_or_assign(std::string(name), v);
}
bool Animator::getBool(std::string_view name) const {
  return lookup(bools_, name, false);
}
void Animator::setFloat(std::string_view name, float v) {
  floats_.insert_or_assign(std::string(name), v);
}
float Animator::getFloat(std::string_view name) const {
  return lookup(floats_, name, 0.f);
}
void Animator::setInteger(std::string_view name, int v) {
  ints_.insert_or_assign(std::string(name), v);
}
int Animator::getInteger(std::string_view name) const {
  return lookup(ints_, name, 0);
}

float Animator::currentStateLength() const {
  // By name: the game may have swapped the controller since the state began.
  const int i = current_.empty() ? -1 : stateIndex(current_);
  // The list of lengths may be shorter than the list of states: with 3 states and 2 lengths, the
  // third state reports 0.
  if (i < 0 || size_t(i) >= controller->lengths.size()) return 0;
  return controller->lengths[size_t(i)];
}

// Keeps growing past the state's length; nothing here wraps or stops it.
float Animator::currentStateTime() const {
  return current_.empty() ? 0.f : float(engine().time.gameTime - stateStart_);
}

namespace {
// Initialised at program start, which is what registers both classes.
const bool registered = [] {
  Reflect<AnimatorStates, Asset>("AnimatorStates")
      .field("states", &AnimatorStates::states)
      .field("lengths", &AnimatorStates::lengths)
      .field("defaultState", &AnimatorStates::defaultState);
  Reflect<Animator, Component>("Animator")
      .field("controller", &Animator::controller)
      .op("play", &Animator::play)
      .op("setTrigger", &Animator::setTrigger)
      .op("resetTrigger", &Animator::resetTrigger)
      .op("setBool", &Animator::setBool)
      .op("setFloat", &Animator::setFloat)
      .op("setInteger", &Animator::setInteger);
  return true;
}();
}  // namespace

}  // namespace rl
