#pragma once
// The balance tool's players. Each mode has its view (what a person sees of the ride: where the
// vehicle is, how fast it goes and how it is tilted, the ground, the rings, the road and the cars
// ahead) and its hands (the controls a person has). A bot looks at the view each frame and says what
// it holds; the tool's runner turns that into presses of the game's own controls, so a bot can do
// nothing that a player cannot.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace rl::app::bots {

// ---- ground modes (career, time trial, ramp, hurdle, free ride) ----------------------------------

struct GroundView {
  glm::vec3 position{0}, velocity{0};
  glm::vec3 forward{0, 0, 1}, up{0, 1, 0};
  float speedKmh = 0;     // along the ground, forwards positive
  float topSpeedKmh = 0;  // what the vehicle's gas reaches on this level
  float pitchDeg = 0;     // nose up positive
  float pitchRate = 0;    // degrees per second, nose coming up positive
  float rollDeg = 0;      // right side down positive
  float height = 0;       // above the ground straight below; large with no ground below
  bool grounded = false;  // a wheel or the body touches something
  float toFinish = 0;     // metres along the course to the finish
  float courseX = 0;      // the x of the course's centre line
  float halfWidth = 6;    // half the width of the ground under the vehicle (m)
  double rideTime = 0;    // seconds since GO
  bool nitroAvailable = false;
  // The height of the ground `ahead` metres further along the course (and `side` metres right of the
  // course line), or NaN where there is none: a gap.
  std::function<float(float ahead, float side)> groundAt;
};

struct GroundHands {
  bool gas = false, brake = false, left = false, right = false, nitro = false;
  float lean = 0;  // -1 lean back (nose up) .. +1 lean forward (nose down)
};

class GroundBot {
 public:
  virtual ~GroundBot() = default;
  virtual GroundHands ride(const GroundView& v) = 0;
};

// ---- flying -------------------------------------------------------------------------------------

struct FlyView {
  glm::vec3 position{0}, forward{0, 0, 1}, up{0, 1, 0}, right{1, 0, 0};
  float airspeed = 0;  // m/s
  bool hasRing = false;
  glm::vec3 ring{0};       // the centre of the ring to fly through next
  glm::vec3 ringAfter{0};  // the one after it (the same when it is the last)
  float groundY = 0;       // the ground (or water) below
  int gear = 0;            // 0, 1, 2: the speed button's gears
  double time = 0;
};

struct FlyHands {
  float roll = 0;           // -1 left .. +1 right
  float pitch = 0;          // -1 nose up .. +1 nose down
  bool gearChange = false;  // press the speed button once
};

class FlyBot {
 public:
  virtual ~FlyBot() = default;
  virtual FlyHands fly(const FlyView& v) = 0;
};

// ---- the race -----------------------------------------------------------------------------------

struct RaceView {
  glm::vec3 position{0}, forward{0, 0, 1};
  float speedKmh = 0;
  float lateral = 0;        // metres right of the road's centre line
  float headingErrDeg = 0;  // the car's heading minus the road's, degrees, right positive
  float roadHalfWidth = 8;
  // The road's curvature `ahead` metres along: degrees of turn per 10 m, right positive.
  std::function<float(float ahead)> turnAt;
  bool steering = false;  // the car has steering (left and right); else it follows the road
  int rank = 0, racers = 0;
};

struct RaceHands {
  bool gas = false, brake = false, left = false, right = false;
};

class RaceBot {
 public:
  virtual ~RaceBot() = default;
  virtual RaceHands race(const RaceView& v) = 0;
};

// ---- the highway --------------------------------------------------------------------------------

struct HighwayCar {
  float x = 0, z = 0;  // z relative to the player's car, ahead positive
  float speed = 0;     // m/s along +z (oncoming cars negative)
};

struct HighwayView {
  float x = 0;  // the player's car, across the road
  float speedKmh = 0, minKmh = 0, maxKmh = 0;
  float roadHalfWidth = 7, carWidth = 1.8f, carLength = 4.2f;
  std::vector<float> lanes;  // the lanes' centres, left to right
  std::vector<HighwayCar> cars;
  std::vector<glm::vec2> coins;  // (x, z relative) of coins on the road ahead
  float nitro = 0;               // seconds in the tank
  bool wantOncoming = false;     // the mission pays for the wrong side
  bool wantShots = false;        // the mission pays for cars shot
  bool wantCoins = false;
  bool wantNearMiss = false;  // the mission pays for passing close
  float nearMissGap = 1.2f;   // m of air that still counts
};

struct HighwayHands {
  bool gas = false, brake = false, left = false, right = false, nitro = false, fire = false;
};

class HighwayBot {
 public:
  virtual ~HighwayBot() = default;
  virtual HighwayHands drive(const HighwayView& v) = 0;
};

// ---- the bots by name ---------------------------------------------------------------------------

// idle: touches nothing. gas: only the gas (full power for a plane, nothing else). careless: steers
// where it must but never slows down or plans ahead. careful: reads the ride and uses every control
// as a good player would.
const std::vector<std::string>& botNames();
std::unique_ptr<GroundBot> groundBot(const std::string& name);
std::unique_ptr<FlyBot> flyBot(const std::string& name);
std::unique_ptr<RaceBot> raceBot(const std::string& name);
std::unique_ptr<HighwayBot> highwayBot(const std::string& name);

}  // namespace rl::app::bots
