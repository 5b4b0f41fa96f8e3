/*
 * Registers the button's role, flag and pointer operations with reflection under string names. Two
 * of the names reach one flag, so a write through either shows in both.
 */
#include "kits/vehicle/vehicle_button.h"

#include "engine/reflect.h"

namespace rl::kits {

namespace {
const auto reg = rl::Reflect<VehicleButton, rl::Component>("VehicleButton")
                     .field("role", &VehicleButton::role)
                     .field("pressed", &VehicleButton::pressed)
                     .field("pressing", &VehicleButton::pressed)  // the same flag, under its other name
                     .op("onPointerDown", &VehicleButton::onPointerDown)
                     .op("onPointerUp", &VehicleButton::onPointerUp);
}  // namespace

}  // namespace rl::kits
