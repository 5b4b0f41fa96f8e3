/*
 * Registers the chassis component and its animator reference with reflection under string names.
 */
#include "kits/vehicle/vehicle_chassis.h"

#include "engine/reflect.h"

namespace rl::kits {

namespace {
const auto reg =
    rl::Reflect<VehicleChassis, rl::Component>("VehicleChassis").field("animator", &VehicleChassis::animator);
}  // namespace

}  // namespace rl::kits
