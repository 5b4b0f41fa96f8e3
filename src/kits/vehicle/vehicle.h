#pragma once
// The vehicle physics controller kit: include this for all of it.
#include "kits/vehicle/auto_move_and_rotate.h"
#include "kits/vehicle/vehicle_button.h"
#include "kits/vehicle/vehicle_camera.h"
#include "kits/vehicle/vehicle_chassis.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_dashboard.h"
#include "kits/vehicle/vehicle_manager.h"
#include "kits/vehicle/vehicle_settings.h"
