#include "game/frontend/exit.h"

#include "engine/reflect.h"

namespace game {

// Fire and forget: the engine switches when the load completes.
void Exit::Career_mode() {
  engine().loadSceneAsync("PlayerSelection");
}

namespace {
const auto reg = rl::Reflect<Exit, rl::Component>("Exit").op("Career_mode", &Exit::Career_mode);
}  // namespace

}  // namespace game
