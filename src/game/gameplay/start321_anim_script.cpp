/*
 * Keeps a single instance of the component and runs a timed chain in which each step schedules the
 * next by name. Start321 waits 1 second and the three steps after it 1.1 seconds each, so
 * Camera0False is reached about 4.3 seconds after the call.
 */
#include "game/gameplay/start321_anim_script.h"

#include "engine/engine.h"
#include "engine/reflect.h"

namespace game {

rl::Ref<Start321AnimScript> Start321AnimScript::Start321AnimScriptInstance;

void Start321AnimScript::start() {
  if (!Start321AnimScriptInstance) {
    Start321AnimScriptInstance = this;
    return;
  }
  // A later copy removes its whole object, not just this component; the registered instance passes
  // the test and stays.
  if (Start321AnimScriptInstance.get() != this) rl::engine().destroy(gameObject());
}

void Start321AnimScript::Start321() {
  invoke("Camera3False", 1.f);
}

// The camera steps only keep the chain's timing; the cameras themselves are left as they are.
void Start321AnimScript::Camera3False() {
  invoke("Camera2False", 1.1f);
}

// The string must match the name registered at the bottom of the file, or the chain would stop
// here.
void Start321AnimScript::Camera2False() {
  invoke("Camera1False", 1.1f);
}

void Start321AnimScript::Camera1False() {
  invoke("Camera0False", 1.1f);
}

void Start321AnimScript::Camera0False() {
  // The end of the chain: nothing follows.
}

static const auto reg =
    rl::Reflect<Start321AnimScript, rl::Component>("Start321AnimScript")
        .staticField("Start321AnimScriptInstance", &Start321AnimScript::Start321AnimScriptInstance)
        .op("Start321", &Start321AnimScript::Start321)
        .op("Camera3False", &Start321AnimScript::Camera3False)
        .op("Camera2False", &Start321AnimScript::Camera2False)
        .op("Camera1False", &Start321AnimScript::Camera1False)
        .op("Camera0False", &Start321AnimScript::Camera0False);

}  // namespace game
