/*
 * Closes a share of the remaining gap to the target's position and rotation on each late update,
 * so the rig trails behind and catches up smoothly.
 */
#include "kits/flight/follow_camera.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/reflect.h"

namespace rl::kits {

void FollowCamera::lateUpdate() {
  const rl::GameObject* t = target.get();
  if (!t) return;
  const float dt = engine().time.deltaTime;
  if (dt <= 0) return;
  GameObject* go = gameObject();
  // At speed 10 a 0.02 s frame covers 0.2 of the gap; the clamp keeps a frame longer than 0.1 s
  // from overshooting the target.
  const float move = std::clamp(dt * moveSpeed, 0.f, 1.f);
  const float turn = std::clamp(dt * turnSpeed, 0.f, 1.f);
  go->setPosition(glm::mix(go->position(), t->position(), move));
  go->setRotation(glm::normalize(glm::slerp(go->rotation(), t->rotation(), turn)));
}

namespace {
const auto reg = rl::Reflect<FollowCamera, rl::Component>("FollowCamera")
                     .field("target", &FollowCamera::target)
                     .field("moveSpeed", &FollowCamera::moveSpeed)
                     .field("turnSpeed", &FollowCamera::turnSpeed);
}  // namespace

}  // namespace rl::kits
