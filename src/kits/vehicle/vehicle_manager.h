#pragma once
// The scene-level controller of the vehicle kit: knows the vehicle the player drives now, the mobile
// buttons and the shared settings.
#include <vector>

#include "engine/object.h"
#include "kits/vehicle/vehicle_button.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_settings.h"

namespace rl::kits {

class VehicleManager : public rl::Component {
 public:
  static rl::Ref<VehicleManager> instance;

  rl::Ref<VehicleController> activePlayerVehicle;
  rl::Ref<VehicleSettings> settings;
  std::vector<rl::Ref<VehicleButton>> buttons;  // the mobile buttons; found by role

  VehicleButton* button(ButtonRole r) const;
  // Rights the active vehicle where it stands: upright on its heading, no motion, 1 m higher.
  void resetVehicle();
  void registerPlayerVehicle(VehicleController* v);

  void awake() override;
  void start() override;

 private:
  void adoptShownPlayerVehicle();
};

}  // namespace rl::kits
