#pragma once
// Turning by a limited angle: the plane helpers steer the plane and the camera back toward the
// course a few degrees at a time.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

// The rotation that looks along dir with the world's up on top; `fallback` when dir is too short.
glm::quat lookRotation(glm::vec3 dir, glm::quat fallback);
// `from` turned toward `to` by at most maxDegrees (all the way when they are closer than that).
glm::quat rotateTowards(glm::quat from, glm::quat to, float maxDegrees);

}  // namespace game
