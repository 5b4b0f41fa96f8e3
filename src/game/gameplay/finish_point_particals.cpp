/*
 * Activates every finish effect in its list once, when the object wakes, and skips entries left
 * unset.
 */
#include "game/gameplay/finish_point_particals.h"

#include "engine/reflect.h"

namespace game {

void FinishPointParticals::awake() {
  for (const auto& p : finishParticals)
    if (p) p->setActive(true);
}

static const auto reg = rl::Reflect<FinishPointParticals, rl::Component>("FinishPointParticals")
                            .field("finishParticals", &FinishPointParticals::finishParticals);

}  // namespace game
