#pragma once
// The drive controller on a vehicle's root (the root also carries the Rigidbody, the body collider and
// the wheel colliders below it). Every physics step it turns the player's input into the wheels'
// motor and brake torques and the front wheels' steer angle; the tyres, springs, gravity and the
// ground are the physics world's. An arcade assist on top: the yaw rate is held to steerRate, the
// speed to the top speed, and in the air the steer input leans the vehicle (right: nose down, left:
// nose up), so flips are the player's to make. A vehicle that comes to lie on its roof or side past
// uprightLimit has fallen: overturned() is emitted (the game counts it as a fall; with no one
// listening the vehicle is righted where it lies).
// Disabling the component takes the player's control away while the body keeps moving.
#include "engine/object.h"
#include "engine/signal.h"

namespace rl {
class Rigidbody;
}

namespace rl::kits {

class VehicleController : public rl::Component {
 public:
  float speed = 0;          // the level's speed value, km/h; caps the top speed when > 0 (not in free ride)
  float maxspeed = 120;     // top speed, km/h
  float acceleration = 8;   // m/s^2 at full gas
  float steerRate = 60;     // degrees per second at full steer: the most the yaw rate reaches
  float airLean = 6;        // radians per second squared of lean in the air at full steer
  float uprightLimit = 70;  // degrees of tilt past which a vehicle lying on the ground has fallen
  bool isPlayer = true;     // takes the player's input; registers as the active player vehicle when enabled

  // What the player asks of the vehicle this step.
  struct Controls {
    float gas = 0, brake = 0, steer = 0;  // steer: -1 full left .. +1 full right
    bool handbrake = false, boost = false;
  };

  // The player's vehicle lay on its roof or side past uprightLimit for half a second.
  static rl::Signal<VehicleController&>& overturned();

  float currentSpeedKmh() const;
  // The speed the gas takes the vehicle to, in km/h.
  float topSpeedKmh(bool boosting) const;
  Controls controls() const;
  bool freeRide() const { return freeRide_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;  // the wheels let go: no torque, no steer
  void fixedUpdate() override;

 private:
  rl::Rigidbody* body() const;
  bool onGround(const rl::Rigidbody& rb) const;
  void driveWheels(const Controls& c, rl::Rigidbody& rb, float along, bool ground);
  void assist(const Controls& c, rl::Rigidbody& rb, bool ground);
  void watchUpright(rl::Rigidbody& rb);
  bool freeRide_ = false;
  float ownMaxspeed_ = 120;  // the content's top speed, taken when the vehicle comes alive
  float overturnedFor_ = 0;  // seconds lying past the limit
};

}  // namespace rl::kits
