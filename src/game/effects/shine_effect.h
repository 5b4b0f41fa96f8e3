#pragma once
// A light sweep across a UI control. Nothing is drawn: its enabled flag is what a screen turns on to
// mark a control as open, and `sweeps` counts the passes it has made so a run can see it shine.
#include "engine/engine.h"

namespace game {

class ShineEffect : public rl::Component {
 public:
  float period = 1.5f;  // seconds of real time per sweep
  int sweeps = 0;

  void update() override;

 private:
  float phase_ = 0;
};

}  // namespace game
