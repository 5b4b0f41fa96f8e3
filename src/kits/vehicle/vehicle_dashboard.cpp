#include "kits/vehicle/vehicle_dashboard.h"

#include "engine/format.h"
#include "engine/reflect.h"
#include "kits/vehicle/vehicle_manager.h"

namespace rl::kits {

void VehicleDashboard::update() {
  rl::Text* t = speedText.get();
  if (!t) return;
  // A dashboard fitted inside a vehicle shows that vehicle; one on the screen shows the player's.
  const VehicleController* v = gameObject()->getInParent<VehicleController>();
  if (!v) {
    const VehicleManager* m = VehicleManager::instance.get();
    v = m ? m->activePlayerVehicle.get() : nullptr;
  }
  t->text = rl::formatFixed(v ? v->currentSpeedKmh() : 0.f, 0);
}

namespace {
const auto reg = rl::Reflect<VehicleDashboard, rl::Component>("VehicleDashboard")
                     .field("speedText", &VehicleDashboard::speedText);
}  // namespace

}  // namespace rl::kits
