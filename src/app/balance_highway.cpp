// The highway in the balance tool: one mission driven from GO to its goal or a crash, on the run's
// pedals, steering, nitro and guns.
#include <stdexcept>
#include <unordered_map>

#include "app/balance_internal.h"
#include "app/bots/bots.h"
#include "app/bots/pad.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_item.h"
#include "kits/highway/highway_player.h"
#include "kits/highway/highway_properties.h"
#include "kits/highway/highway_road.h"
#include "kits/highway/highway_traffic.h"

namespace rl::app::balance {

namespace {
// Gathers the coins below an object at any depth, hidden ones included. The break leaves just the
// component loop, so an object with two coin components is listed once and its children are still
// searched.
void collectCoins(GameObject* g, std::vector<Ref<GameObject>>& out) {
  for (auto& c : g->components())
    if (auto* item = dynamic_cast<kits::HighwayItem*>(c.get());
        item && item->highwayItemKind() == kits::HighwayItemKind::Coin) {
      out.emplace_back(g);
      break;
    }
  for (auto& ch : g->children()) collectCoins(ch.get(), out);
}
}  // namespace

LevelResult playHighway(const content::ContentLibrary& lib, int level, const std::string& botName,
                        const BalanceRun& run) {
  auto bot = bots::highwayBot(botName);
  if (!bot) throw std::invalid_argument("no driver is named '" + botName + "'");
  LevelResult r;
  r.mode = "highway", r.bot = botName, r.level = level;

  Game g(lib);
  // Missions are stored from 0, so the tool's mission 1 is 0 here.
  g.setInt("SelectedMissionLevel", level - 1);
  g.session.loadScene("HighWaySunny");
  Engine& e = g.engine();
  g.session.frame();
  bots::Pad pad(e);
  if (!pad.click(need(e, "HUD/StartPanel/Go", "highway")))
    throw std::runtime_error("highway: GO cannot be pressed");
  kits::HighwayGameplay* hg = kits::HighwayGameplay::instance.get();
  kits::HighwayPlayer* p = hg ? hg->playerHandler() : nullptr;
  kits::HighwayTraffic* traffic = hg ? hg->traffic.get() : nullptr;
  if (!p || !traffic) throw std::runtime_error("highway: the scene has no player car or no traffic");
  GameObject* gas = need(e, "HUD/Controls/Gas", "highway");
  GameObject* brake = need(e, "HUD/Controls/Brake", "highway");
  GameObject* left = need(e, "HUD/Controls/Left", "highway");
  GameObject* right = need(e, "HUD/Controls/Right", "highway");
  GameObject* nitro = need(e, "HUD/Controls/Nitro", "highway");
  // Looked up without need(), so a scene that has no Fire button doesn't fail here as it would for
  // the pedals.
  GameObject* fire = bots::findPath(e, "HUD/Controls/Fire");
  std::vector<Ref<GameObject>> coins;
  // The list is made once, before the drive. Being references, the entries are resolved again each
  // frame, and coins that are gone or hidden are passed over.
  if (GameObject* road = hg->road ? hg->road->gameObject() : nullptr) collectCoins(road, coins);
  // A mission beyond the list falls back to Distance, which sets none of the four want flags
  // below.
  const kits::HighwayGoal goal = size_t(hg->mission) < hg->missionGoals.size()
                                     ? hg->missionGoals[size_t(hg->mission)]
                                     : kits::HighwayGoal::Distance;

  // Each car's z when last seen, by object. The traffic's speed is worked out from it, as the
  // change in z over the frame's time.
  std::unordered_map<const GameObject*, float> lastZ;
  const double start = e.time.gameTime;
  auto step = [&]() {
    if (hg->runOver || p->dead) return true;
    const glm::vec3 me = p->gameObject()->position();
    const float dt = e.time.deltaTime;
    bots::HighwayView v;
    v.x = me.x;
    v.speedKmh = p->speedKmh;
    v.minKmh = p->minKmh;
    v.maxKmh = p->maxKmh;
    v.roadHalfWidth = p->roadHalfWidth;
    v.carWidth = p->width;
    v.carLength = p->length;
    v.lanes = traffic->laneX;
    v.nitro = p->nitro;
    v.wantOncoming = goal == kits::HighwayGoal::Opposite;
    v.wantShots = goal == kits::HighwayGoal::Destroy;
    v.wantCoins = goal == kits::HighwayGoal::Coins;
    v.wantNearMiss = goal == kits::HighwayGoal::NearMiss;
    if (const kits::HighwayProperties* props = hg->properties.get()) v.nearMissGap = props->nearMissGap;
    for (auto& ch : traffic->gameObject()->children()) {
      if (!ch->activeInHierarchy()) continue;
      const glm::vec3 c = ch->position();
      bots::HighwayCar car;
      car.x = c.x;
      car.z = c.z - me.z;
      // Cars more than 60 behind or 250 ahead are left out, and their last z is not updated while
      // they are out there.
      if (car.z < -60 || car.z > 250) continue;
      auto it = lastZ.find(ch.get());
      // A car seen for the first time has speed 0. The speed is the car's own along the road, in
      // units a second and not relative to the player: 0.4 forwards in 0.02 s is 20, and oncoming
      // cars come out negative.
      const float moved = it != lastZ.end() && dt > 0 ? (c.z - it->second) / dt : 0;
      // A car put ahead again jumps; that is no speed.
      car.speed = std::abs(moved) < 80 ? moved : 0;
      // Stored even when the speed was thrown away as a jump, so the next frame measures from the
      // new place.
      lastZ[ch.get()] = c.z;
      v.cars.push_back(car);
    }
    for (auto& ref : coins)
      if (GameObject* c = ref.get(); c && c->activeInHierarchy()) {
        const glm::vec3 q = c->position();
        // Coins count when ahead by less than 150. As with the cars, x is the place across the
        // road and z the distance from the player.
        if (q.z > me.z && q.z < me.z + 150) v.coins.emplace_back(q.x, q.z - me.z);
      }
    const bots::HighwayHands h = bot->drive(v);
    pad.hold(gas, h.gas);
    pad.hold(brake, h.brake);
    pad.hold(left, h.left);
    pad.hold(right, h.right);
    pad.hold(nitro, h.nitro);
    // Fire is clicked on each frame the bot asks for it, unlike the pedals, which are held or let
    // go.
    if (h.fire) pad.click(fire);
    return false;
  };
  g.runUntil(run.maxSeconds > 0 ? run.maxSeconds : 300, step);
  pad.releaseAll();
  // A reached goal comes first in the result; then a crash, which takes the game's stated cause if
  // there is one, then the end of the run. Giving up means that the tool's own time limit came
  // first.
  r.won = hg->missionWon;
  r.time = e.time.gameTime - start;
  r.coins = p->coins;
  if (r.won)
    r.how = "goal reached";
  else if (p->dead)
    r.how = hg->crashCause.empty() ? "crashed" : hg->crashCause;
  else if (hg->runOver)
    r.how = "time is up";
  else
    r.how = "gave up";
  // In the other highway modes clockLeft stays empty, which tells no clock apart from a clock at
  // 0.
  if (hg->mode == kits::HighwayGameplay::kAgainstTheClock) r.clockLeft = hg->timeLeft;
  return r;
}

}  // namespace rl::app::balance
