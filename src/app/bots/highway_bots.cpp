// The drivers of the highway.
#include <algorithm>
#include <cmath>

#include "app/bots/bots.h"

namespace rl::app::bots {

namespace {

class IdleDriver : public HighwayBot {
 public:
  HighwayHands drive(const HighwayView&) override { return {}; }
};

class GasDriver : public HighwayBot {
 public:
  HighwayHands drive(const HighwayView&) override {
    HighwayHands h;
    h.gas = true;
    return h;
  }
};

// How many seconds until a car in the lane at x meets the player's car (ahead or from behind), at
// the player's speed `v` (m/s); a large number when none will.
float timeToMeet(const HighwayView& view, float x, float v) {
  float best = 1e9f;
  const float half = (view.carWidth + 1.9f) / 2 + 0.3f;
  const float len = view.carLength + 4.4f;
  for (const HighwayCar& c : view.cars) {
    if (std::abs(c.x - x) >= half) continue;
    const float closing = v - c.speed;  // m/s the gap shrinks (car ahead) or grows
    if (std::abs(c.z) < len) return 0;
    if (c.z > 0 && closing > 0) best = std::min(best, (c.z - len) / closing);
    if (c.z < 0 && closing < 0) best = std::min(best, (-c.z - len) / -closing);
  }
  return best;
}

void steerTo(const HighwayView& v, float x, HighwayHands& h) {
  h.right = v.x < x - 0.25f;
  h.left = v.x > x + 0.25f;
}

// The gas held, and a lane change only when a car is right in front.
class CarelessDriver : public HighwayBot {
 public:
  HighwayHands drive(const HighwayView& v) override {
    HighwayHands h;
    h.gas = true;
    const float speed = v.speedKmh / 3.6f;
    if (target_ < -100) target_ = v.x;
    if (timeToMeet(v, target_, speed) < 1.2f) {
      for (float lane : v.lanes)
        if (timeToMeet(v, lane, speed) > 3) {
          target_ = lane;
          break;
        }
    }
    steerTo(v, target_, h);
    return h;
  }

 private:
  float target_ = -1000;
};

// Picks the lane with the most time before it meets a car (counting the cars coming from behind
// and the oncoming ones), changes early, brakes when every lane is closing, uses nitro on an open
// road and the guns on the car in its way; on a mission that pays for the wrong side or for coins it
// prefers those lanes while they are safe.
class CarefulDriver : public HighwayBot {
 public:
  HighwayHands drive(const HighwayView& v) override {
    HighwayHands h;
    const float speed = v.speedKmh / 3.6f;
    if (target_ < -100) target_ = v.x;
    float bestScore = -1e9f;
    float best = target_;
    for (size_t i = 0; i < v.lanes.size(); ++i) {
      const float lane = v.lanes[i];
      // The path over to that lane must be free too.
      float t = timeToMeet(v, lane, speed);
      const float lo = std::min(lane, v.x), hi = std::max(lane, v.x);
      for (float x = lo; x < hi; x += 1.f) t = std::min(t, timeToMeet(v, x, speed) + 0.6f);
      float score = std::min(t, 8.f) - std::abs(lane - v.x) * 0.08f;
      if (v.wantOncoming && lane < 0 && t > 4) score += 3;
      if (v.wantCoins)
        for (const glm::vec2& c : v.coins)
          if (std::abs(c.x - lane) < 1.2f && c.y > 0 && c.y < 120) score += 1.5f;
      if (std::abs(lane - target_) < 0.1f) score += 0.5f;  // no dithering between equal lanes
      if (score > bestScore) {
        bestScore = score;
        best = lane;
      }
    }
    target_ = best;
    float aim = target_;
    if (v.wantNearMiss) {
      // Brush past: the car about to be passed in a lane beside is hugged to a hand's breadth.
      const float half = (v.carWidth + 1.9f) / 2;
      for (const HighwayCar& c : v.cars)
        if (c.z > 0 && c.z < 30 && c.speed < speed && std::abs(std::abs(c.x - target_) - 3.5f) < 0.5f) {
          const float gap = std::min(0.5f, v.nearMissGap * 0.5f);
          aim = c.x + (target_ > c.x ? 1.f : -1.f) * (half + gap);
          break;
        }
    }
    steerTo(v, aim, h);
    const float here = timeToMeet(v, v.x, speed);
    const float there = timeToMeet(v, target_, speed);
    h.brake = std::min(here, there) < 1.6f;
    h.gas = !h.brake && std::min(here, there) > 2.5f;
    h.nitro = h.gas && v.nitro > 0 && std::min(here, there) > 6;
    h.fire = v.wantShots || here < 1.6f;
    return h;
  }

 private:
  float target_ = -1000;
};

}  // namespace

std::unique_ptr<HighwayBot> highwayBot(const std::string& name) {
  if (name == "idle") return std::make_unique<IdleDriver>();
  if (name == "gas") return std::make_unique<GasDriver>();
  if (name == "careless") return std::make_unique<CarelessDriver>();
  if (name == "careful") return std::make_unique<CarefulDriver>();
  return nullptr;
}

}  // namespace rl::app::bots
