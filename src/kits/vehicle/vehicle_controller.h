#pragma once
// The drive controller on a vehicle's root (the root also carries the Rigidbody, the body collider and
// the wheel colliders below it). Every physics step it turns the player's input into motion along the
// vehicle's forward axis and a turn about its up axis; gravity and the ground are the physics world's.
// Disabling the component takes the player's control away while the body keeps moving.
#include "engine/object.h"

namespace rl {
class Rigidbody;
}

namespace rl::kits {

class VehicleController : public rl::Component {
 public:
  float speed = 0;         // the level's speed value, km/h; caps the top speed when > 0 (not in free ride)
  float maxspeed = 120;    // top speed, km/h
  float acceleration = 8;  // m/s^2 at full gas
  float steerRate = 60;    // degrees per second at full steer
  bool isPlayer = true;    // takes the player's input; registers as the active player vehicle when enabled

  // What the player asks of the vehicle this step.
  struct Controls {
    float gas = 0, brake = 0, steer = 0;  // steer: -1 full left .. +1 full right
    bool handbrake = false, boost = false;
  };

  float currentSpeedKmh() const;
  // The speed the gas takes the vehicle to, in km/h.
  float topSpeedKmh(bool boosting) const;
  Controls controls() const;
  bool freeRide() const { return freeRide_; }

  void awake() override;
  void onEnable() override;
  void fixedUpdate() override;

 private:
  rl::Rigidbody* body() const;
  bool onGround(const rl::Rigidbody& rb) const;
  void showWheels(const Controls& c);
  bool freeRide_ = false;
  float ownMaxspeed_ = 120;  // the content's top speed, taken when the vehicle comes alive
};

}  // namespace rl::kits
