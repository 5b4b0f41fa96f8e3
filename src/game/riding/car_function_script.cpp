/*
 * Switches a display vehicle's two wheel spinners on or off together by enabling or disabling
 * their components. An unset wheel is skipped, so one wheel works alone, and both operations are
 * registered by name beside the fields.
 */
#include "game/riding/car_function_script.h"

#include "engine/reflect.h"
#include "kits/vehicle/auto_move_and_rotate.h"

namespace game {

void CarFunction_Script::StartWheels() {
  if (W1) W1->setEnabled(true);
  if (W2) W2->setEnabled(true);
}

void CarFunction_Script::StopWheels() {
  if (W1) W1->setEnabled(false);
  if (W2) W2->setEnabled(false);
}

namespace {
const auto reg = rl::Reflect<CarFunction_Script, rl::Component>("CarFunction_Script")
                     .field("W1", &CarFunction_Script::W1)
                     .field("W2", &CarFunction_Script::W2)
                     .op("StartWheels", &CarFunction_Script::StartWheels)
                     .op("StopWheels", &CarFunction_Script::StopWheels);
}  // namespace

}  // namespace game
