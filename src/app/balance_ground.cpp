// The ground modes in the balance tool: career, time trial, ramp, hurdle and free ride, ridden from
// the mission box to the result screen on the vehicle's own controls.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <stdexcept>

#include "app/balance_internal.h"
#include "app/bots/bots.h"
#include "app/bots/pad.h"
#include "engine/physics.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/timer.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace rl::app::balance {

namespace {

// Degrees in a radian: asin(0.5) is 0.5236, which becomes 30.
constexpr float kDeg = 57.29578f;
constexpr double kStandStill = 60;  // seconds

struct ModeSetup {
  const char* flag;  // the mode flag, or null for the career
  const char* win;   // the win panel
  bool intro;        // the mission box and the countdown come first
};

// An unknown mode throws here, before playGround builds a game. chooseLevel relies on that, as its
// last branch takes whatever mode is left to be the free ride.
ModeSetup setupFor(const std::string& mode) {
  if (mode == "career") return {nullptr, "Panels/WinDialouge", true};
  if (mode == "timetrial") return {"TimeTrialMode", "Panels/WinDialougett", true};
  if (mode == "ramp") return {"RampMode", "Panels/WinDialougerm", true};
  if (mode == "hurdle") return {"HurdleMode", "Panels/WinDialougeHm", true};
  if (mode == "freeride") return {"FreeMode", "Panels/WinDialouge", false};
  throw std::invalid_argument("no ground mode is named '" + mode + "'");
}

// The modes number their levels differently in the store: career, time trial and ramp from 1,
// hurdle and free ride from 0. Level 4 is thus written as 4 for the career and as 3 for the
// hurdles. The unlocked level is raised to the chosen one where the mode has such a key.
void chooseLevel(Game& g, const std::string& mode, int level, int vehicle) {
  if (mode == "career") {
    g.setInt("@_selectedLevelNo", level);
    g.setInt("@_unlockedLevelNo", level);
  } else if (mode == "timetrial") {
    g.setInt("SelectedLevelNoTimeTrial", level);
    g.setInt("UnlockedLevelNott", level);
  } else if (mode == "ramp") {
    g.setInt("SelectedLevelNoRamp", level);
    g.setInt("UnlockedLevelNoRm", level);
  } else if (mode == "hurdle") {
    g.setInt("LevelsHurdleMode", level - 1);
    g.setInt("UnlockedLevelHurdleMode", level - 1);
  } else {
    g.setInt("LevelsNewFreeMode", level - 1);
    g.setInt("NewFreeModeBike", vehicle);
  }
  // Despite its name this field takes the vehicle's index, in all the modes; the free ride gets it
  // under a key of its own as well.
  g.setInt("@selectedGun", vehicle);
}

// One grounded wheel is enough. An inactive child is skipped with everything under it, so the
// wheels of a hidden part don't count.
bool anyWheelDown(const GameObject* g) {
  for (auto& c : g->components())
    if (auto* w = dynamic_cast<const WheelCollider*>(c.get()); w && w->isGrounded()) return true;
  for (auto& ch : g->children())
    if (ch->activeInHierarchy() && anyWheelDown(ch.get())) return true;
  return false;
}

// The first solid thing straight down from `from` that is not the vehicle itself.
std::optional<RaycastHit> groundBelow(const PhysicsWorld& w, glm::vec3 from, float depth,
                                      const Rigidbody* self) {
  // A hit on the vehicle itself moves the start to 0.05 below that point and shortens the ray to
  // match, so the total reach stays the same: with depth 80 and the vehicle hit at 1.2, the next
  // ray has 78.75 left. After four such hits the search gives up as if there were no ground.
  for (int i = 0; i < 4; ++i) {
    auto hit = w.raycast(from, glm::vec3(0, -1, 0), depth);
    if (!hit) return std::nullopt;
    if (!self || hit->collider->attachedRigidbody() != self) return hit;
    depth -= hit->distance + 0.05f;
    from = hit->point - glm::vec3(0, 0.05f, 0);
    if (depth <= 0) return std::nullopt;
  }
  return std::nullopt;
}

// The level being ridden: the one shown of the mode's current levels.
GameObject* activeLevel(const game::GameManager& gm) {
  // More than one of these may be set, so being active in the scene decides; the career's level is
  // tried last.
  for (const Ref<GameObject>* r : {&gm.activeLeveltt, &gm.activeLevelrm, &gm.activeLevelHm, &gm.activeLevel})
    if (GameObject* g = r->get(); g && g->activeInHierarchy()) return g;
  return nullptr;
}

GameObject* childNamed(GameObject* g, const std::string& name) {
  // Null is accepted so that the result of activeLevel can be passed straight in. The search
  // covers direct children and goes no deeper.
  if (!g) return nullptr;
  for (auto& c : g->children())
    if (c->name() == name) return c.get();
  return nullptr;
}

}  // namespace

