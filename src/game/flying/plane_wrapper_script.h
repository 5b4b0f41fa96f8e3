#pragma once
// The plane's own helpers: the landing gear button, the camera views, the throttle, and the
// trouble effects (fire, alarm, the thunder panel) that the level's events and content call.
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"

namespace rl {
class Animator;
class AudioSource;
}  // namespace rl
namespace rl::kits {
class FollowCamera;
}

namespace game {

class PlaneWrapperScript : public rl::Component {
 public:
  bool isWheel = true;                          // gear down
  rl::Ref<rl::GameObject> btnLanding;           // its first child shows the gear state
  std::vector<rl::Ref<rl::GameObject>> camPos;  // the camera's view points: 0, 1, 2
  rl::Ref<rl::kits::FollowCamera> cam;          // the scene's follow camera when left empty
  int camCount = 0;
  std::vector<rl::Ref<rl::GameObject>> wheelColider;
  rl::Ref<rl::GameObject> thunderPanel;
  rl::Ref<rl::GameObject> FireParticles;
  rl::Ref<rl::Scrollbar> Throttle;
  rl::Ref<rl::Animator> Anim;  // the trouble animation: fire, alarm
  rl::Ref<rl::AudioSource> alarm;
  rl::Ref<rl::GameObject> GPCanvas;

  static constexpr float kGearUpSeconds = 1.5f;
  static constexpr float kThunderPanelSeconds = 5;
  static constexpr float kTroubleSeconds = 4.1f;

  void start() override;
  void onDisable() override;

  void BtnPlaneWheelController();
  void SetCameraAngle();
  void throttleInput();
  void DummyData();
  void LateActive();
  void AnimOn();
  void AnimOff();
  void ActiveGPCanvas();

 private:
  void setCameraTarget(size_t view);
};

}  // namespace game
