/*
 * Registers the settings asset and the names of its enums' values with reflection.
 */
#include "kits/vehicle/vehicle_settings.h"

#include "engine/reflect.h"

namespace rl::kits {

namespace {
// The initializer runs for its side effect, ahead of reg below, as statics in one file initialize
// in order. The numbers must match the enumerators' order in the header.
const bool enumsRegistered = [] {
  rl::registerEnum<ControllerType>("ControllerType", {{"Touch", 0}, {"Keyboard", 1}});
  rl::registerEnum<ButtonRole>(
      "ButtonRole", {{"Gas", 0}, {"Brake", 1}, {"Left", 2}, {"Right", 3}, {"Handbrake", 4}, {"Boost", 5}});
  return true;
}();

const auto reg = rl::Reflect<VehicleSettings, rl::Asset>("VehicleSettings")
                     .field("controllerType", &VehicleSettings::controllerType)
                     .field("boostMultiplier", &VehicleSettings::boostMultiplier)
                     .field("boostKey", &VehicleSettings::boostKey);
}  // namespace

}  // namespace rl::kits