// The controls are looked up once and kept as plain pointers, so a GroundEyes belongs to one
// loaded scene and has to be made after its controls exist.
GroundEyes::GroundEyes(Engine& e)
    : e_(e),
      gas_(bots::findPath(e, "VehicleCanvas/Controls/Gas")),
      brake_(bots::findPath(e, "VehicleCanvas/Controls/Brake")),
      left_(bots::findPath(e, "VehicleCanvas/Controls/Left")),
      right_(bots::findPath(e, "VehicleCanvas/Controls/Right")),
      nitro_(bots::findPath(e, "HUD/NitroButton")) {}

// Meant to be called once a frame, since it keeps the last pitch and its time for the pitch rate.
// When it returns false, neither the view nor that memory has been touched.
bool GroundEyes::look(bots::GroundView& v) {
  const game::GameManager* gm = game::GameManager::instance.get();
  const kits::VehicleManager* vm = kits::VehicleManager::instance.get();
  kits::VehicleController* vc = vm ? vm->activePlayerVehicle.get() : nullptr;
  GameObject* body = vc ? vc->gameObject() : nullptr;
  if (!gm || !body) return false;
  // The physics body may sit on a parent of the controller. Position and directions then come from
  // the body's object; without a body the controller's own object is used and the velocity is
  // zero.
  Rigidbody* rb = body->getInParent<Rigidbody>();
  GameObject* root = rb ? rb->gameObject() : body;
  GameObject* finish = childNamed(activeLevel(*gm), "Finish");
  const PhysicsWorld& world = e_.module<PhysicsWorld>();

  v.position = root->position();
  v.velocity = rb ? rb->velocity : glm::vec3(0);
  v.forward = root->forward();
  v.up = root->up();
  // The tiny z term keeps the vector from being zero when the nose points straight up or down,
  // where normalizing would give NaN.
  const glm::vec3 flat = glm::normalize(glm::vec3(v.forward.x, 0, v.forward.z) + glm::vec3(0, 0, 1e-6f));
  // Speed along the heading: sliding sideways and falling add nothing, and rolling backwards is
  // negative. 10 units a second forwards reads as 36 km/h.
  v.speedKmh = glm::dot(v.velocity, flat) * 3.6f;
  v.topSpeedKmh = vc->topSpeedKmh(false);
  // Rounding can push a unit vector's y just past 1, where asin gives NaN, hence the clamp.
  v.pitchDeg = std::asin(std::clamp(v.forward.y, -1.f, 1.f)) * kDeg;
  const double now = e_.time.gameTime;
  // The first look has no earlier sample and gives 0, as does a second look at the same game time,
  // which would divide by zero. From 10 to 13 degrees in 0.02 s is 150 degrees a second.
  v.pitchRate = lastAt_ >= 0 && now > lastAt_ ? float((v.pitchDeg - lastPitch_) / (now - lastAt_)) : 0.f;
  lastPitch_ = v.pitchDeg;
  lastAt_ = now;
  // Positive when the right side is the lower one.
  v.rollDeg = std::asin(std::clamp(-root->right().y, -1.f, 1.f)) * kDeg;
  auto below = groundBelow(world, v.position + glm::vec3(0, 0.5f, 0), 80, rb);
  v.height = below ? below->distance - 0.5f : 1e3f;
  v.grounded = (rb && rb->grounded()) || anyWheelDown(root);
  v.courseX = finish ? finish->position().x : 0;
  // Distance along z alone, so it turns negative past the finish. A level without a Finish object
  // reads as 1000 to go.
  v.toFinish = finish ? finish->position().z - v.position.z : 1e3f;
  v.nitroAvailable = nitro_ && nitro_->activeInHierarchy();
  const glm::vec3 at = v.position;
  const float courseX = v.courseX;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The bot calls this to probe the course: `ahead` counts from the vehicle, `side` from the
  // finish's x and not from the vehicle's. The ray runs from 40 above the vehicle to 80 below, and
  // ground 60 or more below counts as a gap and gives NaN. At y 5 it runs from 45 to -75, and a
  // floor at -55 is a gap. The position is copied, but the world and the body are referred to, so
  // the function must not outlive the scene.
  v.groundAt = [&world, rb, at, courseX, nan](float ahead, float side) {
    auto hit = groundBelow(world, glm::vec3(courseX + side, at.y + 40, at.z + ahead), 120, rb);
    return hit && hit->point.y > at.y - 60 ? hit->point.y : nan;
  };
  return true;
}

