// The pilots of the flying mode.
#include <algorithm>
#include <cmath>

#include "app/bots/bots.h"

namespace rl::app::bots {

namespace {

constexpr float kDeg = 57.29578f;

// No input at all: the plane flies on as it was launched.
class IdlePilot : public FlyBot {
 public:
  FlyHands fly(const FlyView&) override { return {}; }
};

// Steers for the ring: banks into the turn the ring asks for and climbs or dives to its height.
// `gain` is how hard the pilot corrects, `lag` how many seconds pass between two looks at the ring.
class RingPilot : public FlyBot {
 public:
  RingPilot(float gain, double lag, bool useGears) : gain_(gain), lag_(lag), gears_(useGears) {}

  FlyHands fly(const FlyView& v) override {
    if (!v.hasRing) return {};
    if (v.time < nextLook_) return last_;
    nextLook_ = v.time + lag_;
    FlyHands h;
    const glm::vec3 d = v.ring - v.position;
    const glm::vec2 flatFwd = glm::normalize(glm::vec2(v.forward.x, v.forward.z) + glm::vec2(1e-6f, 0));
    const glm::vec2 flatTo(d.x, d.z);
    const float dist = glm::length(flatTo);
    // Turn still to make, right positive.
    const float turn =
        std::atan2(flatFwd.x * flatTo.y - flatFwd.y * flatTo.x, glm::dot(flatFwd, flatTo)) * -kDeg;
    const float bank = std::asin(std::clamp(-v.right.y, -1.f, 1.f)) * kDeg;
    const float wantBank = std::clamp(turn * 2.5f * gain_, -65.f, 65.f);
    h.roll = std::clamp((wantBank - bank) / 25.f * gain_, -1.f, 1.f);
    const float climb = std::asin(std::clamp(v.forward.y, -1.f, 1.f)) * kDeg;
    float wantClimb = std::atan2(d.y, std::max(dist, 1.f)) * kDeg * 1.6f;
    // Never so low that the ground comes first.
    if (v.position.y - v.groundY < 25) wantClimb = std::max(wantClimb, 10.f);
    wantClimb = std::clamp(wantClimb, -35.f, 35.f);
    h.pitch = std::clamp((climb - wantClimb) / 12.f * gain_, -1.f, 1.f);
    if (gears_) {
      // The fast gear on a long leg lined up with the ring; the slow one to turn.
      const bool wantFast = std::abs(turn) < 12 && dist > 260;
      const bool fast = v.gear == 1;
      h.gearChange = v.time >= nextGear_ && wantFast != fast;
      if (h.gearChange) nextGear_ = v.time + 0.3;
    }
    last_ = h;
    last_.gearChange = false;
    return h;
  }

 private:
  float gain_;
  double lag_;
  bool gears_;
  double nextLook_ = 0, nextGear_ = 0;
  FlyHands last_;
};

}  // namespace

std::unique_ptr<FlyBot> flyBot(const std::string& name) {
  if (name == "idle" || name == "gas") return std::make_unique<IdlePilot>();
  if (name == "careless") return std::make_unique<RingPilot>(0.45f, 0.8, false);
  if (name == "careful") return std::make_unique<RingPilot>(1.f, 0, true);
  return nullptr;
}

}  // namespace rl::app::bots
