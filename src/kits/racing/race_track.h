#pragma once
// The racing line of a circuit: waypoints driven in order, the last leading back to the first when the
// circuit is closed. Cars keep their place on it as a distance from the first waypoint, so laps and
// ranks are plain arithmetic on that distance.
#include <glm/glm.hpp>
#include <vector>

#include "engine/object.h"

namespace rl::kits {

class RaceTrack : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> waypoints;  // at least two; missing ones are skipped
  bool closed = true;                              // a circuit; false is a point-to-point line

  // Length of one lap, metres (0 when there are fewer than two waypoints).
  float lapLength() const { return lapLength_; }
  // The point `distance` metres along the line and the heading there. On a circuit the distance wraps
  // round each lap; on an open line it stops at the ends.
  glm::vec3 pointAt(float distance, glm::vec3* heading = nullptr) const;
  // The distance along the line of the point nearest to p, and how far p lies right of the line there.
  float distanceOf(glm::vec3 p, float* lane = nullptr) const;
  // Takes the waypoint positions again (the line is read once, when the track is created).
  void rebuild();

  void awake() override { rebuild(); }

 private:
  std::vector<glm::vec3> points_;
  std::vector<float> startOf_;  // distance at which segment i begins
  float lapLength_ = 0;
};

}  // namespace rl::kits
