/*
 * Turns the authored settings of a component into one tween each time its object is enabled.
 * onEnable picks a method by _type, and that method hands startTween a tween kind and the argument
 * name for its target. startTween fills a TweenArgs from the fields and starts the tween on the
 * component's own object. A missing target object or an unknown target kind or ease is reported
 * and starts nothing.
 */
#include "game/effects/ui_tween_controller.h"

#include "engine/audio.h"
#include "engine/reflect.h"
#include "game/support.h"
#include "kits/tween/tween.h"

namespace game {

using rl::kits::Tweens;
using C = _mivrenControllerForUi;

void C::onEnable() {
  switch (_type) {
    case type::RotateTo:
      rotateToMethods();
      break;
    case type::RotateBy:
      rotateByMethods();
      break;
    case type::MoveTo:
      moveMethods();
      break;
    case type::ScaleTo:
      scaleMethods();
      break;
    default:
      log().warning("_mivrenControllerForUi '" + gameObject()->name() + "': _type " +
                    std::to_string(int(_type)) + " names no tween");
  }
}

// Everything is checked before the library is called, so a false from the early returns means no
// tween was begun. targetName is the key a whole vector or rotation goes under. pingPongLoops
// turns an authored pingpong into a plain loop.
bool C::startTween(int kind, const char* targetName, bool pingPongLoops) {
  const std::string where = "_mivrenControllerForUi '" + gameObject()->name() + "'";
  rl::kits::TweenArgs args;
  switch (_transformType) {
    case transformType::val:
      // A single number goes under the key written in _xyz, so here the content, not targetName,
      // decides which argument is set.
      args.set(_xyz, _val);
      break;
    case transformType::vector3:
      args.set(targetName, _vec3);
      break;
    case transformType::obj: {
      rl::GameObject* p = _pos.get();
      if (!p) {
        MissingRef(*this, "_mivrenControllerForUi", "_pos", "no tween (_transformType is obj)");
        return false;
      }
      // The target's value as it is now, not where it may go later.
      if (kind == int(Tweens::Kind::MoveTo))
        args.set(targetName, p->position());
      else if (kind == int(Tweens::Kind::ScaleTo))
        args.set(targetName, p->localScale);
      else
        args.set(targetName, p->rotation());
      break;
    }
    default:
      log().warning(where + ": _transformType " + std::to_string(int(_transformType)) +
                    " is not a target kind; no tween");
      return false;
  }
  args.set("time", speed_time)
      .set("delay", delay)
      .set("islocal", islocal)
      .set("ignoretimescale", ignoretimescale);
  switch (_easetype) {
    case Easetype::linear:
      args.set("easetype", rl::kits::EaseType::Linear);
      break;
    case Easetype::easeinoutback:
      args.set("easetype", rl::kits::EaseType::EaseInOutBack);
      break;
    default:
      log().warning(where + ": _easetype " + std::to_string(int(_easetype)) + " is not an ease; no tween");
      return false;
  }
  // A _looptype other than loop or pingpong plays once. With pingpong, a RotateBy gets Loop and
  // the other three kinds get PingPong.
  rl::kits::LoopType loop = rl::kits::LoopType::None;
  if (_looptype == looptype::loop) loop = rl::kits::LoopType::Loop;
  if (_looptype == looptype::pingpong)
    loop = pingPongLoops ? rl::kits::LoopType::Loop : rl::kits::LoopType::PingPong;
  args.set("looptype", loop);
  // A start result of 0 becomes false. The four callers ignore the result, so a failed start does
  // not stop what they do next.
  return Tweens::current().start(Tweens::Kind(kind), gameObject(), args) != 0;
}

// With speed_time 2 and _looptype none, the sound is due 0.75 * 2 = 1.5 seconds after this call.
// The string given to invoke matches the op name registered below, so a rename has to change both.
void C::moveMethods() {
  startTween(int(Tweens::Kind::MoveTo), "position", false);
  // Only a move that plays once has a sound, shortly before it ends (the delay is not counted), and
  // it is scheduled even when the tween could not start.
  if (_looptype == looptype::none) invoke("playSound", 0.75f * speed_time);
}

void C::rotateToMethods() {
  startTween(int(Tweens::Kind::RotateTo), "rotation", false);
}
// A spin that ping-pongs would unwind: it keeps turning the same way instead.
void C::rotateByMethods() {
  startTween(int(Tweens::Kind::RotateBy), "rotation", true);
}
void C::scaleMethods() {
  startTween(int(Tweens::Kind::ScaleTo), "scale", false);
}

// An object without an AudioSource simply stays silent.
void C::playSound() {
  if (auto* a = gameObject()->get<rl::AudioSource>()) a->play();
}

namespace {
// These numbers repeat the enum values in the header and have to change with them. The enums are
// registered before reg because objects in one source file are initialised in the order they are
// written.
const bool enums = [] {
  rl::registerEnum<C::type>("type", {{"RotateTo", 0}, {"RotateBy", 1}, {"MoveTo", 2}, {"ScaleTo", 3}});
  rl::registerEnum<C::looptype>("looptype", {{"none", 0}, {"loop", 1}, {"pingpong", 2}});
  rl::registerEnum<C::Easetype>("Easetype", {{"linear", 0}, {"easeinoutback", 1}});
  rl::registerEnum<C::transformType>("transformType", {{"val", 0}, {"vector3", 1}, {"obj", 2}});
  return true;
}();
const auto reg = rl::Reflect<C, rl::Component>("_mivrenControllerForUi")
                     .field("_xyz", &C::_xyz)
                     .field("_type", &C::_type)
                     .field("_looptype", &C::_looptype)
                     .field("_easetype", &C::_easetype)
                     .field("_transformType", &C::_transformType)
                     .field("_pos", &C::_pos)
                     .field("speed_time", &C::speed_time)
                     .field("delay", &C::delay)
                     .field("_val", &C::_val)
                     .field("ignoretimescale", &C::ignoretimescale)
                     .field("_vec3", &C::_vec3)
                     .field("islocal", &C::islocal)
                     .op("moveMethods", &C::moveMethods)
                     .op("rotateToMethods", &C::rotateToMethods)
                     .op("rotateByMethods", &C::rotateByMethods)
                     .op("scaleMethods", &C::scaleMethods)
                     .op("playSound", &C::playSound);
}  // namespace

}  // namespace game
