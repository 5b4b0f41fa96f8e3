/*
 * Two ways to replace the driven vehicle, plus the body setup a vehicle gets when it is enabled.
 * Both swaps check their references in the trigger event, start a routine that waits one frame,
 * then turn one vehicle off, turn the other on and pass the speed along. The player's vehicle is
 * found through GameManager, and nothing here writes it back.
 */
#include "game/riding/vehicle_swap.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"
#include "game/riding/riding_refs.h"
#include "kits/vehicle/vehicle_chassis.h"

namespace game {

namespace {
rl::GameObject* gameplayPlayer() {
  GameManager* gm = GameManager::instance.get();
  return gm ? gm->activePlayer.get() : nullptr;
}

rl::Rigidbody* bodyOf(rl::GameObject* g) {
  return g ? g->getInChildren<rl::Rigidbody>(true) : nullptr;
}

// Copies linear velocity only, not spin. If either vehicle has no body, the new one keeps the
// velocity it has.
void carryVelocity(rl::GameObject* from, rl::GameObject* to) {
  rl::Rigidbody* a = bodyOf(from);
  rl::Rigidbody* b = bodyOf(to);
  if (a && b) b->velocity = a->velocity;
}
}  // namespace

// ---- swap on leaving

void ChangeATV::onTriggerExit(rl::Collider*) {
  if (!nextVehicle) return MissingRef(*this, "ChangeATV", "nextVehicle");
  if (!gameplayPlayer()) return MissingRef(*this, "ChangeATV", "GameManager.activePlayer");
  startRoutine("Swap", Swap());
}

rl::Routine ChangeATV::Swap() {
  co_await rl::nextFrame();
  // Read again after the frame, because the player or the next vehicle may have gone since the
  // trigger tested them.
  rl::GameObject* old = gameplayPlayer();
  rl::GameObject* next = nextVehicle.get();
  if (!old || !next) co_return;
  next->setPosition(old->position());  // the new vehicle keeps the heading it was placed with
  old->setActive(false);
  next->setActive(true);
  carryVelocity(old, next);
  if (CheckPoint) CheckPoint->setActive(false);
}

// ---- swap on entering

void ChangeATV2::onTriggerEnter(rl::Collider*) {
  if (!nextATV) return MissingRef(*this, "ChangeATV2", "nextATV");
  if (!CurrentAtv) return MissingRef(*this, "ChangeATV2", "CurrentAtv");
  // Position and heading are taken at the moment of entry, one frame before the vehicles change
  // over.
  nextATV->setPose(CurrentAtv->position(), CurrentAtv->rotation());
  startRoutine("Swap", Swap());
}

rl::Routine ChangeATV2::Swap() {
  co_await rl::nextFrame();
  if (CurrentAtv) CurrentAtv->setActive(false);
  if (rl::GameObject* next = nextATV.get()) {
    next->setActive(true);
    // The speed comes from GameManager's active player, while the pose came from CurrentAtv, so
    // the two must refer to the same vehicle for a smooth handover.
    carryVelocity(gameplayPlayer(), next);
  }
  engine().destroy(gameObject());
}

// ---- body setup

void _wheelCollController::onEnable() {
  if (_light) _light->setActive(false);
  rl::Rigidbody* rb = gameObject()->getInParent<rl::Rigidbody>();
  if (!rb) return MissingRef(*this, "_wheelCollController", "the vehicle's Rigidbody");
  // Set for both kinds of scene, as is hiding the light above.
  rb->angularDrag = 5;
  if (engine().activeSceneName() == "MainMenu") {
    rb->mass = 2000;
    rb->drag = 1;
    rb->interpolation = 0;           // none
    rb->collisionDetectionMode = 1;  // continuous
    // Leaves before the constraints, chassis and wheels, so in the menu these keep whatever
    // content gave them.
    return;
  }
  rb->mass = 1500;
  rb->drag = 0.025f;
  rb->interpolation = 1;           // interpolate
  rb->collisionDetectionMode = 0;  // discrete
  rb->constraints = rl::Constraints::None;
  if (auto* c = _chasis.get()) c->setEnabled(true);
  if (rl::GameObject* w = _wheel.get()) {
    w->setActive(true);
    // Looks at direct children only and passes over those without a wheel collider.
    for (auto& ch : w->children())
      if (auto* wc = ch->get<rl::WheelCollider>()) wc->suspensionDistance = 0.2f;
  }
}

namespace {
const auto swapOut = rl::Reflect<ChangeATV, rl::Component>("ChangeATV")
                         .field("nextVehicle", &ChangeATV::nextVehicle)
                         .field("CheckPoint", &ChangeATV::CheckPoint);
const auto swapIn = rl::Reflect<ChangeATV2, rl::Component>("ChangeATV2")
                        .field("nextATV", &ChangeATV2::nextATV)
                        .field("CurrentAtv", &ChangeATV2::CurrentAtv);
const auto body = rl::Reflect<_wheelCollController, rl::Component>("_wheelCollController")
                      .field("_wheel", &_wheelCollController::_wheel)
                      .field("_light", &_wheelCollController::_light)
                      .field("_chasis", &_wheelCollController::_chasis);
}  // namespace

}  // namespace game
