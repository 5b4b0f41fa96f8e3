#include "kits/racing/car_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "kits/racing/race_track.h"

namespace rl::kits {

namespace {
constexpr float kKmhPerMs = 3.6f;
constexpr float kCoastDecel = 2.f;   // m/s^2 with no pedal
constexpr float kBrakeFactor = 2.f;  // braking and slowing for a cap are this much harder than gaining

constexpr float kDeg = 57.29578f;
constexpr float kOffRoadDecel = 12.f;  // m/s^2 the verge takes off a car faster than it allows

glm::quat facing(glm::vec3 heading) {
  return glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0, 1, 0));
}

// The steered car's build: wheels kTrack either side and kHalfBase ahead and behind the centre,
// mounted kMountDrop below it, so that at rest on its springs the car's centre is where the racing
// line is (a metre above the road).
constexpr float kTrack = 0.7f, kHalfBase = 1.1f, kMountDrop = 0.5f;
constexpr float kWheelRadius = 0.35f, kTravel = 0.3f;
constexpr float kForwardGrip = 2.f;      // racing tyres: braking and drive are not what runs it wide
constexpr float kLockDeg = 30.f;         // the front wheels' full lock
constexpr float kHoldBrake = 1e6f;       // newtons: more than any car's speed needs to stand still
constexpr float kSteerTurnRate = 250.f;  // degrees per second the front wheels turn towards the wanted angle
}  // namespace

void CarController::place(RaceTrack* t, float distance, float lane) {
  track = t;
  distance_ = lastOnRoad_ = distance;
  lane_ = lane;
  speed_ = 0;
  held_ = 0;
  steerAngle_ = 0;
  if (!t) return;
  if (isPlayer && steers) fitWheels();
  glm::vec3 heading;
  const glm::vec3 p = t->pointAt(distance, &heading);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), heading));
  gameObject()->setPose(p + right * lane, facing(heading));
  if (auto* rb = gameObject()->get<rl::Rigidbody>()) rb->velocity = rb->angularVelocity = glm::vec3(0);
}

float CarController::speedKmh() const {
  return speed_ * kKmhPerMs;
}

bool CarController::gasHeld() const {
  const rl::Input& in = engine().module<rl::Input>();
  const rl::EventTrigger* pedal = gasPedal.get();
  return in.getKey("up") || in.getKey("w") || (pedal && pedal->pressed);
}

bool CarController::brakeHeld() const {
  const rl::Input& in = engine().module<rl::Input>();
  const rl::EventTrigger* pedal = brakePedal.get();
  return in.getKey("down") || in.getKey("s") || (pedal && pedal->pressed);
}

float CarController::steerHeld() const {
  const rl::Input& in = engine().module<rl::Input>();
  const rl::EventTrigger *l = leftPedal.get(), *r = rightPedal.get();
  const bool left = in.getKey("left") || in.getKey("a") || (l && l->pressed);
  const bool right = in.getKey("right") || in.getKey("d") || (r && r->pressed);
  return (right ? 1.f : 0.f) - (left ? 1.f : 0.f);
}

float CarController::targetSpeedKmh() const {
  float want = cruiseSpeed;
  if (isPlayer) want = gasHeld() ? cruiseSpeed : 0.f;
  if (isPlayer && steers && offRoad()) want = std::min(want, offRoadKmh);
  return std::clamp(std::min(want, topSpeed), 0.f, std::max(0.f, topSpeed));
}

