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

glm::quat facing(glm::vec3 heading) {
  return glm::quatLookAtLH(glm::normalize(heading), glm::vec3(0, 1, 0));
}
}  // namespace

void CarController::place(RaceTrack* t, float distance, float lane) {
  track = t;
  distance_ = distance;
  lane_ = lane;
  speed_ = 0;
  if (!t) return;
  glm::vec3 heading;
  const glm::vec3 p = t->pointAt(distance, &heading);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), heading));
  gameObject()->setPose(p + right * lane, facing(heading));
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

float CarController::targetSpeedKmh() const {
  float want = cruiseSpeed;
  if (isPlayer) want = gasHeld() ? cruiseSpeed : 0.f;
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

namespace {
const auto reg = rl::Reflect<CarController, rl::Component>("CarController")
                     .field("topSpeed", &CarController::topSpeed)
                     .field("cruiseSpeed", &CarController::cruiseSpeed)
                     .field("acceleration", &CarController::acceleration)
                     .field("isPlayer", &CarController::isPlayer)
                     .field("track", &CarController::track)
                     .field("gasPedal", &CarController::gasPedal)
                     .field("brakePedal", &CarController::brakePedal)
                     .op("speedKmh", &CarController::speedKmh)
                     .op("distance", &CarController::distance)
                     .op("targetSpeedKmh", &CarController::targetSpeedKmh);
}  // namespace

}  // namespace rl::kits
