#pragma once
// The gameplay camera's looks during stunts: the object of GameManager's Vhc_Camera carries an
// animator with the bool "On", a bloom and a motion-blur effect. A scene without that camera (the
// flying mode, a test fixture) simply has no look to change.
namespace rl {
class Animator;
}

namespace game {

// Bloom and motion blur on the gameplay camera, on or off together.
void SetCameraEffects(bool on);
// The stunt look (true: "On" and both effects) or the normal look (false: neither).
void SetStuntLook(bool on);
// The animator on the gameplay camera's object, or none.
rl::Animator* CameraAnimator();

}  // namespace game