void CarController::fixedUpdate() {
  RaceTrack* t = track.get();
  if (!t || t->lapLength() <= 0) return;
  rl::Rigidbody* rb = gameObject()->get<rl::Rigidbody>();
  if (rb && rb->isKinematic) {  // held by someone else: it stops where it is
    speed_ = 0;
    return;
  }
  const float dt = engine().time.fixedDeltaTime;
  const float target = targetSpeedKmh() / kKmhPerMs;
  if (rb && wheels_[0]) {
    driveWheels(*t, *rb, target, dt);
    return;
  }
  if (isPlayer && brakeHeld())
    speed_ = std::max(0.f, speed_ - kBrakeFactor * acceleration * dt);
  else if (speed_ < target)
    speed_ = std::min(target, speed_ + acceleration * dt);
  else if (speed_ > target)
    speed_ = std::max(target, speed_ - (target > 0 ? kBrakeFactor * acceleration : kCoastDecel) * dt);
  distance_ += speed_ * dt;

  glm::vec3 heading;
  const glm::vec3 p = t->pointAt(distance_, &heading);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), heading));
  const glm::vec3 goal = p + right * lane_;
  rl::GameObject* go = gameObject();
  go->setRotation(facing(heading));
  if (rb) {
    // The body carries the car to its place on the line by the end of the step.
    rb->velocity = (goal - go->position()) / dt;
  } else {
    go->setPosition(goal);
  }
}

// The player's steered car is a vehicle of the physics world: four wheels on springs under a chassis
// with gravity. The pedals become the wheels' motor and brake torques and the steering the front
// wheels' angle; the tyres' grip (`grip`, as sideways pull per unit of load) is what holds it on a
// bend, so a bend taken too fast runs wide. The car is fitted the first time it is placed.
void CarController::fitWheels() {
  rl::GameObject* go = gameObject();
  if (wheels_[0]) return;
  rl::Rigidbody* rb = go->get<rl::Rigidbody>();
  if (!rb) rb = go->add<rl::Rigidbody>();
  rb->useGravity = true;
  if (rb->mass <= 0) rb->mass = 300;
  // The chassis: a solid box above the wheels' reach that gives the body a car's inertia, so the
  // tyres' pull turns it as a car turns. Clear of the road while the springs hold it up.
  rl::GameObject* chassis = engine().create("Chassis", go);
  auto* box = chassis->add<rl::BoxCollider>();
  box->size = {2 * kTrack, 0.4f, 2 * kHalfBase + 0.6f};
  box->center = {0, 0.25f, 0};
  const float side = std::max(0.f, grip) / 9.81f;
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    rl::GameObject* w = engine().create(names[i], go);
    w->localPosition = {i % 2 ? kTrack : -kTrack, -kMountDrop, i < 2 ? kHalfBase : -kHalfBase};
    auto* wc = w->add<rl::WheelCollider>();
    wc->radius = kWheelRadius;
    wc->suspensionDistance = kTravel;
    wc->forwardGrip = kForwardGrip;
    wc->sidewaysGrip = side;
    wheels_[size_t(i)] = wc;
  }
}

// Disabled (held on the grid), the car stands on its brakes with the wheels straight.
void CarController::onDisable() {
  steerAngle_ = 0;
  for (auto& ref : wheels_)
    if (rl::WheelCollider* w = ref.get()) {
      w->motorTorque = w->steerAngle = 0;
      w->brakeTorque = kHoldBrake;
    }
}

