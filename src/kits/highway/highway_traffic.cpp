/*
 * Simulates the highway's traffic as plain lane and z values in a pool and copies the result to
 * the game objects. The first onRoad_ entries of the pool are the cars in play: update moves them,
 * tests them against the player and sends those out of range through place, which picks a spot and
 * leaves direction, speed and pose to putInLane. Player, mode and scoring rules are reached
 * through HighwayGameplay::instance. Poses are written as local positions but compared with the
 * player's world position, so the cars' parent has to stand unrotated and unscaled at the origin.
 */
#include "kits/highway/highway_traffic.h"

#include <algorithm>
#include <cctype>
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
constexpr int kPlaceTries = 8;
}  // namespace

// The lane must be a valid index of laneX; it is not checked here. With four lanes on a two-way
// road, lanes 0 and 1 come towards the player; with five, 5 / 2 = 2, so the middle lane goes the
// player's way. With no gameplay handler the road counts as two-way.
void HighwayTraffic::putInLane(Car& c, int lane, float z) {
  c.lane = lane;
  c.z = z;
  const HighwayGameplay* g = HighwayGameplay::instance.get();
  const bool twoWay = !g || g->twoWay();
  c.dir = (twoWay && size_t(lane) < laneX.size() / 2) ? -1.f : 1.f;
  const float kmh = size_t(lane) < laneKmh.size() ? laneKmh[size_t(lane)] : 60.f;
  c.speed = std::max(0.f, kmh) / kKmhPerMs;
  // place and start set this again afterwards for cars that begin behind the player, so they must
  // do it after this call.
  c.passed = false;
  if (rl::GameObject* o = c.obj.get()) {
    o->localPosition.x = laneX[size_t(lane)];
    o->localPosition.z = z;
    // Oncoming cars face the player.
    o->localRotation = c.dir < 0 ? glm::quat(0.f, 0.f, 1.f, 0.f) : glm::quat(1.f, 0.f, 0.f, 0.f);
  }
}

int HighwayTraffic::pickLane() {
  return engine().platform.random.range(0, int(laneX.size()));
}

bool HighwayTraffic::laneFree(int lane, float z, const Car* except) const {
  // Positions are car centres, so the gap between bumpers needs one car length added: 16 + 4.4 =
  // 20.4 m by default.
  const float room = minGap + carLength;
  for (const Car& c : cars_)
    if (&c != except && c.lane == lane && std::abs(c.z - z) < room) return false;
  return true;
}

// Draws a random lane and z up to kPlaceTries times until the spot is free. The trial is written
// into the car itself, which is why laneFree has to skip it.
void HighwayTraffic::place(Car& c, float fromZ, float playerKmh) {
  auto& rnd = engine().platform.random;
  bool found = false;
  for (int i = 0; i < kPlaceTries && !found; ++i) {
    c.lane = pickLane();
    const HighwayGameplay* g = HighwayGameplay::instance.get();
    // Worked out anew because c.dir still belongs to the car's previous lane until putInLane runs.
    const bool oncoming = (!g || g->twoWay()) && size_t(c.lane) < laneX.size() / 2;
    const float kmh = size_t(c.lane) < laneKmh.size() ? laneKmh[size_t(c.lane)] : 60.f;
    // A lane that drives faster than the player catches it up: some of its cars come from behind.
    const bool fromBehind = !oncoming && kmh > playerKmh + 5 && rnd.range(0.f, 1.f) < behindShare;
    // By default this gives 110 to 150 m behind or 140 to 840 m ahead. Both must stay inside
    // update's limits (behind, farAhead), or the car would be placed again on the next frame.
    c.z = fromBehind ? fromZ - spawnBehind - rnd.range(0.f, 40.f)
                     : fromZ + spawnAhead + rnd.range(0.f, kSpread);
    found = laneFree(c.lane, c.z, &c);
  }
  if (!found) {
    // A crowded stretch: join the back of the queue the lane already has ahead.
    float last = fromZ + spawnAhead;
    // Each car of the lane can only push the spot further out, so the result clears them all: if
    // the furthest is 900 m ahead, this one goes to 920.4 m.
    for (const Car& o : cars_)
      if (&o != &c && o.lane == c.lane) last = std::max(last, o.z + minGap + carLength);
    c.z = last;
  }
  putInLane(c, c.lane, c.z);
  c.passed = c.z < fromZ;  // one that comes from behind has no pass to count until it is ahead
}

