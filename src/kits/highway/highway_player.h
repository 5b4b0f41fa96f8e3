#pragma once
// The highway kit's player handler, on the root of the player's car (which also carries a kinematic
// rigid body and a solid box collider, so that pickups' trigger volumes see it). Every frame it turns
// the pedals, steering and nitro into the car's motion along +z and counts the run's statistics;
// traffic, crashes and near misses are the traffic controller's (HighwayTraffic).
#include "engine/object.h"
#include "kits/highway/highway_item.h"
#include "kits/vehicle/vehicle_button.h"

namespace rl {
class Collider;
}

namespace rl::kits {

class HighwayPlayer : public rl::Component {
 public:
  // ---- the run's statistics, read by the results
  float score = 0;
  float distance = 0;  // km
  int nearMiss = 0;
  float highSpeed = 0;  // seconds at or above the high speed
  float opposite = 0;   // seconds in the oncoming lanes
  int coins = 0;        // coins collected
  int destroyed = 0;    // traffic cars shot
  bool magnet = false;  // pickups with a magnet fly to the car while it is on

  // ---- state
  float speedKmh = 60;
  float nitro = 0;       // seconds of nitro in the tank
  float magnetTime = 0;  // seconds of magnet left
  bool driving = false;  // the run is on: the gameplay handler sets it at the start and clears it at the end
  bool dead = false;

  // ---- tuning
  float cruiseKmh = 60;     // where the car settles with no pedal
  float minKmh = 30;        // the brake holds the car at this
  float maxKmh = 160;       // the gas takes the car to this
  float nitroKmh = 220;     // and nitro to this
  float acceleration = 30;  // km/h per second
  float braking = 70;       // km/h per second
  float steerSpeed = 9;     // m/s sideways at full steer
  float roadHalfWidth =
      7;  // the car's centre stays this close to the road's centre line, minus half its width
  float width = 1.8f, length = 4.2f;
  float maxNitro = 6;  // seconds
  float magnetSeconds = 10;
  float fireRange = 90;  // m ahead that the guns reach
  float fireInterval = 0.35f;

  // ---- controls (keys work too: arrows or WASD, left shift for nitro, F to fire)
  rl::Ref<VehicleButton> gasButton, brakeButton, leftButton, rightButton, nitroButton;
  rl::Ref<rl::GameObject> guns;      // the guns fire only while shown
  rl::Ref<rl::Component> nosBinder;  // the nitro gauge's marker; the first image on its object shows the tank
  rl::Ref<rl::GameObject> magnetIcon;  // shown while the magnet is on

  void update() override;
  void onTriggerEnter(rl::Collider* other) override;

  void Fire();  // the fire button: shoots the nearest traffic car ahead in the car's path
  // Applies what the car touched and tells the item; the kit's own rule per kind.
  void consume(HighwayItem& item);
  void addNitro(float seconds);
  bool nitroOn() const { return nitroHeld_ && nitro > 0; }
  bool inOncomingLane() const;  // on the left half of a two-way road

 private:
  bool held(const rl::Ref<VehicleButton>& b, const char* key, const char* key2 = nullptr) const;
  void showGauge();
  bool nitroHeld_ = false;
  double lastShot_ = -1e9;
  float shownGauge_ = -1;
};

}  // namespace rl::kits
