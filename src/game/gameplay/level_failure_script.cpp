#include "game/gameplay/level_failure_script.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/gameplay/faillevel.h"
#include "game/gameplay/game_manager.h"
#include "kits/vehicle/vehicle_manager.h"

namespace game {

void LevelFailure_Script::onTriggerEnter(rl::Collider* other) {
  if (!other || other->gameObject()->tag != "Player" || Respawm) return;
  Respawm = true;
  if (auto* counter = rl::engine().findObjectOfType<Faillevel>()) counter->FailLevel();
  Car = other->gameObject();
  Car->setActive(false);
  // Out of the volume until the respawn. A collider on a part of the vehicle stays where it sits on the
  // vehicle: moved on its own it would be left off the body once the vehicle is put back.
  if (!Car->parent()) Car->setPose(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
  invoke("Resapwn", 0.f);
}

void LevelFailure_Script::Resapwn() {
  GameManager* gm = GameManager::instance.get();
  auto* vm = rl::kits::VehicleManager::instance.get();
  if (gm && gm->CheckPoint && vm && vm->activePlayerVehicle)
    vm->activePlayerVehicle->gameObject()->setPose(gm->CheckPoint->position(), gm->CheckPoint->rotation());
  else
    rl::engine().platform.log.error(
        "LevelFailure_Script: no checkpoint or no active player vehicle to respawn");
  if (Car) Car->setActive(true);
  invoke("Reset_", 1.2f);
}

void LevelFailure_Script::Reset_() {
  Respawm = false;
}

static const auto reg = rl::Reflect<LevelFailure_Script, rl::Component>("LevelFailure_Script")
                            .field("Respawm", &LevelFailure_Script::Respawm)
                            .field("Car", &LevelFailure_Script::Car)
                            .op("Resapwn", &LevelFailure_Script::Resapwn)
                            .op("Reset_", &LevelFailure_Script::Reset_);

}  // namespace game