// Turns an object name into a word for the crash text: "TrafficVan(Clone)" becomes "van", a bare
// "Traffic" stays "traffic", and a name with nothing before the bracket becomes "car". The result
// is never empty, so update can look at its first letter.
std::string HighwayTraffic::what(const Car& c) const {
  const rl::GameObject* o = c.obj.get();
  std::string name = o ? o->name() : "car";
  if (size_t cut = name.find('('); cut != std::string::npos) name.resize(cut);
  if (name.rfind("Traffic", 0) == 0 && name.size() > 7) name = name.substr(7);
  for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return name.empty() ? "car" : name;
}

// Cars past the number the distance allows wait off the road; as the number grows they join ahead.
void HighwayTraffic::showOnRoad(float km, float fromZ, float playerKmh) {
  // Whole cars only: 20 at the start and 8 per km give 20 + 12 = 32 after 1.6 km. The loop below
  // only adds, so cars never leave the road for good.
  const int want =
      std::clamp(startCars + int(std::floor(carsPerKm * std::max(0.f, km))), 0, int(cars_.size()));
  while (onRoad_ < want) {
    Car& c = cars_[size_t(onRoad_++)];
    if (rl::GameObject* o = c.obj.get()) o->setActive(true);
    place(c, fromZ, playerKmh);
  }
}

void HighwayTraffic::start() {
  auto& log = engine().platform.log;
  // Returning early leaves the pool empty and onRoad_ at 0, so the other methods find no car, and
  // the modulo by lanes or templates below never divides by zero.
  if (laneX.empty()) {
    log.error("HighwayTraffic '" + gameObject()->name() + "': laneX is empty: no traffic");
    return;
  }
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

  // The pool gets its full size here and is not resized later, so update can keep a pointer to a
  // car.
  cars_.reserve(size_t(std::max(0, carCount)));
  for (int i = 0; i < carCount; ++i) {
    Car c;
    c.obj = engine().instantiate(*templates[size_t(i) % templates.size()], gameObject());
    cars_.push_back(c);
  }
  // The first cars come soon after the start, spaced evenly with a little play per lane.
  const size_t lanes = laneX.size();
  const float room = minGap + carLength;
  // The random play is at most spacing - room, so neighbouring slots never get closer than room:
  // 30.6 - 10.2 = 20.4 m by default.
  const float spacing = room * 1.5f;
  auto& rnd = engine().platform.random;
  onRoad_ = std::clamp(startCars, 0, int(cars_.size()));
  for (size_t i = size_t(onRoad_); i < cars_.size(); ++i)
    if (rl::GameObject* o = cars_[i].obj.get()) o->setActive(false);
  for (size_t i = 0; i < size_t(onRoad_); ++i) {
    Car& c = cars_[i];
    // Deals the cars out lane by lane: with four lanes, car 6 is in lane 2, slot 1.
    const size_t lane = i % lanes, slot = i / lanes;
    c.lane = int(lane);
    // A start in front of a car is no start: the first stretch of the player's lane is free.
    const float first = std::abs(laneX[lane] - x0) < halfW ? clearAhead : 60.f;
    putInLane(c, int(lane),
              z0 + first + float(slot) * spacing + rnd.range(0.f, spacing - room) + float(lane) * room / 3);
    // A lane faster than the car's cruise has cars coming up from behind from the start.
    const bool oncoming = (!g || g->twoWay()) && lane < lanes / 2;
    const float kmh = lane < laneKmh.size() ? laneKmh[lane] : 60.f;
    if (p && !oncoming && kmh > p->cruiseKmh + 5 && slot % 3 == 1) {
      // Only every third slot comes here, half a spacing per slot, which leaves 45.9 m between
      // such cars by default.
      putInLane(c, int(lane), z0 - spawnBehind - float(slot) * spacing / 2);
      c.passed = true;
    }
  }
}

