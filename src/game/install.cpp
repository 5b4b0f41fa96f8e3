#include "game/install.h"

#include <vector>

#include "engine/physics.h"
#include "engine/signal.h"
#include "game/effects/imagefiller.h"
#include "game/frontend/gunselection_check.h"
#include "game/gameplay/free_mode_level_fain.h"
#include "game/gameplay/level_failure_script.h"
#include "game/gameplay/race_player_respawn.h"
#include "game/highway/highway_next_mission.h"
#include "game/multiplayer/race_rewards.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/racing/race_controller.h"
#include "kits/racing/race_hooks.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/weapons/weapons.h"

namespace game {

namespace {
void VehicleOverturned(rl::kits::VehicleController& v) {
  rl::GameObject* car = v.gameObject();
  rl::Collider* body = car->get<rl::BoxCollider>();
  if (!body) return;
  auto& e = rl::engine();
  if (auto* fall = e.findObjectOfType<LevelFailure_Script>())
    fall->onTriggerEnter(body);
  else if (auto* free = e.findObjectOfType<FreeModeLevelFain>())
    free->onTriggerEnter(body);
  else if (auto* race = e.findObjectOfType<RacePlayerRespawn>())
    race->onTriggerEnter(body);
}
}  // namespace

void install() {
  using namespace rl::kits;
  static RaceRewards race;
  static std::vector<rl::Connection> wiring;
  wiring.clear();

  // The circuit race: one lap against the rivals the versus screen showed, and the reward.
  wiring.push_back(RaceEvents::created().connect([](RaceController& r) { race.raceCreated(r); }));
  wiring.push_back(RaceEvents::lastLapCompleted().connect(
      [](RaceController& r, const Racer& x) { race.lastLapCompleted(r, x); }));
  wiring.push_back(RaceEvents::playerFinished().connect(
      [](RaceController& r, int rank) { race.playerFinished(r, rank); }));
  wiring.push_back(RaceEvents::resultsShown().connect([](RaceController& r) { race.resultsShown(r); }));

  // The weapons: a launch drains the fire gauge; the menu's display weapons fire while the gun
  // selection says so.
  wiring.push_back(
      WeaponLauncher::gaugedLaunch().connect([](WeaponLauncher& w) { imagefiller::Launch(w.gauge.get()); }));
  wiring.push_back(
      WeaponLauncher::menuFireAsked().connect([](bool& fire) { fire = fire || gunselectionCheck::_shoot; }));

  // A vehicle come to rest on its roof or side has fallen: the level's fall volume takes it as if it
  // had fallen in, so the fall is counted and the vehicle put back by the level's own rules.
  wiring.push_back(VehicleController::overturned().connect(VehicleOverturned));

  // The highway: NEXT MISSION moves the stored mission on.
  wiring.push_back(HighwayGameplay::nextMissionRequested().connect(NextHighwayMission));
}

}  // namespace game
