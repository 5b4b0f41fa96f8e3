#pragma once
// Objects of the engine: the scene tree of game objects with their transforms, and the components
// that give them behaviour. Lifecycle semantics are the engine contract in DESIGN.md.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/handle.h"
#include "engine/value.h"

namespace rl {

class Component;
class Engine;
class Collider;
struct Collision;
class Routine;
struct ClassInfo;
namespace detail {
struct RoutineSlot;

// A stack that lives in place up to N entries and goes to the heap only past that: walks over a
// hierarchy keep their place in one instead of recursing, without allocating at usual depths.
template <class T, size_t N>
class SmallStack {
 public:
  void push(const T& v) {
    if (n_ < N)
      inline_[n_] = v;
    else
      spill_.push_back(v);
    ++n_;
  }
  T& back() { return n_ <= N ? inline_[n_ - 1] : spill_.back(); }
  void pop() {
    if (n_ > N) spill_.pop_back();
    --n_;
  }
  bool empty() const { return n_ == 0; }

 private:
  T inline_[N];
  std::vector<T> spill_;
  size_t n_ = 0;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Handle handle() const { return handle_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const ClassInfo& classInfo() const;

 private:
  Handle handle_;
  std::string name_;
};

template <class T>
Ref<T>::Ref(T* p) : h_(p ? p->handle() : Handle{}) {}

// Where a root lives: the active scene, the objects kept across loads, or outside any scene
// (object templates, which never run).
enum class Realm : uint8_t { Scene, Persistent, Template };

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  // ---- hierarchy
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  GameObject* findChild(std::string_view name) const;  // direct child, active or not; "a/b" walks down
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* root();
  size_t siblingIndex() const;
  // Reparents, keeping the world pose when worldPositionStays. nullptr makes it a root of its realm.
  void setParent(GameObject* p, bool worldPositionStays = true);
  bool isDescendantOf(const GameObject* other) const;
  Realm realm() const { return realm_; }

  // ---- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);
  // Destroy requested without delay (it goes away at the end of the frame), or going away now.
  bool destroyed() const { return destroyed_; }

  std::string tag = "Untagged";
  int layer = 0;

  // ---- transform
  glm::vec3 localPosition{0.f};
  glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale{1.f};

  glm::vec3 position() const;
  void setPosition(glm::vec3 p);
  glm::quat rotation() const;
  void setRotation(glm::quat q);
  glm::vec3 eulerAngles() const;  // degrees
  void setEulerAngles(glm::vec3 deg);
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 deg);
  glm::vec3 lossyScale() const;
  glm::mat4 localToWorld() const;
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 transformPoint(glm::vec3 p) const;
  glm::vec3 inverseTransformPoint(glm::vec3 p) const;
  glm::vec3 transformDirection(glm::vec3 d) const { return rotation() * d; }
  void translate(glm::vec3 d, bool worldSpace = false);
  void rotate(glm::vec3 eulerDeg, bool worldSpace = false);
  void rotateAround(glm::vec3 point, glm::vec3 axis, float deg);
  void lookAt(glm::vec3 target, glm::vec3 up = {0, 1, 0});
  void setPose(glm::vec3 p, glm::quat q) {
    setPosition(p);
    setRotation(q);
  }

