#pragma once
// Tweening library stand-in: moves, rotates and scales objects over time from a table of named
// arguments, on game time (stops while the game is paused) or on real time.
//
//   rl::kits::TweenArgs a;
//   a.set("position", glm::vec3(0, 2, 0)).set("time", 0.4f).set("easetype",
//   rl::kits::EaseType::EaseInOutBack); rl::kits::Tweens::moveTo(panel, a);
//
// Arguments: the target ("position", "rotation" (angles in degrees, or a rotation), "scale", or one
// axis "x", "y", "z" for a single number), "time" (seconds), "delay" (seconds before it starts; the
// start values are taken then), "islocal" (the parent's space instead of the world's), "ignoretimescale"
// (real time), "easetype", "looptype". A rotate-by's amount ("rotation" or an axis) is in degrees, in
// the object's own space. A tween ends when it is done (once), is stopped, or its object is destroyed
// or stops being active in the scene. Running tweens cost no allocation per frame.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/engine.h"

namespace rl::kits {

enum class EaseType { Linear = 0, EaseInOutBack = 1 };
enum class LoopType { None = 0, Loop = 1, PingPong = 2 };

// Eases a fraction 0..1 of the tween's time (the back ease overshoots both ends a little).
float ease(EaseType e, float p);

class TweenArgs {
 public:
  using Item = std::variant<float, bool, glm::vec3, glm::quat, EaseType, LoopType>;
  TweenArgs& set(std::string name, Item v);
  const Item* find(std::string_view name) const;
  const std::vector<std::pair<std::string, Item>>& items() const { return items_; }

 private:
  std::vector<std::pair<std::string, Item>> items_;
};

class Tweens : public EngineModule {
 public:
  enum class Kind : uint8_t { MoveTo, RotateTo, RotateBy, ScaleTo };
  using Id = uint32_t;  // 0: no tween was started

  explicit Tweens(Engine& e) : e_(e) {}

  // Each starts one tween on obj and returns its id, or logs why not and returns 0: no object, an
  // object not active in the scene, no target among the arguments. A time of 0 (or less) is logged
  // and jumps to the end once the delay is over.
  static Id moveTo(GameObject* obj, const TweenArgs& args) {
    return current().start(Kind::MoveTo, obj, args);
  }
  static Id rotateTo(GameObject* obj, const TweenArgs& args) {
    return current().start(Kind::RotateTo, obj, args);
  }
  static Id rotateBy(GameObject* obj, const TweenArgs& args) {
    return current().start(Kind::RotateBy, obj, args);
  }
  static Id scaleTo(GameObject* obj, const TweenArgs& args) {
    return current().start(Kind::ScaleTo, obj, args);
  }
  static Tweens& current() { return engine().module<Tweens>(); }

  Id start(Kind kind, GameObject* obj, const TweenArgs& args);
  void stop(Id id);
  void stop(const GameObject* obj);  // every tween of obj
  void stopAll();
  bool running(Id id) const;
  size_t count() const;  // running tweens
  size_t count(const GameObject* obj) const;

  void frameStart() override;

 private:
  struct Active {
    Handle target;
    Id id = 0;
    Kind kind = Kind::MoveTo;
    EaseType easeType = EaseType::Linear;
    LoopType loop = LoopType::None;
    int8_t axis = -1;  // 0..2: one axis only
    bool local = false, realTime = false, begun = false, forward = true, dead = false;
    float time = 0, delay = 0, elapsed = 0;
    glm::vec3 goal{0};         // as given: position, angles, scale or rotate-by amount
    glm::vec3 from{0}, to{0};  // taken when the tween begins
    glm::quat fromRot{1, 0, 0, 0};
  };
  void begin(Active& a, GameObject& g);
  void apply(const Active& a, GameObject& g, float p) const;
  glm::vec3 current(const Active& a, const GameObject& g) const;

  Engine& e_;
  std::vector<Active> active_;
  Id nextId_ = 1;
};

}  // namespace rl::kits
