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

LevelResult playFlying(const content::ContentLibrary& lib, int level, const std::string& botName,
                       const BalanceRun& run) {
  auto bot = bots::flyBot(botName);
  if (!bot) throw std::invalid_argument("no pilot is named '" + botName + "'");
  LevelResult r;
  r.mode = "flying", r.bot = botName, r.level = level;

  Game g(lib);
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
  GameObject* speedButton = bots::findPath(e, "FlightControls/Boost");
  const PhysicsWorld& world = e.module<PhysicsWorld>();

  const double start = e.time.gameTime;
  bool won = false, lost = false;
  auto step = [&]() {
    if (shown(e, "Dialogs/WinDial")) return won = true;
    if (shown(e, "Dialogs/LoseDial")) return lost = true;
    GameObject* plane = fm->Car.get();
    if (!plane || !plane->activeInHierarchy()) return false;
    bots::FlyView v;
    v.position = plane->position();
    v.forward = plane->forward();
    v.up = plane->up();
    v.right = plane->right();
    if (auto* ac = plane->getInChildren<kits::AeroplaneController>()) v.airspeed = ac->airspeed();
    if (GameObject* ring = course->currentRing()) {
      v.hasRing = true;
      v.ring = ring->position();
      const size_t next = size_t(course->currentCHK + 1);
      GameObject* after = next < course->checkpoints.size() ? course->checkpoints[next].get() : nullptr;
      v.ringAfter = after ? after->position() : v.ring;
    }
    auto below = world.raycast(v.position - glm::vec3(0, 3, 0), glm::vec3(0, -1, 0), 500);
    v.groundY = below ? below->point.y : v.position.y - 500;
    v.gear = fm->boo;
    v.time = e.time.gameTime - start;
    const bots::FlyHands h = bot->fly(v);
    pad.axis("Horizontal", h.roll);
    pad.axis("Vertical", h.pitch);
    if (h.gearChange) pad.click(speedButton);
    return false;
  };
  g.runUntil(run.maxSeconds > 0 ? run.maxSeconds : 400, step);
  const double end = e.time.gameTime;
  pad.releaseAll();
  r.won = won;
  r.how = won ? "finished" : lost ? (course->CountDown <= 0 ? "out of time" : "crashed") : "gave up";
  r.time = end - start;
  r.clockLeft = course->CountDown;
  r.rings = course->currentCHK;
  r.ringsTotal = int(course->checkpoints.size());
  if (won) {
    g.session.runFor(2.0);
    for (int i = 1; i <= 3; ++i)
      if (shown(e, "Dialogs/WinDial/Stars/Star" + std::to_string(i))) ++r.stars;
  }
  return r;
}

}  // namespace rl::app::balance
