// The drivers of the race.
#include <algorithm>
#include <cmath>

#include "app/bots/bots.h"

namespace rl::app::bots {

namespace {

class IdleDriver : public RaceBot {
 public:
  RaceHands race(const RaceView&) override { return {}; }
};

class GasDriver : public RaceBot {
 public:
  RaceHands race(const RaceView&) override {
    RaceHands h;
    h.gas = true;
    return h;
  }
};

// Keeps the car on the road: steers for a heading that brings it back to the road's line, turning
// with the road. Returns the steering it holds.
void followRoad(const RaceView& v, RaceHands& h, float aim) {
  if (!v.steering) return;
  const float want = std::clamp(-(v.lateral - aim) * 5.f, -30.f, 30.f) + v.turnAt(6) * 0.6f;
  h.right = v.headingErrDeg < want - 2;
  h.left = v.headingErrDeg > want + 2;
}

// Flat out and steering, but no braking: a bend comes at whatever speed the straight gave.
class CarelessDriver : public RaceBot {
 public:
  RaceHands race(const RaceView& v) override {
    RaceHands h;
    h.gas = true;
    followRoad(v, h, 0);
    return h;
  }
};

// Brakes before a bend to the speed the bend allows, takes the inside of it, and is back on the gas
// as the road straightens.
class CarefulDriver : public RaceBot {
 public:
  RaceHands race(const RaceView& v) override {
    RaceHands h;
    float limit = 1e9f, aim = 0;
    for (float d = 0; d <= 80; d += 5) {
      const float turn = std::abs(v.turnAt(d));  // degrees per 10 m
      if (turn < 1) continue;
      // The grip's speed for a bend of that radius, reached by braking over the metres before it.
      const float radius = 10.f / (turn / 57.3f);
      const float bendKmh = std::sqrt(7.5f * radius) * 3.6f;
      const float brakeKmh = std::sqrt(bendKmh * bendKmh / 12.96f + 2 * 14.f * d) * 3.6f;
      limit = std::min(limit, std::max(bendKmh, brakeKmh));
      if (d < 20) aim = (v.turnAt(d) > 0 ? 1.f : -1.f) * v.roadHalfWidth * 0.4f;
    }
    h.gas = v.speedKmh < limit - 2;
    h.brake = v.speedKmh > limit + 4;
    followRoad(v, h, aim);
    return h;
  }
};

}  // namespace

std::unique_ptr<RaceBot> raceBot(const std::string& name) {
  if (name == "idle") return std::make_unique<IdleDriver>();
  if (name == "gas") return std::make_unique<GasDriver>();
  if (name == "careless") return std::make_unique<CarelessDriver>();
  if (name == "careful") return std::make_unique<CarefulDriver>();
  return nullptr;
}

}  // namespace rl::app::bots
