/*
 * Keeps running tweens as records in one list: start() checks the arguments and appends a record,
 * and frameStart() advances each by the frame's time, writes the eased value to its object and
 * drops the ended ones. Start values are read only once the delay is over. Stopping merely marks a
 * record dead; until the next frameStart() removes it, the queries pass over it.
 */
#include "kits/tween/tween.h"

#include <cmath>

#include "engine/format.h"
#include "engine/reflect.h"

namespace rl::kits {

namespace {

const char* kindName(Tweens::Kind k) {
  switch (k) {
    case Tweens::Kind::MoveTo:
      return "move-to";
    case Tweens::Kind::RotateTo:
      return "rotate-to";
    case Tweens::Kind::RotateBy:
      return "rotate-by";
    case Tweens::Kind::ScaleTo:
      return "scale-to";
  }
  return "tween";
}

const char* targetKey(Tweens::Kind k) {
  switch (k) {
    case Tweens::Kind::MoveTo:
      return "position";
    case Tweens::Kind::ScaleTo:
      return "scale";
    default:
      return "rotation";
  }
}

// The other way round is never longer than half a turn.
float shortest(float from, float to) {
  // fmod keeps the sign of the difference, so one correction is enough: from 350 to 10 gives -340,
  // then +20, and the turn runs on to 370 instead of back through 180.
  float d = std::fmod(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return from + d;
}

}  // namespace

float ease(EaseType e, float p) {
  if (e == EaseType::Linear) return p;
  // In-out back: pulls back a little before leaving and overshoots a little before settling.
  const float s = 1.70158f * 1.525f;
  // The halves join without a jump: at p = 0.5, v is 1, becomes -1 below, and the result is 0.5 *
  // (-1 + 2) = 0.5.
  float v = p * 2.f;
  if (v < 1.f) return 0.5f * (v * v * ((s + 1.f) * v - s));
  v -= 2.f;
  return 0.5f * (v * v * ((s + 1.f) * v + s) + 2.f);
}

TweenArgs& TweenArgs::set(std::string name, Item v) {
  for (auto& [k, x] : items_)
    if (k == name) {
      x = v;
      return *this;
    }
  items_.emplace_back(std::move(name), v);
  return *this;
}

const TweenArgs::Item* TweenArgs::find(std::string_view name) const {
  for (auto& [k, x] : items_)
    if (k == name) return &x;
  return nullptr;
}

// Leaves the object untouched; a wrong or unknown argument is logged and passed over, and only a
// missing object or goal refuses the tween.
Tweens::Id Tweens::start(Kind kind, GameObject* obj, const TweenArgs& args) {
  Log& log = e_.platform.log;
  const std::string what = std::string("tween: ") + kindName(kind);
  if (!obj || obj->destroyed()) {
    log.warning(what + " has no object to act on; nothing is tweened");
    return 0;
  }
  const std::string on = what + " on '" + obj->name() + "'";
  if (!obj->activeInHierarchy()) {
    log.warning(on + ": the object is not active in the scene; nothing is tweened");
    return 0;
  }
  Active a;
  a.target = obj->handle();
  a.kind = kind;
  bool hasGoal = false;
  const char* key = targetKey(kind);
  // Items come in the order their names were first set, and the last valid target wins: "x" then
  // "position" moves all axes, the reverse only x.
  for (const auto& [name, item] : args.items()) {
    auto bad = [&, &name = name](const char* want) {
      log.warning(on + ": \"" + name + "\" takes " + want + "; ignored");
    };
    if (name == key) {
      if (auto* v = std::get_if<glm::vec3>(&item)) {
        a.goal = *v;
      } else if (auto* q = std::get_if<glm::quat>(&item);
                 q && kind != Kind::MoveTo && kind != Kind::ScaleTo) {
        a.goal = glm::degrees(glm::eulerAngles(*q));
      } else {
        bad(kind == Kind::MoveTo || kind == Kind::ScaleTo ? "a vector" : "angles or a rotation");
        continue;
      }
      a.axis = -1;
      hasGoal = true;
    } else if (name == "x" || name == "y" || name == "z") {
      if (auto* f = std::get_if<float>(&item)) {
        // The letters are consecutive, so this gives 0, 1 or 2. The other goal components stay 0,
        // which for a rotate-by means no turn about them.
        a.axis = int8_t(name[0] - 'x');
        a.goal = glm::vec3(0);
        a.goal[a.axis] = *f;
        hasGoal = true;
      } else {
        bad("a number");
      }
    } else if (name == "time" || name == "delay") {
      if (auto* f = std::get_if<float>(&item))
        (name == "time" ? a.time : a.delay) = *f;
      else
        bad("a number of seconds");
    } else if (name == "islocal" || name == "ignoretimescale") {
      if (auto* b = std::get_if<bool>(&item))
        (name == "islocal" ? a.local : a.realTime) = *b;
      else
        bad("true or false");
    } else if (name == "easetype") {
      if (auto* x = std::get_if<EaseType>(&item))
        a.easeType = *x;
      else
        bad("an ease type");
    } else if (name == "looptype") {
      if (auto* x = std::get_if<LoopType>(&item))
        a.loop = *x;
      else
        bad("a loop type");
    } else {
      log.warning(on + ": unknown argument \"" + name + "\" ignored");
    }
  }
  if (!hasGoal) {
    log.warning(on + ": no target given (\"" + key +
                "\", or one of \"x\", \"y\", \"z\"); nothing is tweened");
    return 0;
  }
  // Negated so that NaN is caught as well; a time never given also arrives as 0. With time 0,
  // frameStart() goes straight to the end and never divides by it.
  if (!(a.time > 0.f)) {
    log.warning(on + ": time " + formatGeneral(a.time) + " is not above 0; it jumps to its end");
    a.time = 0;
    a.loop = LoopType::None;  // a loop of no length would never end
  }
  if (!(a.delay > 0.f)) a.delay = 0;
  a.id = nextId_++;
  // 0 means "no tween", so the counter skips it on wrapping round.
  if (nextId_ == 0) nextId_ = 1;
  active_.push_back(a);
  return a.id;
}

glm::vec3 Tweens::current(const Active& a, const GameObject& g) const {
  switch (a.kind) {
    case Kind::MoveTo:
      return a.local ? g.localPosition : g.position();
    case Kind::ScaleTo:
      return g.localScale;
    default:
      return a.local ? g.localEulerAngles() : g.eulerAngles();
  }
}

void Tweens::begin(Active& a, GameObject& g) {
  a.begun = true;
  a.fromRot = a.local ? g.localRotation : g.rotation();
  a.from = current(a, g);
  if (a.kind == Kind::RotateBy) {
    a.to = a.goal;  // the amount; applied on top of fromRot
    return;
  }
  // apply() writes all three components, so a single-axis tween holds the other two at their start
  // values while it runs.
  a.to = a.from;
  if (a.axis >= 0)
    a.to[a.axis] = a.goal[a.axis];
  else
    a.to = a.goal;
  if (a.kind == Kind::RotateTo)
    for (int i = 0; i < 3; ++i) a.to[i] = shortest(a.from[i], a.to[i]);
}

void Tweens::apply(const Active& a, GameObject& g, float p) const {
  const float t = ease(a.easeType, p);
  switch (a.kind) {
    case Kind::MoveTo: {
      const glm::vec3 v = a.from + (a.to - a.from) * t;
      if (a.local)
        g.localPosition = v;
      else
        g.setPosition(v);
      break;
    }
    case Kind::ScaleTo:
      g.localScale = a.from + (a.to - a.from) * t;
      break;
    case Kind::RotateTo: {
      const glm::vec3 v = a.from + (a.to - a.from) * t;
      if (a.local)
        g.setLocalEulerAngles(v);
      else
        g.setEulerAngles(v);
      break;
    }
    case Kind::RotateBy: {
      // Multiplying on the right turns about the object's own axes. Scaling the angles, not
      // blending two rotations, lets 720 degrees about one axis make two real turns.
      const glm::quat q = a.fromRot * glm::quat(glm::radians(a.to * t));
      if (a.local)
        g.localRotation = q;
      else
        g.setRotation(q);
      break;
    }
  }
}

void Tweens::frameStart() {
  const float gameDt = e_.time.deltaTime, realDt = e_.time.unscaledDeltaTime;
  for (Active& a : active_) {
    if (a.dead) continue;
    auto* g = static_cast<GameObject*>(detail::resolve(a.target));
    if (!g || g->destroyed() || !g->activeInHierarchy()) {
      a.dead = true;
      continue;
    }
    float dt = a.realTime ? realDt : gameDt;
    // While the game is paused, game-time tweens stop here, before their delay runs or their start
    // values are taken.
    if (dt <= 0) continue;
    if (a.delay > 0) {
      a.delay -= dt;
      if (a.delay > 0) continue;
      // With 0.1 s of delay left and a 0.25 s frame, the delay becomes -0.15 and the tween gets
      // 0.15 s.
      dt = -a.delay;  // what is left of this frame after the delay
      a.delay = 0;
    }
    if (!a.begun) begin(a, *g);
    a.elapsed += dt;
    if (a.elapsed < a.time) {
      const float p = a.elapsed / a.time;
      apply(a, *g, a.forward ? p : 1.f - p);
      continue;
    }
    switch (a.loop) {
      case LoopType::None:
        apply(a, *g, 1.f);
        a.dead = true;
        break;
      case LoopType::Loop:
        // Carries the surplus into the next round: a time of 1 reached at 1.2 goes on from 0.2.
        a.elapsed = std::fmod(a.elapsed, a.time);
        if (a.kind == Kind::RotateBy) {
          // Turning on: each round starts where the last one ended.
          apply(a, *g, 1.f);
          // The previous frame stopped short of the full amount, so it is applied in full before
          // being read back; otherwise every round would lose a little.
          a.fromRot = a.local ? g->localRotation : g->rotation();
        }
        apply(a, *g, a.elapsed / a.time);
        break;
      case LoopType::PingPong:
        a.elapsed = std::fmod(a.elapsed, a.time);
        a.forward = !a.forward;
        // elapsed counts up on both legs; going back, 0.2 of the time is applied as 0.8.
        apply(a, *g, a.forward ? a.elapsed / a.time : 1.f - a.elapsed / a.time);
        break;
    }
  }
  // Drop the ended ones in place: order does not matter, storage is kept.
  size_t n = 0;
  for (size_t i = 0; i < active_.size(); ++i)
    if (!active_[i].dead) {
      if (n != i) active_[n] = active_[i];
      ++n;
    }
  active_.resize(n);
}

// The object stays as the last step left it, neither sent to the end nor put back.
void Tweens::stop(Id id) {
  for (Active& a : active_)
    if (a.id == id) a.dead = true;
}

void Tweens::stop(const GameObject* obj) {
  if (!obj) return;
  const Handle h = obj->handle();
  for (Active& a : active_)
    if (a.target == h) a.dead = true;
}

void Tweens::stopAll() {
  for (Active& a : active_) a.dead = true;
}

// True during the delay too, as the record exists from start() on.
bool Tweens::running(Id id) const {
  for (const Active& a : active_)
    if (a.id == id && !a.dead) return true;
  return false;
}

size_t Tweens::count() const {
  size_t n = 0;
  for (const Active& a : active_) n += !a.dead;
  return n;
}

size_t Tweens::count(const GameObject* obj) const {
  if (!obj) return 0;
  size_t n = 0;
  for (const Active& a : active_) n += !a.dead && a.target == obj->handle();
  return n;
}

namespace {
// Runs during static initialisation; the numbers must stay equal to the enumerators' values in the
// header.
const bool enums = [] {
  registerEnum<EaseType>("EaseType", {{"Linear", 0}, {"EaseInOutBack", 1}});
  registerEnum<LoopType>("LoopType", {{"None", 0}, {"Loop", 1}, {"PingPong", 2}});
  return true;
}();
}  // namespace

}  // namespace rl::kits
