#pragma once
// One resume of a profile gauge's fill, shared by the matchmaking screen's own gauge and the tier
// screens' gauges: a hundredth is added while the fill is below 1; once a resume has found it full
// (`flag` cleared), every later resume settles at once, an addition or not.
namespace game {

struct GaugeStep {
  bool added = false;   // a hundredth was added this resume
  bool settle = false;  // the gauge stops filling and shows its final value now
};

inline GaugeStep StepGauge(float& v, bool& flag) {
  if (v < 1) {
    v += 0.01f;
    return {true, !flag};
  }
  flag = false;
  return {false, true};
}

}  // namespace game