void HighwayTraffic::update() {
  HighwayGameplay* g = HighwayGameplay::instance.get();
  HighwayPlayer* p = g ? g->playerHandler() : nullptr;
  const float dt = engine().time.deltaTime;
  // While game time stands still nothing moves and no crash or pass is tested.
  if (!p || dt <= 0) return;
  const glm::vec3 pp = p->gameObject()->position();
  const HighwayProperties fallback;
  const HighwayProperties* props = g->properties.get();
  if (!props) props = &fallback;
  // Centre distances at which the two boxes touch: by default 1.85 m sideways and 4.3 m
  // lengthwise.
  const float halfW = (p->width + carWidth) / 2, halfL = (p->length + carLength) / 2;
  // When the run is not on, cars still drive and are placed again, but nothing is counted and no
  // crash is reported.
  const bool live = p->driving && !p->dead;
  if (live) showOnRoad(p->distance, pp.z, p->speedKmh);
  const Car* hit = nullptr;
  for (size_t i = 0; i < size_t(onRoad_); ++i) {
    Car& c = cars_[i];
    rl::GameObject* o = c.obj.get();
    if (!o) continue;
    c.z += c.dir * c.speed * dt;
    float dz = c.z - pp.z;
    if (dz < -behind || dz > farAhead) {
      place(c, pp.z, p->speedKmh);
      continue;
    }
    o->localPosition.z = c.z;
    if (!live) continue;
    const float dx = std::abs(laneX[size_t(c.lane)] - pp.x);
    if (dx < halfW && std::abs(dz) < halfL) {
      // The first hit in pool order is kept and reported after the loop, so the remaining cars
      // still move this frame.
      if (!hit) hit = &c;
    } else if (!c.passed && dz < -halfL) {
      c.passed = true;
      // Measured once, when the car is fully behind. With both in the middle of neighbouring
      // lanes, 3.5 - 1.85 = 1.65 m is too wide for the default 1.2 m; half a metre closer counts.
      // A negative gap means the player moved over after the car had gone by.
      const float gap = dx - halfW;
      if (gap >= 0 && gap <= props->nearMissGap && p->speedKmh >= props->nearMissMinKmh) {
        ++p->nearMiss;
        p->score += props->nearMissScore;
      }
    } else if (c.passed && dz > halfL) {
      c.passed = false;  // it came by again from behind: a new pass to count
    }
  }
  if (hit) {
    const float dz = hit->z - pp.z;
    const std::string kind = what(*hit);
    const char* article = std::string("aeiou").find(kind[0]) != std::string::npos ? "an " : "a ";
    std::string cause;
    if (hit->dir < 0)
      cause = "head-on into an oncoming " + kind;
    else if (dz > 0)
      cause = std::string("ran into the back of ") + article + kind;
    else
      cause = std::string("hit from behind by ") + article + kind;
    g->crash(cause);
  }
}

// Bad indices are ignored. Room in the lane is not checked, and a car still waiting off the road
// stays inactive.
void HighwayTraffic::placeCar(int i, int lane, float z) {
  if (i < 0 || size_t(i) >= cars_.size() || lane < 0 || size_t(lane) >= laneX.size()) return;
  putInLane(cars_[size_t(i)], lane, z);
}

// Leaves the statistics alone; counting the shot is up to the caller.
bool HighwayTraffic::shootAhead(const HighwayPlayer& p, float range) {
  const glm::vec3 pp = p.gameObject()->position();
  const float halfW = (p.width + carWidth) / 2;
  Car* best = nullptr;
  for (size_t i = 0; i < size_t(onRoad_); ++i) {
    Car& c = cars_[i];
    const float dz = c.z - pp.z;
    if (!c.obj || dz <= 0 || dz > range || std::abs(laneX[size_t(c.lane)] - pp.x) >= halfW) continue;
    if (!best || dz < best->z - pp.z) best = &c;
  }
  if (!best) return false;
  place(*best, pp.z, p.speedKmh);
  return true;
}

// The distance runs from centre to centre, so by default the bumpers meet at 4.3 m, not at 0.
float HighwayTraffic::gapAhead(const HighwayPlayer& p) const {
  const glm::vec3 pp = p.gameObject()->position();
  const float halfW = (p.width + carWidth) / 2;
  float best = 1e9f;
  for (size_t i = 0; i < size_t(onRoad_); ++i) {
    const Car& c = cars_[i];
    const float dz = c.z - pp.z;
    if (c.obj && dz > 0 && std::abs(laneX[size_t(c.lane)] - pp.x) < halfW) best = std::min(best, dz);
  }
  return best;
}

namespace {
// Initialising this constant does the registering; a new tuning field needs its own line here to
// be listed by name.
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
                     .field("startCars", &HighwayTraffic::startCars)
                     .field("carsPerKm", &HighwayTraffic::carsPerKm)
                     .field("spawnBehind", &HighwayTraffic::spawnBehind)
                     .field("behindShare", &HighwayTraffic::behindShare)
                     .op("carsInUse", &HighwayTraffic::carsInUse)
                     .op("carsOnRoad", &HighwayTraffic::carsOnRoad);
}  // namespace

}  // namespace rl::kits
