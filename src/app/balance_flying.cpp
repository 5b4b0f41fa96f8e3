// The flying mode in the balance tool: a course flown from take-off to the last ring or the end of
// the clock, on the stick (the roll and pitch axes) and the speed button.
#include <stdexcept>

#include "app/balance_internal.h"
#include "app/bots/bots.h"
#include "app/bots/pad.h"
#include "engine/physics.h"
#include "game/flying/flying_mode_manager.h"
#include "game/flying/levels_handling.h"
#include "kits/flight/aeroplane_controller.h"

namespace rl::app::balance {

// What the pilot sees: the plane, the ring to fly through next and the one after, the ground below.
bool flyView(Engine& e, bots::FlyView& v) {
  game::FlyingModeManager* fm = game::FlyingModeManager::inst.get();
  GameObject* plane = fm ? fm->Car.get() : nullptr;
  if (!plane || !plane->activeInHierarchy()) return false;
  const int level = fm->level();
  // The cast turns a negative level into a huge number, so this one comparison rejects both ends
  // of the range. A level without a course still gives a view, with hasRing false.
  GameObject* root = size_t(level) < fm->Levels.size() ? fm->Levels[size_t(level)].get() : nullptr;
  game::LevelsHandling* course = root ? root->get<game::LevelsHandling>() : nullptr;
  v.position = plane->position();
  v.forward = plane->forward();
  v.up = plane->up();
  v.right = plane->right();
  if (auto* ac = plane->getInChildren<kits::AeroplaneController>()) v.airspeed = ac->airspeed();
  v.hasRing = false;
  if (GameObject* ring = course ? course->currentRing() : nullptr) {
    v.hasRing = true;
    v.ring = ring->position();
    // On the last ring there is none after it, so ringAfter repeats the ring itself: with 5
    // checkpoints and currentCHK at 4, next is 5 and fails the test.
    const size_t next = size_t(course->currentCHK) + 1;
    GameObject* after = next < course->checkpoints.size() ? course->checkpoints[next].get() : nullptr;
    v.ringAfter = after ? after->position() : v.ring;
  }
  // The ray starts 3 units below the plane's position and reaches 500 further. With no hit, the
  // ground is put 500 below the plane, so groundY holds a usable number either way.
  auto below = e.module<PhysicsWorld>().raycast(v.position - glm::vec3(0, 3, 0), glm::vec3(0, -1, 0), 500);
  v.groundY = below ? below->point.y : v.position.y - 500;
  v.gear = fm->boo;
  v.time = e.time.gameTime;
  return true;
}

// Both axes are set on each call, so a zero from the bot centres the stick again. The speed button
// gets a click just on the frames that ask for a gear change.
void flyHands(Engine& e, bots::Pad& pad, const bots::FlyHands& h) {
  pad.axis("Horizontal", h.roll);
  pad.axis("Vertical", h.pitch);
  if (h.gearChange) pad.click(bots::findPath(e, "FlightControls/Boost"));
}

LevelResult playFlying(const content::ContentLibrary& lib, int level, const std::string& botName,
                       const BalanceRun& run) {
  auto bot = bots::flyBot(botName);
  if (!bot) throw std::invalid_argument("no pilot is named '" + botName + "'");
  LevelResult r;
  r.mode = "flying", r.bot = botName, r.level = level;

  Game g(lib);
  // The stored keys count levels from 0 while the tool counts from 1: level 3 is stored as 2 and
  // is Levels[2] further down.
  g.setInt("SelectedFlyingLevel", level - 1);
  g.setInt("UnlockedFlyingLevels", level - 1);
  g.setInt("FlyingModeCar", run.vehicle);
  g.session.loadScene("GamePlayFly");
  Engine& e = g.engine();
  g.session.frame();
  bots::Pad pad(e);
  if (!pad.click(need(e, "IntroCanvas/Panel/Play", "flying")))
    throw std::runtime_error("flying: the intro's PLAY cannot be pressed");
  g.session.frame();
  game::FlyingModeManager* fm = game::FlyingModeManager::inst.get();
  if (!fm) throw std::runtime_error("flying: the scene has no FlyingModeManager");
  GameObject* root = size_t(level - 1) < fm->Levels.size() ? fm->Levels[size_t(level - 1)].get() : nullptr;
  game::LevelsHandling* course = root ? root->get<game::LevelsHandling>() : nullptr;
  if (!course) throw std::runtime_error("flying level " + std::to_string(level) + " has no course");

  const double start = e.time.gameTime;
  bool won = false, lost = false;
  double lastRingAt = -1;
  auto step = [&]() {
    // This comes before the dialog tests, so the ring's moment is kept even if the win dialog
    // shows in the same frame. With start at 2, the last ring at 62.5 and the dialog at 65, the
    // reported time is 60.5 seconds.
    if (lastRingAt < 0 && course->currentCHK >= int(course->checkpoints.size())) lastRingAt = e.time.gameTime;
    if (shown(e, "Dialogs/WinDial")) return won = true;
    if (shown(e, "Dialogs/LoseDial")) return lost = true;
    bots::FlyView v;
    if (!flyView(e, v)) return false;
    // flyView gives the engine's game time; the bot gets seconds since PLAY was pressed.
    v.time -= start;
    flyHands(e, pad, bot->fly(v));
    return false;
  };
  g.runUntil(run.maxSeconds > 0 ? run.maxSeconds : 400, step);
  const double end = lastRingAt >= 0 ? lastRingAt : e.time.gameTime;
  pad.releaseAll();
  r.won = won;
  r.how = won ? "finished" : lost ? (course->CountDown <= 0 ? "out of time" : "crashed") : "gave up";
  r.time = end - start;
  r.clockLeft = course->CountDown;
  r.rings = course->currentCHK;
  r.ringsTotal = int(course->checkpoints.size());
  if (won) {
    // The stars are counted after two more seconds of play. The clock and the rings have been read
    // by then, so the extra frames don't change them.
    g.session.runFor(2.0);
    for (int i = 1; i <= 3; ++i)
      if (shown(e, "Dialogs/WinDial/Stars/Star" + std::to_string(i))) ++r.stars;
  }
  return r;
}

}  // namespace rl::app::balance
