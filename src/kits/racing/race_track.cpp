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

namespace {
const auto reg = rl::Reflect<RaceTrack, rl::Component>("RaceTrack")
                     .field("waypoints", &RaceTrack::waypoints)
                     .field("closed", &RaceTrack::closed)
                     .op("lapLength", &RaceTrack::lapLength);
}  // namespace

}  // namespace rl::kits
