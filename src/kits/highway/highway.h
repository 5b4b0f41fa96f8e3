#pragma once
// The highway endless-racing kit: include this for all of it.
#include "kits/highway/highway_camera.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_item.h"
#include "kits/highway/highway_labels.h"
#include "kits/highway/highway_pickup.h"
#include "kits/highway/highway_player.h"
#include "kits/highway/highway_properties.h"
#include "kits/highway/highway_road.h"
#include "kits/highway/highway_traffic.h"
