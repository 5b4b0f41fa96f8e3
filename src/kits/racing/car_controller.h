#pragma once
// The drive of one racer of the circuit kit: it runs the car along its track's racing line, easing its
// speed towards the pace it wants, never above `topSpeed`. Track volumes (corners) lower and raise
// `topSpeed` while the car drives; the driver's own pace is `cruiseSpeed`. The player's car takes the
// pace from the gas and brake keys, or from the race's on-screen pedals, instead; with `steers` it
// is a car of the physics world: placed, it is fitted with four wheel colliders and a chassis, and
// the pedals and the steering (the arrow keys or the steering pedals) become the wheels' motor and
// brake torques and the front wheels' angle. The tyres hold it on a bend only as hard as `grip`
// allows, so a bend taken too fast runs wide; off the road the car crawls, and a car that has left
// the road far behind is put back on the line at a standstill.
//
// The computer racers' cars move along the line through their rigid bodies, so trigger volumes see
// them and a body made kinematic by someone else holds the car where it is. Disabled, a car stands
// still (a steered one on its brakes): the race controller holds the cars on the grid this way.
#include <array>
#include <cmath>

#include "engine/object.h"

namespace rl {
class EventTrigger;
class Rigidbody;
class WheelCollider;
}  // namespace rl

namespace rl::kits {

class RaceTrack;

class CarController : public rl::Component {
 public:
  float topSpeed = 300;     // km/h: the cap, whatever the driver wants
  float cruiseSpeed = 150;  // km/h: the pace the driver holds when nothing slows it
  float acceleration = 9;   // m/s^2, gaining speed; slowing for a lower cap is twice as hard
  bool isPlayer = false;    // the gas and brake keys (and pedals) drive it
  rl::Ref<RaceTrack> track;
  rl::Ref<rl::EventTrigger> gasPedal, brakePedal;  // on-screen pedals held like the keys; optional
  rl::Ref<rl::EventTrigger> leftPedal, rightPedal;
  bool steers = false;          // the player steers it (only a player's car)
  float grip = 13;              // m/s^2 of sideways pull the tyres give on a bend (racing tyres)
  float steerRate = 80;         // degrees per second of turn at full steer, below the grip's limit
  float roadHalfWidth = 8;      // metres of road either side of the line
  float offRoadKmh = 30;        // the most the car makes off the road
  float recoverMargin = 3;      // metres beyond the road's edge at which the car is put back on it
  float recoverSeconds = 1.5f;  // and held there, standing, before it may go again
  int recoveries = 0;           // how often it was put back

  // Puts the car on the line `distance` metres from its start, `lane` metres right of it, standing.
  void place(RaceTrack* t, float distance, float lane);
  float speedKmh() const;
  float distance() const { return distance_; }  // metres driven along the line, laps included
  float lane() const { return lane_; }          // metres right of the line
  bool offRoad() const { return std::abs(lane_) > roadHalfWidth; }
  // The speed the car is heading for this step, km/h.
  float targetSpeedKmh() const;

  void fixedUpdate() override;
  void onDisable() override;

 private:
  bool gasHeld() const;
  bool brakeHeld() const;
  float steerHeld() const;  // -1 left .. +1 right
  void fitWheels();
  void driveWheels(RaceTrack& t, rl::Rigidbody& rb, float target, float dt);
  void trackPlace(RaceTrack& t, glm::vec3 at);
  void recover(RaceTrack& t, rl::Rigidbody& rb);
  std::array<rl::Ref<rl::WheelCollider>, 4> wheels_;  // front left, front right, rear left, rear right
  float steerAngle_ = 0;                              // degrees the front wheels are turned, right positive
  float lastOnRoad_ = 0;                              // the distance at which it was last on the road
  float held_ = 0;                                    // seconds it still stands where it was put back
  float speed_ = 0;                                   // m/s
  float distance_ = 0;
  float lane_ = 0;
};

}  // namespace rl::kits