  // ---- components
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* addComponent(std::unique_ptr<Component> c);
  template <class T, class... A>
  T* add(A&&... a) {
    return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<A>(a)...)));
  }
  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // This object and its descendants; inactive ones only with includeInactive.
  template <class T>
  T* getInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    walkSubtree(includeInactive, [&](const GameObject& g) { return (found = g.get<T>()) == nullptr; });
    return found;
  }
  template <class T>
  void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    walkSubtree(includeInactive, [&](const GameObject& g) {
      for (auto& c : g.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
  }
  // This object and its descendants depth first, children in order, skipping inactive subtrees
  // unless includeInactive; stops when fn returns false. A list of its own instead of recursion:
  // a hierarchy may be deeper than the stack.
  template <class F>
  void walkSubtree(bool includeInactive, F&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return;
    if (!fn(*this)) return;
    if (children_.empty()) return;
    detail::SmallStack<std::pair<const GameObject*, size_t>, 32> todo;
    todo.push({this, 0});
    while (!todo.empty()) {
      auto& [at, next] = todo.back();
      if (next >= at->children_.size()) {
        todo.pop();
        continue;
      }
      const GameObject* g = at->children_[next++].get();
      if (!includeInactive && !g->activeInHierarchy_) continue;
      if (!fn(*g)) return;
      if (!g->children_.empty()) todo.push({g, 0});
    }
  }
  template <class T>
  T* getInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (T* t = g->get<T>()) return t;
    return nullptr;
  }
  Component* getByClass(const ClassInfo& ci) const;

  // ---- messages: call an operation by name on every component that has it
  int sendMessage(std::string_view op, const Value* arg = nullptr);       // this object
  int broadcastMessage(std::string_view op, const Value* arg = nullptr);  // and all descendants

  // Deep copy: components and their fields through reflection; references inside the copied
  // subtree are remapped to the copies.
  std::unique_ptr<GameObject> cloneTree() const;

 public:
  // Attaches a child to an object outside any scene (used while copying templates).
  void adoptChildForClone(std::unique_ptr<GameObject> c);

 private:
  friend class Engine;
  void updateActiveInHierarchy(bool parentActive, std::vector<GameObject*>* changed);
  void setRealmRecursive(Realm r);
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool dying_ = false;      // being torn down: nothing in it may come alive again, nor move
  bool detaching_ = false;  // torn down, about to leave its parent's list
  Realm realm_ = Realm::Template;
};

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
  bool destroyed() const { return destroyed_; }
  bool hasStarted() const { return started_; }  // its start has run
  Engine& engine() const;

  // ---- lifecycle, called by the engine
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider* other) {}
  virtual void onTriggerStay(Collider* other) {}
  virtual void onTriggerExit(Collider* other) {}
  virtual void onCollisionEnter(const Collision& c) {}
  virtual void onParticleCollision(GameObject* other) {}
  // Pointer held down on / released from this object (on-screen buttons).
  virtual void onPointerDown() {}
  virtual void onPointerUp() {}

  // ---- timed routines hosted by this component
  void startRoutine(Routine&& r);
  void startRoutine(std::string name, Routine&& r);
  bool startRoutine(std::string_view opName);  // by reflected operation name (no arguments)
  void stopRoutine(std::string_view name);
  void stopAllRoutines();

  // ---- delayed calls (run even while disabled or inactive; end when destroyed or cancelled)
  void invoke(std::string_view opName, float delay);
  void invokeRepeating(std::string_view opName, float delay, float rate);
  void invoke(std::string name, float delay, std::function<void()> fn, float rate = -1.f);
  void cancelInvoke();
  void cancelInvoke(std::string_view name);
  bool isInvoking(std::string_view name) const;

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledState_ = false;  // onEnable ran and onDisable has not since
  bool startPending_ = false;
  bool destroyed_ = false;
  bool dying_ = false;                // onDestroy delivered or under way
  uint64_t order_ = 0;                // scene order: creation sequence
  int routines_ = 0;                  // routine slots hosted here: live, or stopped and not yet freed
  uint32_t invokeList_ = UINT32_MAX;  // the delayed calls hosted here, linked through their slots
  detail::RoutineSlot* routineList_ = nullptr;  // the routines hosted here, linked through their slots
  int phaseIndex_[3] = {-1, -1, -1};            // slots in the engine's phase lists
  uint8_t phases_ = 0;                // which frame phases the class overrides; set when it joins the engine
  const ClassInfo* class_ = nullptr;  // its exact class, when registered; set with phases_
  // Last, beside the fields of the class itself: the frame's steps read it for each component.
  bool started_ = false;
};

}  // namespace rl