void GroundEyes::act(bots::Pad& pad, const bots::GroundView& v, const bots::GroundHands& h) {
  pad.hold(gas_, h.gas);
  pad.hold(brake_, h.brake);
  // In the air the steering leans the vehicle: right puts the nose down, left brings it up.
  const bool air = !v.grounded;
  // A lean between -0.3 and 0.3 lets go of both sides. On the ground the lean is ignored and the
  // bot's left and right are used.
  pad.hold(left_, air ? h.lean < -0.3f : h.left);
  pad.hold(right_, air ? h.lean > 0.3f : h.right);
  if (nitro_) pad.hold(nitro_, h.nitro);
}

LevelResult playGround(const content::ContentLibrary& lib, const std::string& mode, int level,
                       const std::string& botName, const BalanceRun& run) {
  const ModeSetup setup = setupFor(mode);
  auto bot = bots::groundBot(botName);
  if (!bot) throw std::invalid_argument("no rider is named '" + botName + "'");
  LevelResult r;
  r.mode = mode, r.bot = botName, r.level = level;

  Game g(lib);
  if (setup.flag) g.setInt(setup.flag, 1);
  chooseLevel(g, mode, level, run.vehicle);
  g.session.loadScene("GamePlay");
  Engine& e = g.engine();
  game::GameManager* gm = game::GameManager::instance.get();
  if (!gm) throw std::runtime_error(mode + ": the GamePlay scene has no GameManager");
  bots::Pad pad(e);

  if (setup.intro) {
    GameObject* ok = need(e, "HUD/MissionBox/MissionOK", mode.c_str());
    // The click is tried each frame until the button takes it, for up to 60 seconds of game time.
    if (!g.runUntil(60, [&] { return pad.click(ok); }))
      throw std::runtime_error(mode + " level " + std::to_string(level) + ": the mission box never let go");
  }
  // For the free ride the condition holds from the start, so there is no wait.
  if (!g.runUntil(30, [&] { return gm->StartTheGame || !setup.intro; }))
    throw std::runtime_error(mode + " level " + std::to_string(level) + ": the countdown never ended");

  // The result is dropped; the call is here to throw with the mode's name if the controls are
  // missing, because GroundEyes doesn't check its lookups.
  need(e, "VehicleCanvas/Controls/Gas", mode.c_str());
  GroundEyes eyes(e);
  GameObject* canvas = gm->vhcCanvaslevel.get();
  const std::vector<std::string> losses = {"Panels/LoseDialouge", "Panels/LevelFailPanel",
                                           "Panels/FreeRideFail"};

  // Ride time comes from the game's own play timer, and coins and gems are stored totals, so each
  // is reported as a difference from its value here.
  const double start = gm->timePlayingGame;
  const int coins0 = g.getInt("TotalCoins"), gems0 = g.getInt("TotalGems");
  bool finished = false;
  double finishAt = 0;
  int coinsAt = coins0, gemsAt = gems0;
  std::optional<double> clockAt;
  const double limit = run.maxSeconds > 0 ? run.maxSeconds : 480;

  // The time trial has a countdown of its own. Elsewhere the level's timer is read, held at 0 or
  // above, and there is no clock for the free ride or a level with unlimited time.
  auto readClock = [&]() -> std::optional<double> {
    if (mode == "timetrial") return gm->countdownTime;
    const game::LevelStats* ls = gm->levelStats.get();
    const game::Timer* t = gm->timerRef.get();
    if (mode == "freeride" || !ls || ls->unlimttedTime || !t) return std::nullopt;
    return std::max(0.f, t->timeLeft);
  };

  bool won = false, lost = false, stood = false;
  double movedAt = 0, nextTrace = 0;
  std::string how;
  auto step = [&]() {
    if (shown(e, setup.win)) {
      won = true;
      return true;
    }
    for (const std::string& p : losses)
      if (shown(e, p)) {
        lost = true;
        how = p == "Panels/LevelFailPanel" && mode == "timetrial" && gm->countdownTime <= 0 ? "out of time"
                                                                                            : "fell";
        return true;
      }
    // The vehicle's canvas going away marks the finish, ahead of the result panel. Time, clock and
    // totals are frozen on that first frame, so what is added to them later doesn't count as
    // picked up on the way.
    if (!finished && canvas && !canvas->activeInHierarchy()) {
      finished = true;
      finishAt = gm->timePlayingGame;
      coinsAt = g.getInt("TotalCoins"), gemsAt = g.getInt("TotalGems");
      clockAt = readClock();
    }
    // From here the bot no longer drives; the frames go on until a result panel shows or the limit
    // is reached.
    if (finished) return false;
    bots::GroundView v;
    if (!eyes.look(v)) return false;
    v.rideTime = gm->timePlayingGame - start;
    // Where no clock ends the level, a rider who has stood still for a minute has given up.
    if (std::abs(v.speedKmh) > 2) movedAt = v.rideTime;
    // If the vehicle last moved at 30 seconds, the run ends just after 90.
    if (mode != "timetrial" && v.rideTime - movedAt > kStandStill) {
      stood = true;
      return true;
    }
    const bots::GroundHands h = bot->ride(v);
    if (run.trace && v.rideTime >= nextTrace) {
      nextTrace = v.rideTime + 0.5;
      char line[200];
      std::snprintf(
          line, sizeof line,
          "%6.1f s  z %7.1f  y %5.1f  x %5.1f  %5.0f km/h  pitch %4.0f  %s  falls %d  %s%s%s%s%s lean %.1f\n",
          v.rideTime, v.position.z, v.position.y, v.position.x, v.speedKmh, v.pitchDeg,
          v.grounded ? "ground" : "air   ", g.getInt("Health"), h.gas ? "G" : "-", h.brake ? "B" : "-",
          h.left ? "L" : "-", h.right ? "R" : "-", h.nitro ? "N" : "-", h.lean);
      *run.trace << line;
    }
    eyes.act(pad, v, h);
    return false;
  };

  g.runUntil(limit, step);
  pad.releaseAll();
  // Health is read as the number of falls so far, not as lives left.
  r.falls = g.getInt("Health");
  if (won) {
    r.won = true;
    r.how = "finished";
    // The stars come one every half second of real time after the panel shows.
    g.session.runFor(2.0);
    for (int i = 1; i <= 3; ++i)
      if (shown(e, std::string(setup.win) + "/Stars/Star" + std::to_string(i))) ++r.stars;
  } else {
    r.how = lost ? how : stood ? "stood still" : "gave up";
    // The free ride counts no lives: its one fall opens the fail window with the counter still at 0.
    if (lost && how == "fell") {
      r.falls = std::max(r.falls, 1);
      r.how = r.falls == 1 ? "fell" : std::to_string(r.falls) + " falls";
    }
  }
  // The run ended before the canvas went away, by a fall or the time limit for example, so the
  // values are taken at the end instead.
  if (!finished) {
    finishAt = gm ? gm->timePlayingGame : 0;
    coinsAt = g.getInt("TotalCoins"), gemsAt = g.getInt("TotalGems");
    clockAt = readClock();
  }
  r.time = finishAt - start;
  r.clockLeft = clockAt;
  // The totals are reported in tens: a rise from 200 to 350 gives 15. A total that dropped gives
  // 0.
  r.coins = std::max(0, coinsAt - coins0) / 10;
  r.gems = std::max(0, gemsAt - gems0) / 10;
  return r;
}

}  // namespace rl::app::balance
