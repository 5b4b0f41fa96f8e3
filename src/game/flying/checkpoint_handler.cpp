/*
 * Gives one trigger component two roles, split by isOuterBound. A ring plays its sound and reports
 * num to the LevelsHandling above it on entry, while the outer volume steers the plane for as long
 * as it stays inside. Both roles ignore colliders whose object is not tagged Player.
 */
#include "game/flying/checkpoint_handler.h"

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "game/flying/flying_mode_manager.h"
#include "game/flying/levels_handling.h"
#include "game/flying/turn_toward.h"

namespace game {

namespace {
bool isPlayer(const rl::Collider* c) {
  return c && c->gameObject()->tag == "Player";
}
}  // namespace

void CheckpointHandler::onTriggerEnter(rl::Collider* other) {
  if (isOuterBound || !isPlayer(other)) return;
  if (rl::AudioSource* s = audio.get()) s->play();
  if (LevelsHandling* course = gameObject()->getInParent<LevelsHandling>()) course->nextCheckpoint(num);
}

void CheckpointHandler::onTriggerStay(rl::Collider* other) {
  if (!isOuterBound || !isPlayer(other)) return;
  FlyingModeManager* m = FlyingModeManager::inst.get();
  rl::GameObject* plane = m ? m->Car.get() : nullptr;
  LevelsHandling* course = gameObject()->getInParent<LevelsHandling>();
  rl::GameObject* ring = course ? course->currentRing() : nullptr;
  // There is no plane until the level has been started, and the course may have no current ring.
  // Either way nothing is turned.
  if (!plane || !ring) return;
  // The pull grows with the time since the game began, not since the level did.
  const float since = float(engine().time.gameTime);
  // At 100 seconds since the game began, a step turns the plane by up to 100 * 0.1 = 10 degrees
  // and adds up to 1 degree for the camera.
  const glm::quat toward = lookRotation(ring->position() - plane->position(), plane->rotation());
  plane->setRotation(rotateTowards(plane->rotation(), toward, since * kPlaneTurnPerSecond));
  // The camera starts from the plane's rotation, already turned by the line above, and not from
  // its own.
  if (rl::Camera* main = rl::Camera::main())
    main->gameObject()->setRotation(rotateTowards(plane->rotation(), toward, since * kCameraTurnPerSecond));
}

static const auto reg = rl::Reflect<CheckpointHandler, rl::Component>("CheckpointHandler")
                            .field("num", &CheckpointHandler::num)
                            .field("isOuterBound", &CheckpointHandler::isOuterBound)
                            .field("audio", &CheckpointHandler::audio);

}  // namespace game
