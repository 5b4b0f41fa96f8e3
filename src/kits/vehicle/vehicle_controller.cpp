#include "kits/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "kits/vehicle/vehicle_button.h"
#include "kits/vehicle/vehicle_manager.h"

namespace rl::kits {

namespace {
constexpr float kKmhPerMs = 3.6f;
constexpr float kReverseKmh = 20;    // braking from a standstill backs up, slowly
constexpr float kCoastDecel = 1.f;   // m/s^2 lost with no pedal, and easing down past the top speed
constexpr float kBrakeFactor = 2.f;  // brake decelerates this many times harder than the gas pulls
constexpr float kHandbrakeFactor = 3.f;
constexpr float kWheelSteerDeg = 30.f;
constexpr float kStandingMs = 0.5f;  // below this the brake pedal reverses instead of braking
constexpr float kAirSpinMax = 6.f;   // radians per second a lean spins the vehicle up to
constexpr float kAirRollDamp = 2.f;  // per second: the air takes the roll out of a jump, not the pitch
constexpr float kOverturnSeconds = 0.5f;

bool pressed(const VehicleManager* m, ButtonRole r) {
  const VehicleButton* b = m ? m->button(r) : nullptr;
  return b && b->pressed;
}

// The wheels active below g, in the order getAllInChildren lists them. Visited in place: this runs
// every physics step, and a list would be allocated each time.
template <class F>
void forEachWheel(const GameObject* g, F&& fn) {
  if (!g->activeInHierarchy()) return;
  for (auto& c : g->components())
    if (auto* w = dynamic_cast<rl::WheelCollider*>(c.get())) fn(w);
  for (auto& ch : g->children()) forEachWheel(ch.get(), fn);
}
}  // namespace

rl::Rigidbody* VehicleController::body() const {
  return gameObject()->getInParent<rl::Rigidbody>();
}

float VehicleController::currentSpeedKmh() const {
  const rl::Rigidbody* rb = body();
  return rb ? glm::length(rb->velocity) * kKmhPerMs : 0.f;
}

float VehicleController::topSpeedKmh(bool boosting) const {
  // The level's speed value holds back the vehicle's own top speed; a top speed raised above that
  // (nitro) is not held back.
  const bool capped = speed > 0 && !freeRide_ && maxspeed <= ownMaxspeed_;
  float top = capped ? std::min(maxspeed, speed) : maxspeed;
  // The boost multiplies the vehicle's own top speed; a top speed already raised (nitro) is the
  // speed it means, and the boost does not multiply it again.
  if (boosting && maxspeed <= ownMaxspeed_) {
    const VehicleManager* m = VehicleManager::instance.get();
    const VehicleSettings* s = m ? m->settings.get() : nullptr;
    top *= s ? s->boostMultiplier : VehicleSettings{}.boostMultiplier;
  }
  return top;
}

VehicleController::Controls VehicleController::controls() const {
  Controls c;
  if (!isPlayer) return c;  // the screen's buttons and keys are the player's alone
  const VehicleManager* m = VehicleManager::instance.get();
  const VehicleSettings* s = m ? m->settings.get() : nullptr;
  auto steer = [&](bool left, bool right) { return (right ? 1.f : 0.f) - (left ? 1.f : 0.f); };
  if (s && s->controllerType == ControllerType::Keyboard) {
    const rl::Input& in = engine().module<rl::Input>();
    auto key = [&](const char* a, const char* b = nullptr) { return in.getKey(a) || (b && in.getKey(b)); };
    c.gas = key("up", "w") ? 1.f : 0.f;
    c.brake = key("down", "s") ? 1.f : 0.f;
    c.steer = steer(key("left", "a"), key("right", "d"));
    c.handbrake = key("space");
    c.boost = in.getKey(s->boostKey);
  } else {
    c.gas = pressed(m, ButtonRole::Gas) ? 1.f : 0.f;
    c.brake = pressed(m, ButtonRole::Brake) ? 1.f : 0.f;
    c.steer = steer(pressed(m, ButtonRole::Left), pressed(m, ButtonRole::Right));
    c.handbrake = pressed(m, ButtonRole::Handbrake);
    c.boost = pressed(m, ButtonRole::Boost);
  }
  return c;
}

void VehicleController::awake() {
  ownMaxspeed_ = maxspeed;
}

void VehicleController::onEnable() {
  // The flag is read here, as the level sets it before the vehicle is shown.
  freeRide_ = engine().store().getInt("FreeMode") == 1;
  if (isPlayer) {
    if (VehicleManager* m = VehicleManager::instance.get()) m->registerPlayerVehicle(this);
  }
}

void VehicleController::onDisable() {
  overturnedFor_ = 0;
  forEachWheel(gameObject(),
               [](rl::WheelCollider* w) { w->motorTorque = w->brakeTorque = w->steerAngle = 0; });
}

bool VehicleController::onGround(const rl::Rigidbody& rb) const {
  bool any = false;
  int wheels = 0;
  forEachWheel(gameObject(), [&](rl::WheelCollider* w) {
    ++wheels;
    any = any || w->isGrounded();
  });
  return wheels > 0 ? any : rb.grounded();
}

// The pedals become torques on every wheel and the steer an angle of the front ones (the wheels
// ahead of the body's origin). A vehicle without wheels is pushed along its heading instead.
void VehicleController::driveWheels(const Controls& c, rl::Rigidbody& rb, float along, bool ground) {
  const float dt = engine().time.fixedDeltaTime;
  const float mass = rb.mass > 0 ? rb.mass : 1.f;
  const float top = topSpeedKmh(c.boost) / kKmhPerMs;
  float drive = 0, brake = 0;  // newtons over the whole vehicle
  if (c.handbrake) {
    brake = kHandbrakeFactor * acceleration * mass;
  } else if (c.brake > 0) {
    if (along > kStandingMs)
      brake = kBrakeFactor * acceleration * mass * c.brake;
    else if (along > -kReverseKmh / kKmhPerMs)
      drive = -std::min(0.5f * acceleration, (along + kReverseKmh / kKmhPerMs) / dt) * mass * c.brake;
  } else if (c.gas > 0) {
    // Up to the top speed and no further; past it (a boost ended, a slower level value) it eases down.
    if (along < top)
      drive = std::min(acceleration * c.gas, (top - along) / dt) * mass;
    else
      brake = std::min(kCoastDecel, (along - top) / dt) * mass;
  } else {
    brake = std::min(kCoastDecel, std::abs(along) / dt) * mass;
  }
  int n = 0;
  forEachWheel(gameObject(), [&](rl::WheelCollider*) { ++n; });
  if (n == 0) {
    if (!ground) return;
    glm::vec3 fwd = gameObject()->forward();
    const float push = drive - (along > 0 ? brake : along < 0 ? -brake : 0.f);
    rb.addForce(fwd * push, rl::ForceMode::Force);
    return;
  }
  forEachWheel(gameObject(), [&](rl::WheelCollider* w) {
    const bool front = w->gameObject()->localPosition.z > 0;
    w->steerAngle = front ? c.steer * kWheelSteerDeg : 0.f;
    w->motorTorque = drive / float(n) * w->radius;
    w->brakeTorque = brake / float(n) * w->radius;
  });
}

// The arcade part: a yaw rate held to steerRate on the ground; a lean and a roll settling in the air.
void VehicleController::assist(const Controls& c, rl::Rigidbody& rb, bool ground) {
  GameObject* go = gameObject();
  const float dt = engine().time.fixedDeltaTime;
  glm::vec3 w = rb.angularVelocity;
  if (ground) {
    const glm::vec3 up = go->up();
    const float yaw = glm::dot(w, up);
    const float most = glm::radians(std::max(0.f, steerRate));
    if (std::abs(yaw) > most) w -= up * (yaw - std::clamp(yaw, -most, most));
  } else {
    const glm::vec3 right = go->right();
    const glm::vec3 fwd = go->forward();
    float pitch = glm::dot(w, right);
    if (c.steer != 0) {
      const float spun = std::clamp(pitch + c.steer * airLean * dt, -kAirSpinMax, kAirSpinMax);
      w += right * (spun - pitch);
      pitch = spun;
    }
    const float roll = glm::dot(w, fwd);
    w -= fwd * (roll * std::min(1.f, kAirRollDamp * dt));
  }
  rb.angularVelocity = w;
}

// Lying on its roof or side against the ground for a moment is a fall.
void VehicleController::watchUpright(rl::Rigidbody& rb) {
  const float dt = engine().time.fixedDeltaTime;
  const bool lying = rb.grounded() && gameObject()->up().y < std::cos(glm::radians(uprightLimit));
  overturnedFor_ = lying ? overturnedFor_ + dt : 0.f;
  if (overturnedFor_ < kOverturnSeconds) return;
  overturnedFor_ = 0;
  if (!isPlayer) return;
  if (!overturned().empty()) {
    overturned().emit(*this);
    return;
  }
  VehicleManager* m = VehicleManager::instance.get();
  if (m && m->activePlayerVehicle.get() == this) m->resetVehicle();
}

rl::Signal<VehicleController&>& VehicleController::overturned() {
  static rl::Signal<VehicleController&> s;
  return s;
}

void VehicleController::fixedUpdate() {
  rl::Rigidbody* rb = body();
  if (!rb || rb->isKinematic) return;  // a kinematic body is being moved by someone else
  const Controls c = controls();
  const bool ground = onGround(*rb);
  const float along = glm::dot(rb->velocity, gameObject()->forward());
  driveWheels(c, *rb, along, ground);
  assist(c, *rb, ground);
  watchUpright(*rb);
}

namespace {
const auto reg = rl::Reflect<VehicleController, rl::Component>("VehicleController")
                     .field("speed", &VehicleController::speed)
                     .field("maxspeed", &VehicleController::maxspeed)
                     .field("acceleration", &VehicleController::acceleration)
                     .field("steerRate", &VehicleController::steerRate)
                     .field("airLean", &VehicleController::airLean)
                     .field("uprightLimit", &VehicleController::uprightLimit)
                     .field("isPlayer", &VehicleController::isPlayer)
                     .op("currentSpeedKmh", &VehicleController::currentSpeedKmh)
                     .op("topSpeedKmh", &VehicleController::topSpeedKmh);
}  // namespace

}  // namespace rl::kits
