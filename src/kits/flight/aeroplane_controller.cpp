/*
 * Flies a Rigidbody by writing its velocity outright each physics step instead of applying forces.
 * move() only stores clamped input, which stays in force until the next call; fixedUpdate() turns
 * it into rotation, then eases the airspeed toward the cruise speed and works out the sink.
 * Enabling takes gravity off the body and makes the next step read the starting airspeed afresh;
 * disabling puts the saved gravity setting back.
 */
#include "kits/flight/aeroplane_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"

namespace rl::kits {

namespace {
constexpr float kGravity = 9.81f;

// Never passes the target: from 39 toward 39.6 with a step of 1 it returns 39.6.
float approach(float v, float target, float step) {
  return v < target ? std::min(target, v + step) : std::max(target, v - step);
}
}  // namespace

rl::Rigidbody* AeroplaneController::body() const {
  return gameObject()->getInParent<rl::Rigidbody>();
}

void AeroplaneController::setMaxEnginePower(float power) {
  maxPower = std::max(0.f, power);
}

void AeroplaneController::move(float roll, float pitch, float yaw, float throttle) {
  roll_ = std::clamp(roll, -1.f, 1.f);
  pitch_ = std::clamp(pitch, -1.f, 1.f);
  yaw_ = std::clamp(yaw, -1.f, 1.f);
  throttle_ = std::clamp(throttle, 0.f, 1.f);
}

void AeroplaneController::onEnable() {
  // The controller carries the plane itself; gravity comes back when it lets go.
  if (rl::Rigidbody* rb = body()) {
    hadGravity_ = rb->useGravity;
    rb->useGravity = false;
  }
  flying_ = false;
}

void AeroplaneController::onDisable() {
  if (rl::Rigidbody* rb = body()) rb->useGravity = hadGravity_;
}

void AeroplaneController::fixedUpdate() {
  rl::Rigidbody* rb = body();
  if (!rb || rb->isKinematic) return;
  const float dt = engine().time.fixedDeltaTime;
  const float cruise = enginePower() * kAirspeedPerPower;
  if (!flying_) {
    // A plane placed in the air starts at its cruising speed; one on the ground from where it is.
    airspeed_ = rb->grounded() ? glm::length(rb->velocity) : std::max(glm::length(rb->velocity), cruise);
    sink_ = 0;
    flying_ = true;
  }

  GameObject* go = gameObject();
  // Banking turns the plane toward its lower wing, about the world's up axis.
  const float bank = go->right().y;
  // With the nose level, a 30 degree bank to the left gives bank 0.5 and a left turn of 22.5
  // degrees per second.
  const float turn = -bank * kBankedTurnRate * dt;
  go->rotate(glm::vec3(pitch_ * pitchEffect * kPitchRate * dt, yaw_ * yawEffect * kYawRate * dt,
                       -roll_ * rollEffect * kRollRate * dt));
  if (turn != 0) go->rotate(glm::vec3(0, turn, 0), /*worldSpace=*/true);
  if (roll_ == 0) {
    // The bank about the nose: positive with the left wing down.
    const float angle = glm::degrees(std::atan2(go->right().y, go->up().y));
    // Capped at the remaining angle so the wings stop at level instead of rocking across it: with
    // a 0.02 s step the limit is 0.6 degrees.
    const float back = std::min(std::abs(angle), kAutoLevelRate * dt);
    if (back > 0) go->rotate(glm::vec3(0, 0, angle > 0 ? -back : back));
  }

  airspeed_ = approach(airspeed_, cruise, kMaxAcceleration * dt);
  // A stall speed of 0 or less means full lift and avoids the division.
  const float lift = stallSpeed > 0 ? std::clamp(airspeed_ / stallSpeed, 0.f, 1.f) : 1.f;
  // At half the stall speed lift is 0.5 and the sink settles near 4.9 m/s, where 9.81 * 0.5 equals
  // the damping; at full lift it dies away.
  sink_ += (kGravity * (1.f - lift) - sink_ * lift * 2.f) * dt;
  if (rb->grounded() || sink_ < 0) sink_ = 0;
  rb->velocity = go->forward() * airspeed_ + glm::vec3(0, -sink_, 0);
  rb->angularVelocity = glm::vec3(0);
}

namespace {
const auto reg = rl::Reflect<AeroplaneController, rl::Component>("AeroplaneController")
                     .field("maxEnginePower", &AeroplaneController::maxPower)
                     .field("rollEffect", &AeroplaneController::rollEffect)
                     .field("pitchEffect", &AeroplaneController::pitchEffect)
                     .field("yawEffect", &AeroplaneController::yawEffect)
                     .field("stallSpeed", &AeroplaneController::stallSpeed)
                     .op("setMaxEnginePower", &AeroplaneController::setMaxEnginePower)
                     .op("enginePower", &AeroplaneController::enginePower)
                     .op("airspeed", &AeroplaneController::airspeed)
                     .op("move", &AeroplaneController::move);
}  // namespace

}  // namespace rl::kits
