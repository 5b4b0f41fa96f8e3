/*
 * Turns waypoints into a line measured by distance and converts both ways between distance and
 * position. rebuild stores the points and the distance at which each segment starts; pointAt and
 * distanceOf work from these copies, so a moved waypoint counts only after the next rebuild.
 */
#include "kits/racing/race_track.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect.h"

namespace rl::kits {

void RaceTrack::rebuild() {
  points_.clear();
  for (const auto& w : waypoints)
    if (const rl::GameObject* g = w.get()) points_.push_back(g->position());
  startOf_.clear();
  lapLength_ = 0;
  if (points_.size() < 2) return;
  // The closing segment exists only on a circuit: 4 points give 4 segments there and 3 on an open
  // line.
  const size_t segments = closed ? points_.size() : points_.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    startOf_.push_back(lapLength_);
    lapLength_ += glm::length(points_[(i + 1) % points_.size()] - points_[i]);
  }
}

glm::vec3 RaceTrack::pointAt(float distance, glm::vec3* heading) const {
  if (heading) *heading = {0, 0, 1};
  if (points_.empty()) return glm::vec3(0);
  if (lapLength_ <= 0) return points_.front();
  // fmod keeps the sign, so -10 on a 1000 m lap needs the lap added to reach 990.
  float d = closed ? std::fmod(distance, lapLength_) : std::clamp(distance, 0.f, lapLength_);
  if (d < 0) d += lapLength_;
  // The segment whose start is the last one at or before d.
  const size_t i = size_t(std::upper_bound(startOf_.begin(), startOf_.end(), d) - startOf_.begin()) - 1;
  const glm::vec3 a = points_[i], b = points_[(i + 1) % points_.size()];
  const float len = glm::length(b - a);
  if (len <= 0) return a;
  const glm::vec3 dir = (b - a) / len;
  if (heading) *heading = dir;
  return a + dir * std::min(d - startOf_[i], len);
}

float RaceTrack::distanceOf(glm::vec3 p, float* lane) const {
  if (lane) *lane = 0;
  if (lapLength_ <= 0) return 0;
  float best = -1, bestDistance = 0, bestLane = 0;
  for (size_t i = 0; i < startOf_.size(); ++i) {
    const glm::vec3 a = points_[i], b = points_[(i + 1) % points_.size()];
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    const glm::vec3 q = a + ab * t;
    const float gap = glm::distance(p, q);
    // Only a strictly nearer segment wins, so of two equally near ones the earlier is kept.
    if (best >= 0 && gap >= best) continue;
    best = gap;
    bestDistance = startOf_[i] + t * std::sqrt(len2);
    const glm::vec3 dir = len2 > 0 ? ab / std::sqrt(len2) : glm::vec3(0, 0, 1);
    // Up crossed with the heading points right: for heading (0, 0, 1) it is (1, 0, 0).
    bestLane = glm::dot(p - q, glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir)));
  }
  if (lane) *lane = bestLane;
  return bestDistance;
}

namespace {
const auto reg = rl::Reflect<RaceTrack, rl::Component>("RaceTrack")
                     .field("waypoints", &RaceTrack::waypoints)
                     .field("closed", &RaceTrack::closed)
                     .op("lapLength", &RaceTrack::lapLength);
}  // namespace

}  // namespace rl::kits
