/*
 * Passes the gate's BoostType to the scene's BoostWork when an object tagged "Player" enters the
 * trigger.
 */
#include "game/flying/stunts_handler.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/riding/boost_work.h"

namespace game {

rl::Ref<StuntsHandler> StuntsHandler::instance;

void StuntsHandler::awake() {
  instance = this;
}

void StuntsHandler::onTriggerEnter(rl::Collider* other) {
  if (!other || other->gameObject()->tag != "Player") return;
  // Looked up on each entry, so the gate does not depend on BoostWork waking first. A scene
  // without one logs an error on every pass.
  BoostWork* work = BoostWork::instance.get();
  if (!work) {
    engine().platform.log.error("StuntsHandler '" + gameObject()->name() +
                                "': the scene has no BoostWork (the plane's boost); the gate does nothing");
    return;
  }
  work->StartBoost(BoostType);
}

static const auto reg = rl::Reflect<StuntsHandler, rl::Component>("StuntsHandler")
                            .staticField("instance", &StuntsHandler::instance)
                            .field("BoostType", &StuntsHandler::BoostType);

}  // namespace game
