#pragma once
// Nitro: while the nitro button (or, with keyboard control, the boost key) is held the vehicle's
// top speed and the camera's field of view go up and the flames and sound run. There is no tank.
#include <vector>

#include "engine/engine.h"

namespace rl {
class AudioSource;
}
namespace rl::kits {
class VehicleController;
class VehicleCamera;
class VehicleManager;
class VehicleSettings;
}  // namespace rl::kits

namespace game {

class BoostController : public rl::Component {
 public:
  rl::Ref<rl::kits::VehicleController> vhc;  // this vehicle's controller when left empty
  rl::Ref<rl::kits::VehicleCamera> FOV;      // the scene's player camera when left empty
  rl::Ref<rl::kits::VehicleManager> mb;      // the mobile buttons; the scene's when left empty
  float OriginalMaxSpeed = 0, OriginalFov = 0, OriginalMaxFov = 0;
  rl::Ref<rl::AudioSource> _nosSound;
  rl::Ref<rl::GameObject> NosParticles;
  std::vector<rl::Ref<rl::GameObject>> particals;
  rl::Ref<rl::GameObject> NosSound;
  rl::Ref<rl::kits::VehicleSettings> VHCSettingsInstance;  // the manager's settings when left empty

  static constexpr float kMinFov = 100, kMaxFov = 120, kTopSpeed = 300;

  void start() override;
  void update() override;
  void PointerDown();
  void PointerUp();
  void DoubleSpecs();    // the raised top speed and field of view
  void OriginalSpecs();  // the values saved at start

 private:
  void showFlames(bool on);
  bool saved_ = false;  // start has taken the values: the content binds the button to every vehicle's
                        // controller, and one whose vehicle never rode has nothing to restore
  void holdGas(bool on);
};

class NosParticalsOnOff : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> nosParticals;

  void EnableParticals();
  void DisableParticals();
};

}  // namespace game
