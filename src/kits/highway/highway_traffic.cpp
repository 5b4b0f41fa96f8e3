/*
 * Runs the pool of traffic cars: start() creates them, and update() moves each one, recycles those
 * out of range and tests the rest against the player. A car's lane and z in Car are the truth;
 * they are copied to its object's local position but compared with the player's world position, so
 * this object's space must line up with the world. place() chooses a new spot and putInLane()
 * applies it. Shot cars go through place() too, so the pool keeps its size.
 */
#include "kits/highway/highway_traffic.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/reflect.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_player.h"
#include "kits/highway/highway_properties.h"

namespace rl::kits {

namespace {
constexpr float kKmhPerMs = 3.6f;
constexpr float kSpread = 700;  // metres beyond spawnAhead over which a returning car is put
// Bounds the random search, so a full road cannot hold up a frame.
constexpr int kPlaceTries = 8;
}  // namespace

// lane must be a valid index into laneX. Clearing passed lets the reused car count as a near miss
// again.
void HighwayTraffic::putInLane(Car& c, int lane, float z) {
  c.lane = lane;
  c.z = z;
  const HighwayGameplay* g = HighwayGameplay::instance.get();
  const bool twoWay = !g || g->twoWay();
  // Integer halving gives an odd middle lane to the player's direction: of five lanes, 0 and 1 are
  // oncoming.
  c.dir = (twoWay && size_t(lane) < laneX.size() / 2) ? -1.f : 1.f;
  const float kmh = size_t(lane) < laneKmh.size() ? laneKmh[size_t(lane)] : 60.f;
  // Speed is kept non-negative, so dir alone decides which way the car goes.
  c.speed = std::max(0.f, kmh) / kKmhPerMs;
  c.passed = false;
  if (rl::GameObject* o = c.obj.get()) {
    // Just x and z are written, so the height that came with the template stays.
    o->localPosition.x = laneX[size_t(lane)];
    o->localPosition.z = z;
    // Oncoming cars face the player.
    o->localRotation = c.dir < 0 ? glm::quat(0.f, 0.f, 1.f, 0.f) : glm::quat(1.f, 0.f, 0.f, 0.f);
  }
}

int HighwayTraffic::pickLane() {
  return engine().platform.random.range(0, int(laneX.size()));
}

// Distances run between centres, so a car length is added to the gap: 16 + 4.4 = 20.4 m by
// default. except stops a car from blocking itself.
bool HighwayTraffic::laneFree(int lane, float z, const Car* except) const {
  const float room = minGap + carLength;
  for (const Car& c : cars_)
    if (&c != except && c.lane == lane && std::abs(c.z - z) < room) return false;
  return true;
}

void HighwayTraffic::place(Car& c, float fromZ) {
  auto& rnd = engine().platform.random;
  bool found = false;
  for (int i = 0; i < kPlaceTries && !found; ++i) {
    c.lane = pickLane();
    // By default this falls 140 to 840 m ahead. The tried lane stays in c, and the fallback below
    // uses the last one.
    c.z = fromZ + spawnAhead + rnd.range(0.f, kSpread);
    found = laneFree(c.lane, c.z, &c);
  }
  if (!found) {
    // A crowded stretch: join the back of the queue the lane already has ahead.
    float last = fromZ + spawnAhead;
    // Ends up behind no car of the lane: if the furthest is at z 900, the new one goes to 920.4.
    for (const Car& o : cars_)
      if (&o != &c && o.lane == c.lane) last = std::max(last, o.z + minGap + carLength);
    c.z = last;
  }
  putInLane(c, c.lane, c.z);
}

void HighwayTraffic::start() {
  auto& log = engine().platform.log;
  // Both early returns leave cars_ empty, so the other methods find nothing to loop over.
  if (laneX.empty()) {
    log.error("HighwayTraffic '" + gameObject()->name() + "': laneX is empty: no traffic");
    return;
  }
  // Unset references are dropped first, so the modulo below picks among real templates.
  std::vector<rl::GameObject*> templates;
  for (auto& t : carTemplates)
    if (rl::GameObject* g = t.get()) templates.push_back(g);
  if (templates.empty()) {
    log.error("HighwayTraffic '" + gameObject()->name() + "': carTemplates holds no car: no traffic");
    return;
  }
  const HighwayGameplay* g = HighwayGameplay::instance.get();
  const HighwayPlayer* p = g ? g->playerHandler() : nullptr;
  const float z0 = p ? p->gameObject()->position().z : 0.f;
  const float x0 = p ? p->gameObject()->position().x : 0.f;
  const float halfW = ((p ? p->width : 0.f) + carWidth) / 2;

  // A negative carCount would turn into a huge size without the floor.
  cars_.reserve(size_t(std::max(0, carCount)));
  for (int i = 0; i < carCount; ++i) {
    Car c;
    c.obj = engine().instantiate(*templates[size_t(i) % templates.size()], gameObject());
    cars_.push_back(c);
  }
  // The first cars come soon after the start, spaced evenly with a little play per lane.
  const size_t lanes = laneX.size();
  const float room = minGap + carLength;
  // By default room is 20.4 and spacing 30.6. The random shift stays within 10.2, so cars of one
  // lane keep at least 20.4 m between centres.
  const float spacing = room * 1.5f;
  auto& rnd = engine().platform.random;
  for (size_t i = 0; i < cars_.size(); ++i) {
    Car& c = cars_[i];
    // With four lanes, car 5 gets lane 1, slot 1.
    const size_t lane = i % lanes, slot = i / lanes;
    c.lane = int(lane);
    // A start in front of a car is no start: the first stretch of the player's lane is free.
    const float first = std::abs(laneX[lane] - x0) < halfW ? clearAhead : 60.f;
    putInLane(c, int(lane),
              z0 + first + float(slot) * spacing + rnd.range(0.f, spacing - room) + float(lane) * room / 3);
  }
}

void HighwayTraffic::update() {
  HighwayGameplay* g = HighwayGameplay::instance.get();
  HighwayPlayer* p = g ? g->playerHandler() : nullptr;
  const float dt = engine().time.deltaTime;
  if (!p || dt <= 0) return;
  const glm::vec3 pp = p->gameObject()->position();
  const HighwayProperties fallback;
  const HighwayProperties* props = g->properties.get();
  if (!props) props = &fallback;
  // Two boxes overlap when their centres are closer than half their summed sizes, by default 1.85
  // m across and 4.3 m along.
  const float halfW = (p->width + carWidth) / 2, halfL = (p->length + carLength) / 2;
  // Traffic keeps moving before and after a run; just crashes and near misses wait for a live one.
  const bool live = p->driving && !p->dead;
  bool crashed = false;
  for (Car& c : cars_) {
    rl::GameObject* o = c.obj.get();
    if (!o) continue;
    c.z += c.dir * c.speed * dt;
    float dz = c.z - pp.z;
    if (dz < -behind || dz > farAhead) {
      place(c, pp.z);
      continue;
    }
    o->localPosition.z = c.z;
    if (!live) continue;
    const float dx = std::abs(laneX[size_t(c.lane)] - pp.x);
    if (dx < halfW && std::abs(dz) < halfL) {
      // Only noted here, so the remaining cars still move and several hits end the run once.
      crashed = true;
    } else if (!c.passed && dz < -halfL) {
      // Set once the car is wholly behind and before the gap is judged, so a wide or slow pass is
      // not judged again later.
      c.passed = true;
      // Air between the sides: centres 3 m apart leave 1.15 m, within the default 1.2.
      const float gap = dx - halfW;
      if (gap >= 0 && gap <= props->nearMissGap && p->speedKmh >= props->nearMissMinKmh) {
        ++p->nearMiss;
        p->score += props->nearMissScore;
      }
    }
  }
  if (crashed) g->endRun("crashed");
}

// Indexes out of range are ignored, which keeps putInLane()'s precondition.
void HighwayTraffic::placeCar(int i, int lane, float z) {
  if (i < 0 || size_t(i) >= cars_.size() || lane < 0 || size_t(lane) >= laneX.size()) return;
  putInLane(cars_[size_t(i)], lane, z);
}

// Considers cars whose centre is ahead and whose width overlaps the player's, and keeps the
// nearest. The hit car is placed anew relative to the player, not destroyed.
bool HighwayTraffic::shootAhead(const HighwayPlayer& p, float range) {
  const glm::vec3 pp = p.gameObject()->position();
  const float halfW = (p.width + carWidth) / 2;
  Car* best = nullptr;
  for (Car& c : cars_) {
    const float dz = c.z - pp.z;
    if (!c.obj || dz <= 0 || dz > range || std::abs(laneX[size_t(c.lane)] - pp.x) >= halfW) continue;
    if (!best || dz < best->z - pp.z) best = &c;
  }
  if (!best) return false;
  place(*best, pp.z);
  return true;
}

// Measured between centres, so the air between bumpers is smaller by half of both lengths.
float HighwayTraffic::gapAhead(const HighwayPlayer& p) const {
  const glm::vec3 pp = p.gameObject()->position();
  const float halfW = (p.width + carWidth) / 2;
  float best = 1e9f;
  for (const Car& c : cars_) {
    const float dz = c.z - pp.z;
    if (c.obj && dz > 0 && std::abs(laneX[size_t(c.lane)] - pp.x) < halfW) best = std::min(best, dz);
  }
  return best;
}

namespace {
// laneX and laneKmh are matched by index, so a change to one's order needs the same change in the
// other.
const auto reg = rl::Reflect<HighwayTraffic, rl::Component>("HighwayTraffic")
                     .field("carTemplates", &HighwayTraffic::carTemplates)
                     .field("carCount", &HighwayTraffic::carCount)
                     .field("laneX", &HighwayTraffic::laneX)
                     .field("laneKmh", &HighwayTraffic::laneKmh)
                     .field("carWidth", &HighwayTraffic::carWidth)
                     .field("carLength", &HighwayTraffic::carLength)
                     .field("spawnAhead", &HighwayTraffic::spawnAhead)
                     .field("minGap", &HighwayTraffic::minGap)
                     .field("behind", &HighwayTraffic::behind)
                     .field("farAhead", &HighwayTraffic::farAhead)
                     .field("clearAhead", &HighwayTraffic::clearAhead)
                     .op("carsInUse", &HighwayTraffic::carsInUse);
}  // namespace

}  // namespace rl::kits
