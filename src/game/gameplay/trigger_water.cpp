/*
 * Shows the splash object and plays its sound when a collider tagged Water is entered, and hides
 * it again on exit.
 */
#include "game/gameplay/trigger_water.h"

#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/reflect.h"

namespace game {

void TriggerWater::awake() {
  if (Obj) Obj->setActive(false);
}

void TriggerWater::onTriggerEnter(rl::Collider* other) {
  // An already visible splash is left alone, so a second water collider does not restart the
  // sound.
  if (!other || other->gameObject()->tag != "Water" || !Obj || Obj->activeSelf()) return;
  Obj->setActive(true);
  if (audio) audio->play();
}

void TriggerWater::onTriggerExit(rl::Collider* other) {
  if (Obj) Obj->setActive(false);
}

static const auto reg = rl::Reflect<TriggerWater, rl::Component>("TriggerWater")
                            .field("Obj", &TriggerWater::Obj)
                            .field("audio", &TriggerWater::audio);

}  // namespace game
