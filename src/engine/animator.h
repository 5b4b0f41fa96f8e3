#pragma once
// Animator stand-in: named states with lengths from content, on one layer. Nothing moves; the game and
// tests read which state plays, since when, and the parameters set.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"

namespace rl {

class AnimatorStates : public Asset {
 public:
  std::vector<std::string> states;
  std::vector<float> lengths;  // seconds, per state; a missing entry counts as 0
  std::string defaultState;    // empty: the first state
};

class Animator : public Component {
 public:
  Ref<AnimatorStates> controller;

  // Switches to the state at its start. An unknown name logs a warning and keeps the current state.
  void play(std::string_view state);
  // Records the trigger, and plays the state of that name when there is one.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool triggerSet(std::string_view name) const;

  void setBool(std::string_view name, bool v);
  bool getBool(std::string_view name) const;  // false when never set
  void setFloat(std::string_view name, float v);
  float getFloat(std::string_view name) const;
  void setInteger(std::string_view name, int v);
  int getInteger(std::string_view name) const;

  const std::string& currentState() const { return current_; }
  float currentStateLength() const;  // 0 when no state plays
  float currentStateTime() const;    // game seconds since the state began

  // The default state (or the first) starts each time the animator is enabled.
  void onEnable() override;

 private:
  int stateIndex(std::string_view name) const;
  void enter(int index);
  std::string current_;
  double stateStart_ = 0;
  std::set<std::string, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
};

}  // namespace rl
