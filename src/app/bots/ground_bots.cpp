// The riders of the ground modes.
#include <algorithm>
#include <cmath>

#include "app/bots/bots.h"

namespace rl::app::bots {

namespace {

constexpr float kDeg = 57.29578f;

class IdleRider : public GroundBot {
 public:
  GroundHands ride(const GroundView&) override { return {}; }
};

class GasRider : public GroundBot {
 public:
  GroundHands ride(const GroundView&) override {
    GroundHands h;
    h.gas = true;
    return h;
  }
};

// Keeps to the middle of the strip: steers for a heading that brings it back to the centre line.
void steerToLine(const GroundView& v, GroundHands& h) {
  const float off = v.position.x - v.courseX;
  const float heading = std::atan2(v.forward.x, v.forward.z) * kDeg;
  const float want = std::clamp(-off * 6.f, -25.f, 25.f);
  if (!v.grounded) return;
  h.right = heading < want - 1.5f;
  h.left = heading > want + 1.5f;
}

// Holds the gas and keeps to the strip, and nothing more: no braking, no leaning, no nitro.
class CarelessRider : public GroundBot {
 public:
  GroundHands ride(const GroundView& v) override {
    GroundHands h;
    h.gas = true;
    steerToLine(v, h);
    return h;
  }
};

// Looks ahead: slows for drops, gaps and steep faces so that it takes off at a speed it can land
// from, leans in the air to meet the ground it will land on nose to slope, keeps to the strip, and
// uses nitro on a clear straight.
class CarefulRider : public GroundBot {
 public:
  GroundHands ride(const GroundView& v) override {
    GroundHands h;
    steerToLine(v, h);
    if (!v.groundAt) {
      h.gas = true;
      return h;
    }
    if (!v.grounded && v.height > 0.6f) {
      air(v, h);
      return h;
    }
    // Stuck on a face too steep to climb from where it stands: back down it, then take a run-up.
    if (std::abs(v.speedKmh) < 2 && v.pitchDeg > 10 && h.left == h.right) {
      if (stuckSince_ < 0) stuckSince_ = v.rideTime;
    } else {
      stuckSince_ = -1;
    }
    if (stuckSince_ >= 0 && v.rideTime - stuckSince_ > 1.5) {
      backUntil_ = v.rideTime + 2.5;
      runUpUntil_ = backUntil_ + 6;
      stuckSince_ = -1;
    }
    if (v.rideTime < backUntil_) {
      h.brake = true;  // from a standstill the brake backs up
      return h;
    }
    if (v.rideTime < runUpUntil_) {
      h.gas = true;
      return h;
    }
    const float target = targetSpeed(v);
    h.gas = v.speedKmh < target - 1;
    h.brake = v.speedKmh > target + 6;
    // Climbing a face, a nose that comes up too far is held down.
    if (v.pitchDeg > 35) h.lean = 1;
    h.nitro = v.nitroAvailable && target >= v.topSpeedKmh && clearAhead(v, 90);
    return h;
  }

 private:
  // Where the ground ahead changes: the speed to meet it with. A flat run is ridden flat out.
  float targetSpeed(const GroundView& v) const {
    float target = v.topSpeedKmh > 0 ? v.topSpeedKmh : 200;
    const float here = v.position.y - v.height;
    float prev = here;
    for (float d = 4; d <= 60; d += 2) {
      const float y = v.groundAt(d, 0);
      float limit = 1e9f;
      if (std::isnan(y)) {
        // A gap: it has to be jumped, and the run-up decides it; jump it fast.
        limit = 1e9f;
      } else {
        const float rise = y - prev;
        const float slope = std::atan2(rise, 2.f) * kDeg;
        // A steep face ahead is met slowly enough that the wheels climb it rather than the nose.
        if (slope > 40) limit = 25 + d * 1.5f;
        // A drop: the faster the ride, the further the flight; a long fall is met slow.
        if (rise < -1.5f) limit = std::max(30.f, 80 - 4 * std::min(10.f, -rise));
        prev = y;
      }
      target = std::min(target, limit);
    }
    if (std::abs(v.position.x - v.courseX) > v.halfWidth * 0.6f) target = std::min(target, 30.f);
    return target;
  }

  double stuckSince_ = -1, backUntil_ = -1, runUpUntil_ = -1;

  bool clearAhead(const GroundView& v, float metres) const {
    const float here = v.position.y - v.height;
    for (float d = 5; d <= metres; d += 5) {
      const float y = v.groundAt(d, 0);
      if (std::isnan(y) || std::abs(y - here) > 0.5f) return false;
    }
    return v.toFinish > metres;
  }

  // In the air: the nose follows the slope of the ground under the vehicle, a little nose down, so
  // that both wheels meet it together.
  void air(const GroundView& v, GroundHands& h) const {
    const float ahead = std::max(2.f, glm::length(glm::vec2(v.velocity.x, v.velocity.z)) * 0.35f);
    const float a = v.groundAt(ahead, 0), b = v.groundAt(ahead + 2, 0);
    float slope = 0;
    if (!std::isnan(a) && !std::isnan(b)) slope = std::atan2(b - a, 2.f) * kDeg;
    const float want = slope - 3;
    // Lean against the error and against the rate it is already turning at, so the nose settles
    // instead of swinging past.
    h.lean = std::clamp((v.pitchDeg - want + 0.3f * v.pitchRate) / 15.f, -1.f, 1.f);
    h.gas = true;  // wheels spinning on touch-down keep the speed
  }
};

}  // namespace

std::unique_ptr<GroundBot> groundBot(const std::string& name) {
  if (name == "idle") return std::make_unique<IdleRider>();
  if (name == "gas") return std::make_unique<GasRider>();
  if (name == "careless") return std::make_unique<CarelessRider>();
  if (name == "careful") return std::make_unique<CarefulRider>();
  return nullptr;
}

const std::vector<std::string>& botNames() {
  static const std::vector<std::string> names = {"idle", "gas", "careless", "careful"};
  return names;
}

}  // namespace rl::app::bots
