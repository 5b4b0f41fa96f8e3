/*
 * Plays a timed sequence in which the car gives way to a transformation model, then to a robot,
 * and later returns the same way. _startTransformation begins it, and each step then schedules the
 * next one by name with invoke: OnEndEvenet after 3.1 s, roboToCar 5 s later, activePlayer after
 * another 3.1 s, so a full show takes 11.2 s of game time. The steps share no state flag; each
 * relies on what the step before it switched on or off.
 */
#include "game/highway/transform_controller.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "game/highway/mycontroller.h"
#include "kits/highway/highway_camera.h"
#include "kits/highway/highway_gameplay.h"

namespace game {

namespace {
constexpr float kMorphTime = 3.1f;  // game seconds of each transformation
constexpr float kRobotTime = 5.0f;  // game seconds as a robot

void show(const rl::Ref<rl::GameObject>& g, bool on) {
  if (rl::GameObject* o = g.get()) o->setActive(on);
}

void play(const rl::Ref<rl::AudioSource>& a) {
  if (rl::AudioSource* s = a.get()) s->play();
}

void fastMotionBlur(bool on) {
  const rl::kits::HighwayGameplay* g = rl::kits::HighwayGameplay::instance.get();
  rl::kits::HighwayCarCamera* cam = g ? g->carCamera.get() : nullptr;
  if (cam)
    cam->setFastMotionBlur(on);
  else
    rl::engine().platform.log.warning("transformController: the highway has no car camera: no motion blur");
}

void fireButtons(bool show) {
  if (mycontroller* m = mycontroller::instance.get()) m->_activeFireBtn(show);
}
}  // namespace

// Switches the renderers only, so hiding the car this way does not deactivate its game object.
void transformController::showCar(bool on) {
  for (auto* list : {&_carMeshes, &_carSkinnedMeshes})
    for (auto& r : *list)
      if (rl::Renderer* m = r.get()) m->setEnabled(on);
}

// Without a model or animator nothing is triggered, yet the sequence still runs to its end,
// because the steps wait on invoke's delays and not on the animation.
void transformController::trigger(const char* name) {
  rl::GameObject* t = _transFormation.get();
  if (rl::Animator* a = t ? t->get<rl::Animator>() : nullptr) a->setTrigger(name);
}

void transformController::_startTransformation() {
  play(_toRobo);
  fastMotionBlur(true);
  showCar(false);
  show(_transFormation, true);
  show(guns, false);
  fireButtons(false);
  trigger("carToRobo");
  show(_trail1, false);
  show(_trail2, false);
  invoke("OnEndEvenet", kMorphTime);
}

// Guns, buttons, trails and car meshes stay hidden and the blur stays on through the robot phase;
// the later steps restore them.
void transformController::OnEndEvenet() {
  show(_transFormation, false);
  show(_robot, true);
  invoke("roboToCar", kRobotTime);
}

void transformController::roboToCar() {
  play(_toCar);
  show(_transFormation, true);
  trigger("roboToCar");
  // The trails return 3.1 s before the car meshes, guns and buttons, which wait for activePlayer.
  show(_trail1, true);
  show(_trail2, true);
  show(_robot, false);
  invoke("activePlayer", kMorphTime);
}

void transformController::activePlayer() {
  showCar(true);
  show(_transFormation, false);
  show(guns, true);
  fireButtons(true);
  fastMotionBlur(false);
}

static const auto reg = rl::Reflect<transformController, rl::Component>("transformController")
                            .field("_carMeshes", &transformController::_carMeshes)
                            .field("_carSkinnedMeshes", &transformController::_carSkinnedMeshes)
                            .field("_transFormation", &transformController::_transFormation)
                            .field("_robot", &transformController::_robot)
                            .field("guns", &transformController::guns)
                            .field("_toRobo", &transformController::_toRobo)
                            .field("_toCar", &transformController::_toCar)
                            .field("_trail1", &transformController::_trail1)
                            .field("_trail2", &transformController::_trail2)
                            .op("_startTransformation", &transformController::_startTransformation)
                            .op("OnEndEvenet", &transformController::OnEndEvenet)
                            .op("roboToCar", &transformController::roboToCar)
                            .op("activePlayer", &transformController::activePlayer);

}  // namespace game
