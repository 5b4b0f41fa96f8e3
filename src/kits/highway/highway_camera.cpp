/*
 * Sets the camera's position and field of view afresh from the car on each late update, with no
 * easing and no state kept between frames. With no car to follow, or an inactive one, the camera
 * stays as it was.
 */
#include "kits/highway/highway_camera.h"

#include <algorithm>

#include "engine/reflect.h"
#include "engine/render.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_player.h"

namespace rl::kits {

void HighwayCarCamera::lateUpdate() {
  rl::GameObject* t = target.get();
  if (!t) {
    const HighwayGameplay* g = HighwayGameplay::instance.get();
    t = g ? g->player.get() : nullptr;
  }
  if (!t || !t->activeInHierarchy()) return;
  rl::GameObject* self = gameObject();
  const glm::vec3 at = t->position();
  // The offset lies along the world axes, so the camera does not swing round when the car turns.
  self->setPosition(at + glm::vec3(0, height, -distance));
  if (rl::Camera* cam = self->get<rl::Camera>()) {
    const HighwayPlayer* p = t->get<HighwayPlayer>();
    // With the default limits, half the nitro speed gives 55 + 20 * 0.5 = 65. A target without a
    // HighwayPlayer, or a nitro speed of 0, gives the minimum view.
    const float ratio = p && p->nitroKmh > 0 ? std::clamp(p->speedKmh / p->nitroKmh, 0.f, 1.f) : 0.f;
    cam->fieldOfView = minimumFOV + (maximumFOV - minimumFOV) * ratio;
  }
}

void HighwayCarCamera::setFastMotionBlur(bool on) {
  if (FastMotionBlur* fx = fastMotionBlur.get()) fx->setEnabled(on);
}

namespace {
const auto reg = rl::Reflect<HighwayCarCamera, rl::Component>("HighwayCarCamera")
                     .field("target", &HighwayCarCamera::target)
                     .field("distance", &HighwayCarCamera::distance)
                     .field("height", &HighwayCarCamera::height)
                     .field("minimumFOV", &HighwayCarCamera::minimumFOV)
                     .field("maximumFOV", &HighwayCarCamera::maximumFOV)
                     .field("fastMotionBlur", &HighwayCarCamera::fastMotionBlur)
                     .op("setFastMotionBlur", &HighwayCarCamera::setFastMotionBlur);
}  // namespace

}  // namespace rl::kits
