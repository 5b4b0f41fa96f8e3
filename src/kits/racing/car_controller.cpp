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

glm::vec3 headingVector(float deg) {
  return {std::sin(deg / kDeg), 0, std::cos(deg / kDeg)};
}
}  // namespace

void CarController::place(RaceTrack* t, float distance, float lane) {
  track = t;
  distance_ = lastOnRoad_ = distance;
  lane_ = lane;
  speed_ = 0;
  held_ = 0;
  if (!t) return;
  glm::vec3 heading;
  const glm::vec3 p = t->pointAt(distance, &heading);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), heading));
  gameObject()->setPose(p + right * lane, facing(heading));
  heading_ = std::atan2(heading.x, heading.z) * kDeg;
  if (auto* rb = gameObject()->get<rl::Rigidbody>()) rb->velocity = glm::vec3(0);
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
  const bool verge = isPlayer && steers && offRoad();
  if (isPlayer && brakeHeld())
    speed_ = std::max(0.f, speed_ - kBrakeFactor * acceleration * dt);
  else if (speed_ < target)
    speed_ = std::min(target, speed_ + acceleration * dt);
  else if (speed_ > target)
    speed_ = std::max(target, speed_ - (verge        ? kOffRoadDecel
                                        : target > 0 ? kBrakeFactor * acceleration
                                                     : kCoastDecel) *
                                           dt);
  if (isPlayer && steers) {
    steerAlong(*t, dt);
    return;
  }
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

// The player's own line: the car turns as it is steered, never faster than the tyres' grip allows at
// its speed, and its place in the race is the point of the line nearest to it.
void CarController::steerAlong(RaceTrack& t, float dt) {
  if (held_ > 0) {
    held_ -= dt;
    speed_ = 0;
  }
  const float v = std::max(speed_, 0.5f);
  const float gripLimit = grip / v * kDeg;  // degrees per second the tyres hold at this speed
  heading_ += steerHeld() * std::min(steerRate, gripLimit) * dt;
  rl::GameObject* go = gameObject();
  const glm::vec3 dir = headingVector(heading_);
  glm::vec3 goal = go->position() + dir * speed_ * dt;
  float lane = 0;
  const float lap = t.lapLength();
  const float d = t.distanceOf(goal, &lane);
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
  const float gap = glm::length(glm::vec2(goal.x - q.x, goal.z - q.z));
  lane_ = lane < 0 ? -gap : gap;
  goal.y = q.y;
  if (!offRoad()) lastOnRoad_ = distance_;
  if (std::abs(lane_) > roadHalfWidth + recoverMargin) {
    // Far off the road: back on the line where it left the road, standing for a moment, facing the
    // way the road goes there.
    ++recoveries;
    glm::vec3 h;
    distance_ = lastOnRoad_;
    goal = t.pointAt(distance_, &h);
    heading_ = std::atan2(h.x, h.z) * kDeg;
    lane_ = 0;
    speed_ = 0;
    held_ = recoverSeconds;
  }
  go->setRotation(facing(headingVector(heading_)));
  if (rl::Rigidbody* rb = go->get<rl::Rigidbody>())
    rb->velocity = (goal - go->position()) / dt;
  else
    go->setPosition(goal);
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
