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
constexpr float kCoastDecel = 1.f;   // m/s^2 lost per second with no pedal
constexpr float kBrakeFactor = 2.f;  // brake decelerates this many times harder than the gas pulls
constexpr float kHandbrakeFactor = 3.f;
constexpr float kFullSteerBelowMs = 3.f;  // a crawling vehicle turns less; a standing one not at all
constexpr float kWheelSteerDeg = 30.f;
constexpr float kWheelTorque = 400.f;

float approach(float v, float target, float step) {
  return v < target ? std::min(target, v + step) : std::max(target, v - step);
}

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
  if (boosting) {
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

bool VehicleController::onGround(const rl::Rigidbody& rb) const {
  if (rb.grounded()) return true;
  bool any = false;
  forEachWheel(gameObject(), [&](rl::WheelCollider* w) { any = any || w->isGrounded(); });
  return any;
}

void VehicleController::showWheels(const Controls& c) {
  forEachWheel(gameObject(), [&](rl::WheelCollider* w) {
    const bool front = w->gameObject()->localPosition.z > 0;
    w->steerAngle = front ? c.steer * kWheelSteerDeg : 0.f;
    w->motorTorque = c.gas * kWheelTorque;
    w->brakeTorque = (c.brake > 0 || c.handbrake) ? kWheelTorque : 0.f;
  });
}

void VehicleController::fixedUpdate() {
  rl::Rigidbody* rb = body();
  if (!rb || rb->isKinematic) return;  // a kinematic body is being moved by someone else
  const Controls c = controls();
  showWheels(c);
  // No grip in the air: the body flies on with what it had.
  if (!onGround(*rb)) return;

  GameObject* go = gameObject();
  glm::vec3 fwd = go->forward();
  fwd.y = 0;
  if (glm::length(fwd) < 1e-4f) return;  // standing on its nose: nothing to push along
  fwd = glm::normalize(fwd);

  const float dt = engine().time.fixedDeltaTime;
  const float top = topSpeedKmh(c.boost) / kKmhPerMs;
  float v = glm::dot(glm::vec3(rb->velocity.x, 0, rb->velocity.z), fwd);

  if (c.handbrake) {
    v = approach(v, 0, kHandbrakeFactor * acceleration * dt);
  } else if (c.brake > 0) {
    if (v > 0)
      v = std::max(0.f, v - kBrakeFactor * acceleration * c.brake * dt);
    else
      v = std::max(-kReverseKmh / kKmhPerMs, v - 0.5f * acceleration * c.brake * dt);
  } else if (c.gas > 0) {
    // Past the cap (a boost ended, a slower level value) the vehicle eases down to it.
    v = v < top ? std::min(top, v + acceleration * c.gas * dt) : std::max(top, v - kCoastDecel * dt);
  } else {
    v = approach(v, 0, kCoastDecel * dt);
  }

  if (c.steer != 0 && v != 0) {
    const float grip = std::min(1.f, std::abs(v) / kFullSteerBelowMs);
    const float yaw = steerRate * c.steer * grip * dt * (v < 0 ? -1.f : 1.f);
    go->rotate(glm::vec3(0, yaw, 0));
    fwd = go->forward();
    fwd.y = 0;
    fwd = glm::normalize(fwd);
  }

  // Full grip: the wheels carry the body along its heading; the vertical motion stays the world's.
  rb->velocity = glm::vec3(fwd.x * v, rb->velocity.y, fwd.z * v);
}

namespace {
const auto reg = rl::Reflect<VehicleController, rl::Component>("VehicleController")
                     .field("speed", &VehicleController::speed)
                     .field("maxspeed", &VehicleController::maxspeed)
                     .field("acceleration", &VehicleController::acceleration)
                     .field("steerRate", &VehicleController::steerRate)
                     .field("isPlayer", &VehicleController::isPlayer)
                     .op("currentSpeedKmh", &VehicleController::currentSpeedKmh)
                     .op("topSpeedKmh", &VehicleController::topSpeedKmh);
}  // namespace

}  // namespace rl::kits
