/*
 * Switches the gameplay camera's stunt look through GameManager's camera reference. The lookup is
 * made afresh on each call, so nothing is cached across scenes, and a missing manager, camera or
 * component turns the call into a no-op.
 */
#include "game/riding/camera_look.h"

#include "engine/animator.h"
#include "engine/render.h"
#include "game/gameplay/game_manager.h"
#include "kits/imagefx/imagefx.h"

namespace game {

namespace {
rl::GameObject* cameraObject() {
  GameManager* gm = GameManager::instance.get();
  rl::Camera* cam = gm ? gm->Vhc_Camera.get() : nullptr;
  return cam ? cam->gameObject() : nullptr;
}
}  // namespace

rl::Animator* CameraAnimator() {
  rl::GameObject* g = cameraObject();
  return g ? g->get<rl::Animator>() : nullptr;
}

void SetCameraEffects(bool on) {
  rl::GameObject* g = cameraObject();
  if (!g) return;
  // Each effect is checked by itself, so a camera with one of them still gets it.
  if (auto* bloom = g->get<rl::kits::Bloom>()) bloom->setEnabled(on);
  if (auto* blur = g->get<rl::kits::MotionBlur>()) blur->setEnabled(on);
}

void SetStuntLook(bool on) {
  if (rl::Animator* a = CameraAnimator()) a->setBool("On", on);
  SetCameraEffects(on);
}

}  // namespace game
