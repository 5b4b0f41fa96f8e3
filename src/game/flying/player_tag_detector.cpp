/*
 * Reacts to what the plane touches and to flags that content sets on it. Collisions spawn an
 * explosion, and an "Ignore" volume turns the plane and the main camera. stillAtSpot is picked up
 * by update, which parks the plane, whereas dead has an effect only once Blast is called. Both
 * flags are cleared when used, so each setting acts once.
 */
#include "game/flying/player_tag_detector.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/flying/checkpoint_handler.h"
#include "game/flying/flying_mode_manager.h"
#include "game/flying/turn_toward.h"
#include "game/flying/unset_references.h"
#include "kits/flight/aeroplane_controller.h"
#include "kits/flight/aeroplane_user_control.h"

namespace game {

void PlayerTagDetector::start() {
  // The search goes up the hierarchy, so this component may sit on a child of the object with the
  // body.
  Rb = gameObject()->getInParent<rl::Rigidbody>();
}

void PlayerTagDetector::update() {
  // FillImage clears the flag itself, so parking starts once and not on each frame.
  if (stillAtSpot) FillImage();
  if (raiseDrag_) {
    if (engine().time.gameTime >= dragUntil_) {
      raiseDrag_ = false;
    } else if (rl::Rigidbody* rb = Rb.get()) {
      // The step is per frame, so the total depends on the frame rate: at 60 frames a second, two
      // seconds add about 0.012.
      rb->drag += kParkingDragPerFrame;
    }
  }
}

// Takes the controls away and opens the two-second drag window that update works through. Nothing
// in this class enables the controls again.
void PlayerTagDetector::FillImage() {
  stillAtSpot = false;
  if (auto* flight = engine().findObjectOfType<rl::kits::AeroplaneController>()) flight->setEnabled(false);
  if (auto* pilot = engine().findObjectOfType<rl::kits::AeroplaneUserControl>()) pilot->setEnabled(false);
  raiseDrag_ = true;
  dragUntil_ = engine().time.gameTime + kParkingSeconds;
}

void PlayerTagDetector::onCollisionEnter(const rl::Collision& c) {
  const rl::GameObject* other = c.gameObject;
  // Boost triggers and the airport are contacts that must not blow up the plane, so they are left
  // out before a template is chosen.
  if (!other || other->tag == "NitroTrigger" || other->tag == "AirPort") return;
  // Water has its own template. If that one is empty nothing is spawned, as there is no fall back
  // to the ordinary explosion.
  const rl::GameObject* tpl = (other->tag == "Water" ? waterExplosion : explosion).get();
  if (!tpl) return;
  const rl::GameObject* plane = gameObject();
  engine().instantiate(*tpl, plane->position(), plane->rotation());
}

void PlayerTagDetector::onTriggerStay(rl::Collider* other) {
  if (!other || other->gameObject()->tag != "Ignore") return;
  rl::GameObject* plane = gameObject();
  const glm::vec3 p = plane->position();
  const glm::quat toward = lookRotation(glm::vec3(p.x, 0, p.z), plane->rotation());
  const float since = float(engine().time.gameTime);
  plane->setRotation(
      rotateTowards(plane->rotation(), toward, since * CheckpointHandler::kPlaneTurnPerSecond));
  if (rl::GameObject* main = engine().findWithTag("MainCamera"))
    main->setRotation(
        rotateTowards(plane->rotation(), toward, since * CheckpointHandler::kCameraTurnPerSecond));
}

// The explosion is removed after a second, but the wreck stays. The body turns kinematic so that
// physics no longer moves it, and only the children are hidden: the plane object itself stays
// active.
void PlayerTagDetector::Blast() {
  if (dead) {
    rl::GameObject* plane = gameObject();
    if (const rl::GameObject* tpl = explosion.get())
      engine().destroy(engine().instantiate(*tpl, plane->position(), plane->rotation()), kExplosionSeconds);
    if (const rl::GameObject* tpl = destroyedPlane.get())
      engine().instantiate(*tpl, plane->position(), plane->rotation());
    if (rl::Rigidbody* rb = Rb.get()) rb->isKinematic = true;
    for (auto& child : plane->children()) child->setActive(false);
  }
  dead = false;
}

// Swaps the play buttons for the lose dialog directly, without going through EndLevel.
void PlayerTagDetector::ShowMissionFailedScreen() {
  if (FlyingModeManager* m = FlyingModeManager::inst.get()) {
    SetShown(m->canvasBtn, false);
    SetShown(m->LoseDial, true);
  }
}

static const auto reg = rl::Reflect<PlayerTagDetector, rl::Component>("PlayerTagDetector")
                            .field("Rb", &PlayerTagDetector::Rb)
                            .field("explosion", &PlayerTagDetector::explosion)
                            .field("waterExplosion", &PlayerTagDetector::waterExplosion)
                            .field("destroyedPlane", &PlayerTagDetector::destroyedPlane)
                            .field("stillAtSpot", &PlayerTagDetector::stillAtSpot)
                            .field("dead", &PlayerTagDetector::dead)
                            .op("FillImage", &PlayerTagDetector::FillImage)
                            .op("Blast", &PlayerTagDetector::Blast)
                            .op("ShowMissionFailedScreen", &PlayerTagDetector::ShowMissionFailedScreen);

}  // namespace game
