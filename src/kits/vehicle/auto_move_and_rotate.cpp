/*
 * Each update scales the two per-second rates by the frame's time step, then moves the object and
 * after that turns it, with both calls given the same choice of world or own space.
 */
#include "kits/vehicle/auto_move_and_rotate.h"

#include "engine/engine.h"
#include "engine/reflect.h"

namespace rl::kits {

void AutoMoveAndRotate::update() {
  const rl::Time& t = engine().time;
  const float dt = ignoreTimescale ? t.unscaledDeltaTime : t.deltaTime;
  // While scaled time stands still there is nothing to add, so the object's transform is left
  // untouched.
  if (dt == 0) return;
  rl::GameObject* g = gameObject();
  g->translate(moveUnitsPerSecond * dt, worldSpace);
  g->rotate(rotateDegreesPerSecond * dt, worldSpace);
}

namespace {
const auto reg = rl::Reflect<AutoMoveAndRotate, rl::Component>("AutoMoveAndRotate")
                     .field("moveUnitsPerSecond", &AutoMoveAndRotate::moveUnitsPerSecond)
                     .field("rotateDegreesPerSecond", &AutoMoveAndRotate::rotateDegreesPerSecond)
                     .field("worldSpace", &AutoMoveAndRotate::worldSpace)
                     .field("ignoreTimescale", &AutoMoveAndRotate::ignoreTimescale);
}  // namespace

}  // namespace rl::kits