void CarController::driveWheels(RaceTrack& t, rl::Rigidbody& rb, float target, float dt) {
  rl::GameObject* go = gameObject();
  const float mass = rb.mass > 0 ? rb.mass : 1.f;
  speed_ = glm::dot(rb.velocity, go->forward());
  const bool verge = offRoad();
  float drive = 0, brake = 0;  // newtons over the whole car
  if (held_ > 0) {
    held_ -= dt;
    brake = kHoldBrake;
  } else if (isPlayer && brakeHeld()) {
    brake = kBrakeFactor * acceleration * mass;
  } else if (speed_ < target) {
    drive = std::min(acceleration, (target - speed_) / dt) * mass;
  } else if (speed_ > target) {
    const float decel = verge ? kOffRoadDecel : target > 0 ? kBrakeFactor * acceleration : kCoastDecel;
    brake = std::min(decel, (speed_ - target) / dt) * mass;
  }
  // The steering: the wheel angle that turns the car at steerRate at this speed, or that asks the
  // tyres for all their grip if that is less (turned further they would only slide), at most the
  // lock; reached at the rate a driver turns the wheel.
  const float v = std::max(std::abs(speed_), 0.5f);
  const float wheelbase = 2 * kHalfBase;
  const float byRate = std::atan(std::max(0.f, steerRate) / kDeg * wheelbase / v);
  const float byGrip = std::atan(std::max(0.f, grip) * wheelbase / (v * v));
  const float lock = std::min(kLockDeg, std::min(byRate, byGrip) * kDeg);
  const float want = isPlayer ? steerHeld() * lock : 0.f;
  steerAngle_ += std::clamp(want - steerAngle_, -kSteerTurnRate * dt, kSteerTurnRate * dt);
  for (size_t i = 0; i < wheels_.size(); ++i) {
    rl::WheelCollider* w = wheels_[i].get();
    if (!w) continue;
    w->steerAngle = i < 2 ? steerAngle_ : 0.f;
    w->motorTorque = drive / 4 * w->radius;
    w->brakeTorque = brake / 4 * w->radius;
  }
  trackPlace(t, go->position());
  if (std::abs(lane_) > roadHalfWidth + recoverMargin) recover(t, rb);
}

// The car's place in the race is the point of the line nearest to it.
void CarController::trackPlace(RaceTrack& t, glm::vec3 at) {
  float lane = 0;
  const float lap = t.lapLength();
  const float d = t.distanceOf(at, &lane);
  // The distance runs on over the laps: the step is the short way round from the last place.
  float step = d - std::fmod(distance_, lap);
  if (t.closed) {
    if (step > lap / 2) step -= lap;
    if (step < -lap / 2) step += lap;
  }
  distance_ += step;
  // Off the end of a segment (past a corner) the side offset alone says nothing: how far the car is
  // from the line is the gap to its nearest point, on the side the offset gives.
  const glm::vec3 q = t.pointAt(d);
  const float gap = glm::length(glm::vec2(at.x - q.x, at.z - q.z));
  lane_ = lane < 0 ? -gap : gap;
  if (!offRoad()) lastOnRoad_ = distance_;
}

// Far off the road: back on the line where it left the road, standing for a moment, facing the way
// the road goes there.
void CarController::recover(RaceTrack& t, rl::Rigidbody& rb) {
  ++recoveries;
  glm::vec3 h;
  distance_ = lastOnRoad_;
  const glm::vec3 p = t.pointAt(distance_, &h);
  gameObject()->setPose(p, facing(h));
  rb.velocity = rb.angularVelocity = glm::vec3(0);
  lane_ = 0;
  speed_ = 0;
  steerAngle_ = 0;
  held_ = recoverSeconds;
}

namespace {
const auto reg = rl::Reflect<CarController, rl::Component>("CarController")
                     .field("topSpeed", &CarController::topSpeed)
                     .field("cruiseSpeed", &CarController::cruiseSpeed)
                     .field("acceleration", &CarController::acceleration)
                     .field("isPlayer", &CarController::isPlayer)
                     .field("track", &CarController::track)
                     .field("gasPedal", &CarController::gasPedal)
                     .field("brakePedal", &CarController::brakePedal)
                     .field("leftPedal", &CarController::leftPedal)
                     .field("rightPedal", &CarController::rightPedal)
                     .field("steers", &CarController::steers)
                     .field("grip", &CarController::grip)
                     .field("steerRate", &CarController::steerRate)
                     .field("roadHalfWidth", &CarController::roadHalfWidth)
                     .field("offRoadKmh", &CarController::offRoadKmh)
                     .field("recoverMargin", &CarController::recoverMargin)
                     .field("recoverSeconds", &CarController::recoverSeconds)
                     .field("recoveries", &CarController::recoveries)
                     .op("lane", &CarController::lane)
                     .op("offRoad", &CarController::offRoad)
                     .op("speedKmh", &CarController::speedKmh)
                     .op("distance", &CarController::distance)
                     .op("targetSpeedKmh", &CarController::targetSpeedKmh);
}  // namespace

}  // namespace rl::kits
