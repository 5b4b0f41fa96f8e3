#pragma once
// The aeroplane flight controller on a plane's root (the root also carries the Rigidbody and the
// plane's colliders). Every physics step it turns the pilot's input into a turn of the plane and
// flies the body along its nose at the airspeed its engine gives: the engine's power is the
// throttle times the maximum engine power, and the airspeed eases toward that power's cruising
// speed. With no roll input the wings level out by themselves. Above the stall speed the wings carry the
// plane (no sink); below it the plane sinks. A plane under full power with no input flies straight and level.
// Disabling the component leaves the body to the physics world: it glides on and falls.
#include "engine/object.h"
#include "kits/flight/plane_engine.h"

namespace rl {
class Rigidbody;
}

namespace rl::kits {

class AeroplaneController : public rl::Component, public PlaneEngine {
 public:
  float maxPower = 99;    // power at full throttle (content: "maxEnginePower"); set through setMaxEnginePower
  float rollEffect = 1;   // how strongly the roll input rolls the plane
  float pitchEffect = 1;  // ... the pitch input pitches it
  float yawEffect = 0.2f;  // ... the yaw input turns it
  float stallSpeed = 12;   // m/s below which the wings stop carrying the plane

  static constexpr float kAirspeedPerPower = 0.4f;  // m/s of cruise per unit of engine power
  static constexpr float kMaxAcceleration = 12.f;   // m/s^2 the engine or the air can change the speed by
  static constexpr float kRollRate = 90.f;          // degrees per second at full roll and effect 1
  static constexpr float kPitchRate = 45.f;
  static constexpr float kYawRate = 30.f;
  static constexpr float kBankedTurnRate = 45.f;  // degrees per second of turn with a wing straight down
  static constexpr float kAutoLevelRate =
      30.f;  // degrees per second the wings level out at with no roll input

  float maxEnginePower() const override { return maxPower; }
  void setMaxEnginePower(float power) override;  // negative powers are read as 0
  float enginePower() const { return throttle_ * maxPower; }
  float airspeed() const { return airspeed_; }
  float throttle() const { return throttle_; }
  // The pilot's input for the coming physics steps: roll +1 rolls right, pitch +1 pushes the nose
  // down, yaw +1 turns right, each clamped to -1..1; throttle 0..1.
  void move(float roll, float pitch, float yaw, float throttle);

  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

 private:
  rl::Rigidbody* body() const;
  float roll_ = 0, pitch_ = 0, yaw_ = 0, throttle_ = 1;
  float airspeed_ = 0, sink_ = 0;
  bool flying_ = false;  // airspeed_ has been taken from the body since the last enable
  bool hadGravity_ = true;
};

}  // namespace rl::kits
