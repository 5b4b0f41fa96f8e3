#pragma once
// The results screen's moving labels. They answer the messages the results panel sends to
// everything under it: "Animate" slides a label in from an offset, "GetNumber" counts a number
// label up from zero to what it shows. Both run in real time, as the run's end stops game time.
#include "engine/object.h"
#include "engine/routine.h"

namespace rl::kits {

class HighwaySlideLabel : public rl::Component {
 public:
  glm::vec3 offset{-400, 0, 0};  // where the label starts, from its place
  float duration = 0.4f;         // real seconds

  void Animate();

 private:
  rl::Routine slide();
  bool homeKnown_ = false;
  glm::vec3 home_{0};
};

class HighwayCountLabel : public rl::Component {
 public:
  float duration = 0.6f;  // real seconds

  void GetNumber();

 private:
  rl::Routine count(std::string finalText, double target, int decimals);
};

}  // namespace rl::kits
