// The race in the balance tool: one race at a difficulty, from the grid to the results, on the race's
// own pedals and steering.
#include <cmath>
#include <stdexcept>

#include "app/balance_internal.h"
#include "app/bots/bots.h"
#include "app/bots/pad.h"
#include "engine/ui.h"
#include "kits/racing/car_controller.h"
#include "kits/racing/race_controller.h"
#include "kits/racing/race_track.h"

namespace rl::app::balance {

namespace {
constexpr float kDeg = 57.29578f;

// The angle from +z towards +x: a direction along +x is 90, one along -z is 180.
float headingDeg(glm::vec3 h) {
  return std::atan2(h.x, h.z) * kDeg;
}
// Brings a difference of two headings back into -180 to 180, so the short way round is used: 175
// against -175 differs by 350, which becomes -10.
float wrap(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}
}  // namespace

LevelResult playRace(const content::ContentLibrary& lib, int level, const std::string& botName,
                     const BalanceRun& run) {
  auto bot = bots::raceBot(botName);
  if (!bot) throw std::invalid_argument("no driver is named '" + botName + "'");
  LevelResult r;
  r.mode = "race", r.bot = botName, r.level = level;

  Game g(lib);
  g.setInt("LevelMode", 1);
  // The difficulties are stored from 0: easy is 0, medium 1 and hard 2.
  g.setInt("MM", level - 1);
  g.session.loadScene("GamePlay");
  Engine& e = g.engine();
  g.session.frame();
  kits::RaceController* race = e.findObjectOfType<kits::RaceController>();
  if (!race) throw std::runtime_error("race: the GamePlay scene has no RaceController");
  bots::Pad pad(e);
  GameObject* gas = race->gasPedal ? race->gasPedal->gameObject() : nullptr;
  GameObject* brake = race->brakePedal ? race->brakePedal->gameObject() : nullptr;
  GameObject* left = race->leftPedal ? race->leftPedal->gameObject() : nullptr;
  GameObject* right = race->rightPedal ? race->rightPedal->gameObject() : nullptr;
  kits::RaceTrack* track = race->track.get();

  // -1 means not yet: start is set on the first frame the race reports as started, which leaves
  // the wait on the grid out of the time.
  double start = -1, finishAt = -1;
  auto step = [&]() {
    if (shown(e, "Panels/RaceWinPanel")) return true;
    if (!race->started()) return false;
    if (start < 0) start = e.time.gameTime;
    // The player is looked up again each frame, so no pointer into the racer list is kept from one
    // frame to the next.
    const kits::Racer* me = nullptr;
    for (const kits::Racer& x : race->racerList())
      if (x.isPlayer) me = &x;
    if (!me || !me->car) return false;
    // Once the player has a finishing place, the time is taken once and the controls are let go.
    // The run goes on until the results panel shows or the limit is reached.
    if (me->finishPlace > 0) {
      if (finishAt < 0) finishAt = e.time.gameTime;
      pad.releaseAll();
      return false;
    }
    const kits::CarController* car = me->car.get();
    GameObject* body = car->gameObject();
    bots::RaceView v;
    v.position = body->position();
    v.forward = body->forward();
    v.speedKmh = car->speedKmh();
    v.rank = me->rank;
    v.racers = race->racerCount();
    v.steering = car->steers;
    float along = car->distance();
    if (track) {
      float lane = 0;
      const float lap = track->lapLength();
      // One call gives both the distance along the track and, through `lane`, the offset across
      // it. The direction for the heading error is then read from the track at that same distance.
      const float d = track->distanceOf(v.position, &lane);
      along = lap > 0 ? d + std::floor(along / lap) * lap : d;
      v.lateral = lane;
      glm::vec3 h;
      track->pointAt(d, &h);
      v.headingErrDeg = wrap(headingDeg(v.forward) - headingDeg(h));
      // How far the track turns over the 10 units that begin `ahead` of the car: headings of 30
      // and 42 degrees give 12. The track is held by pointer, so the function is good only while
      // the scene lives. Without a track the bot is told that the road is straight.
      v.turnAt = [track, d](float ahead) {
        glm::vec3 a, b;
        track->pointAt(d + ahead, &a);
        track->pointAt(d + ahead + 10, &b);
        return wrap(headingDeg(b) - headingDeg(a));
      };
    } else {
      v.turnAt = [](float) { return 0.f; };
    }
    v.roadHalfWidth = race->roadHalfWidth;
    const bots::RaceHands h = bot->race(v);
    pad.hold(gas, h.gas);
    pad.hold(brake, h.brake);
    // Steering pedals where the race shows them, else the arrow keys.
    if (left && right) {
      // Both pedals must exist for this branch; if one is missing, both directions go to the keys.
      pad.hold(left, h.left);
      pad.hold(right, h.right);
    } else {
      pad.key("left", h.left);
      pad.key("right", h.right);
    }
    return false;
  };
  g.runUntil(run.maxSeconds > 0 ? run.maxSeconds : 400, step);
  pad.releaseAll();
  for (const kits::Racer& x : race->racerList())
    if (x.isPlayer) {
      r.rank = x.rank;
      r.won = x.finishPlace == 1;
      r.how = x.finishPlace > 0
                  ? "finished " + std::to_string(x.finishPlace) + " of " + std::to_string(race->racerCount())
                  : "did not finish";
    }
  // This runs after the loop above because that one assigns `how`, while the notes from here on
  // are appended to it.
  for (const kits::Racer& x : race->racerList())
    if (const kits::CarController* c = x.car.get(); x.isPlayer && c && c->recoveries > 0)
      r.how += ", put back on the road " + std::to_string(c->recoveries) + "x";
  r.falls = 0;
  if (!shown(e, "Panels/RaceWinPanel")) r.how += ", no results";
  // Without a finish the time runs to the end of the run. If the race didn't start, both sides are
  // the current time and the result is 0.
  r.time = (finishAt >= 0 ? finishAt : e.time.gameTime) - (start >= 0 ? start : e.time.gameTime);
  return r;
}

}  // namespace rl::app::balance
