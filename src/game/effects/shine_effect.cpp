#include "game/effects/shine_effect.h"

#include "engine/reflect.h"

namespace game {

void ShineEffect::update() {
  if (period <= 0) return;
  // Real time: the map runs its shine while a result or pause holds the game still.
  phase_ += rl::engine().time.unscaledDeltaTime;
  while (phase_ >= period) {
    phase_ -= period;
    ++sweeps;
  }
}

static const auto reg = rl::Reflect<ShineEffect, rl::Component>("ShineEffect")
                            .field("period", &ShineEffect::period)
                            .field("sweeps", &ShineEffect::sweeps);

}  // namespace game
