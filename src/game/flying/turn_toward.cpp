#include "game/flying/turn_toward.h"

#include <algorithm>
#include <cmath>

namespace game {

glm::quat lookRotation(glm::vec3 dir, glm::quat fallback) {
  const float len = glm::length(dir);
  if (len < 1e-6f) return fallback;
  dir /= len;
  // Straight up or down the world's up cannot be the top; the plane's own up serves instead.
  const glm::vec3 up = std::abs(dir.y) > 0.9999f ? fallback * glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(dir, up);
}

glm::quat rotateTowards(glm::quat from, glm::quat to, float maxDegrees) {
  const float d = std::clamp(std::abs(glm::dot(from, to)), 0.f, 1.f);
  const float angle = glm::degrees(2.f * std::acos(d));
  if (angle <= maxDegrees || angle < 1e-4f) return to;
  if (maxDegrees <= 0) return from;
  return glm::normalize(glm::slerp(from, to, maxDegrees / angle));
}

}  // namespace game
