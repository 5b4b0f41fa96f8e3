#pragma once
// The drive of one racer of the circuit kit: it runs the car along its track's racing line, easing its
// speed towards the pace it wants, never above `topSpeed`. Track volumes (corners) lower and raise
// `topSpeed` while the car drives; the driver's own pace is `cruiseSpeed`. The player's car takes the
// pace from the gas and brake keys, or from the race's on-screen pedals, instead.
//
// The car moves through its rigid body when it has one, so trigger volumes see it and a body made
// kinematic by someone else holds the car where it is. Disabled, the car stands still: the race
// controller holds the cars on the grid this way.
#include "engine/object.h"

namespace rl {
class EventTrigger;
}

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

  // Puts the car on the line `distance` metres from its start, `lane` metres right of it, standing.
  void place(RaceTrack* t, float distance, float lane);
  float speedKmh() const;
  float distance() const { return distance_; }  // metres driven along the line, laps included
  float lane() const { return lane_; }
  // The speed the car is heading for this step, km/h.
  float targetSpeedKmh() const;

  void fixedUpdate() override;

 private:
  bool gasHeld() const;
  bool brakeHeld() const;
  float speed_ = 0;  // m/s
  float distance_ = 0;
  float lane_ = 0;
};

}  // namespace rl::kits
