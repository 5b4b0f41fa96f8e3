#include "engine/object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/reflect.h"

namespace rl {

Object::Object() : handle_(detail::registerObject(this)) {}
Object::~Object() {
  detail::unregisterObject(handle_);
}
const ClassInfo& Object::classInfo() const {
  return registry::of(*this);
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject::GameObject(std::string name) {
  setName(std::move(name));
}
GameObject::~GameObject() {
  // Children first, then components: a component's destructor may still look at its object. The
  // subtree is taken apart bottom up from a list of its own rather than by each child's destructor,
  // so a hierarchy of any depth goes without running out of stack; the order is the same: each
  // child's subtree whole, first child first, and an object only once its children are gone.
  if (!children_.empty()) {
    std::vector<std::unique_ptr<GameObject>> work;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) work.push_back(std::move(*it));
    children_.clear();
    while (!work.empty()) {
      GameObject* top = work.back().get();
      if (top->children_.empty()) {
        work.pop_back();
        continue;
      }
      for (auto it = top->children_.rbegin(); it != top->children_.rend(); ++it)
        work.push_back(std::move(*it));
      top->children_.clear();
    }
  }
  // One by one, first to last: a vector's own clear frees them in an order the standard leaves open
  // (libc++ goes backwards), and the order they go in decides which handles come next.
  for (auto& c : components_) c.reset();
  components_.clear();
}

// Takes a path with one name per level: "a/b" looks for b under a. If a child named a lacks b, the
// search goes on with the next sibling named a, so duplicate names do not hide a match.
GameObject* GameObject::findChild(std::string_view name) const {
  size_t slash = name.find('/');
  std::string_view head = name.substr(0, slash);
  for (auto& c : children_) {
    if (c->name() == head) {
      if (slash == std::string_view::npos) return c.get();
      if (GameObject* g = c->findChild(name.substr(slash + 1))) return g;
    }
  }
  return nullptr;
}

GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

size_t GameObject::siblingIndex() const {
  if (!parent_) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return i;
  return 0;
}

bool GameObject::isDescendantOf(const GameObject* other) const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g == other) return true;
  return false;
}

// The walks over a subtree below keep a list of their own instead of recursing: a hierarchy may be
// deeper than the stack.
void GameObject::setRealmRecursive(Realm r) {
  realm_ = r;
  if (children_.empty()) return;
  std::vector<GameObject*> todo;
  for (auto& c : children_) todo.push_back(c.get());
  while (!todo.empty()) {
    GameObject* g = todo.back();
    todo.pop_back();
    g->realm_ = r;
    for (auto& c : g->children_) todo.push_back(c.get());
  }
}

void GameObject::updateActiveInHierarchy(bool parentActive, std::vector<GameObject*>* changed) {
  const bool now = parentActive && activeSelf_ && realm_ != Realm::Template;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (changed) changed->push_back(this);
  if (children_.empty()) return;
  // Depth first, children in order, as a recursion would: callers rely on that order.
  std::vector<GameObject*> todo;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) todo.push_back(it->get());
  while (!todo.empty()) {
    GameObject* g = todo.back();
    todo.pop_back();
    const bool on = g->parent_->activeInHierarchy_ && g->activeSelf_ && g->realm_ != Realm::Template;
    if (on == g->activeInHierarchy_) continue;
    g->activeInHierarchy_ = on;
    if (changed) changed->push_back(g);
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) todo.push_back(it->get());
  }
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // The flags of the whole subtree are settled before the first callback runs, parents listed
  // ahead of their children. Under an inactive parent the list stays empty and no callback
  // follows.
  std::vector<GameObject*> changed;
  updateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true, &changed);
  if (!changed.empty()) engine().onActivationChanged(changed);
}

void GameObject::setParent(GameObject* p, bool worldPositionStays) {
  if (p == parent_) return;
  if (p && p->isDescendantOf(this)) {
    // The tree would turn into a loop, cut off from its root: every walk up it would never end.
    if (Engine::hasCurrent())
      engine().platform.log.error("'" + name() + "' can't be parented to '" + p->name() +
                                  "': that is itself or one of its descendants");
    return;
  }
  // Moved out of a teardown under way it would be half destroyed wherever it landed: it goes with
  // the rest.
  if (dying_) return;
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  Engine& e = engine();
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == this; });
    self = std::move(*it);
    sib.erase(it);
  } else {
    auto& roots = e.roots_[size_t(realm_)];
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& c) { return c.get() == this; });
    if (it != roots.end()) {
      self = std::move(*it);
      roots.erase(it);
    }
  }
  if (!self) return;  // not owned by the engine: a template being built
  parent_ = p;
  if (p) {
    setRealmRecursive(p->realm_);
    p->children_.push_back(std::move(self));
  } else {
    e.roots_[size_t(realm_)].push_back(std::move(self));
  }
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    glm::vec3 ps = p ? p->lossyScale() : glm::vec3(1);
    localScale = ws / ps;
  }
  std::vector<GameObject*> changed;
  updateActiveInHierarchy(p ? p->activeInHierarchy_ : true, &changed);
  if (!changed.empty()) e.onActivationChanged(changed);
}

namespace {
// Calls f on g and each of its ancestors, the root first: the order a recursion up the chain
// combines them in, so results stay bit for bit what they were, without a call per level. Chains
// of a usual depth stay on the stack.
template <class F>
void rootDown(const GameObject* g, F&& f) {
  constexpr size_t kInline = 32;
  const GameObject* inl[kInline];
  size_t n = 0;
  const GameObject* at = g;
  for (; at && n < kInline; at = at->parent()) inl[n++] = at;
  if (!at) {
    while (n > 0) f(*inl[--n]);
    return;
  }
  std::vector<const GameObject*> chain(inl, inl + n);
  for (; at; at = at->parent()) chain.push_back(at);
  for (size_t i = chain.size(); i > 0; --i) f(*chain[i - 1]);
}
}  // namespace

glm::mat4 GameObject::localToWorld() const {
  glm::mat4 world(1);
  bool first = true;
  rootDown(this, [&](const GameObject& g) {
    glm::mat4 m = glm::translate(glm::mat4(1), g.localPosition) * glm::mat4_cast(g.localRotation) *
                  glm::scale(glm::mat4(1), g.localScale);
    world = first ? m : world * m;
    first = false;
  });
  return world;
}

glm::vec3 GameObject::position() const {
  if (!parent_) return localPosition;
  return parent_->transformPoint(localPosition);
}

// Needs parent_ but not a place in its children_, which lets Engine::instantiate pose a copy
// before adopting it.
void GameObject::setPosition(glm::vec3 p) {
  localPosition = parent_ ? parent_->inverseTransformPoint(p) : p;
}

glm::quat GameObject::rotation() const {
  if (!parent_) return localRotation;
  if (!parent_->parent_) return parent_->localRotation * localRotation;
  glm::quat q;
  bool first = true;
  rootDown(this, [&](const GameObject& g) {
    q = first ? g.localRotation : q * g.localRotation;
    first = false;
  });
  return q;
}

void GameObject::setRotation(glm::quat q) {
  // World rotation is parent * local, so the parent's inverse goes on the left to leave the local
  // part.
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * q : q;
}

namespace {
// Euler angles in degrees in the engine's convention: applied Z, then X, then Y.
glm::vec3 toEuler(glm::quat q) {
  glm::mat4 m = glm::mat4_cast(q);
  float x, y, z;
  glm::extractEulerAngleYXZ(m, y, x, z);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  // Brings the angles into 0 up to but not including 360: -90 becomes 270. The second test is
  // needed because a tiny negative such as -0.000001 plus 360 rounds to exactly 360 in a float,
  // and then becomes 0.
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0) d[i] += 360.f;
    if (d[i] >= 360.f) d[i] -= 360.f;
  }
  return d;
}
glm::quat fromEuler(glm::vec3 deg) {
  glm::vec3 r = glm::radians(deg);
  return glm::quat_cast(glm::eulerAngleYXZ(r.y, r.x, r.z));
}
}  // namespace

glm::vec3 GameObject::eulerAngles() const {
  return toEuler(rotation());
}
void GameObject::setEulerAngles(glm::vec3 deg) {
  setRotation(fromEuler(deg));
}
glm::vec3 GameObject::localEulerAngles() const {
  return toEuler(localRotation);
}
void GameObject::setLocalEulerAngles(glm::vec3 deg) {
  localRotation = fromEuler(deg);
}

glm::vec3 GameObject::lossyScale() const {
  if (!parent_) return localScale;
  glm::vec3 s;
  bool first = true;
  rootDown(this, [&](const GameObject& g) {
    s = first ? g.localScale : s * g.localScale;
    first = false;
  });
  return s;
}

// Up the chain in a loop, each level as the one below hands it on: physics asks for this many
// times a step, and a call per level cost more than the arithmetic.
glm::vec3 GameObject::transformPoint(glm::vec3 p) const {
  // Scale, then rotate, then move: with scale 2, no rotation and position (5, 0, 0), the point (1,
  // 0, 0) becomes (7, 0, 0).
  for (const GameObject* g = this; g; g = g->parent_)
    p = g->localRotation * (g->localScale * p) + g->localPosition;
  return p;
}

glm::vec3 GameObject::inverseTransformPoint(glm::vec3 p) const {
  rootDown(this, [&](const GameObject& g) {
    p = (glm::inverse(g.localRotation) * (p - g.localPosition)) / g.localScale;
  });
  return p;
}

void GameObject::translate(glm::vec3 d, bool worldSpace) {
  setPosition(position() + (worldSpace ? d : rotation() * d));
}

void GameObject::rotate(glm::vec3 eulerDeg, bool worldSpace) {
  glm::quat q = fromEuler(eulerDeg);
  if (worldSpace)
    setRotation(q * rotation());
  else
    localRotation = localRotation * q;
}

void GameObject::rotateAround(glm::vec3 point, glm::vec3 axis, float deg) {
  glm::quat q = glm::angleAxis(glm::radians(deg), glm::normalize(axis));
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void GameObject::lookAt(glm::vec3 target, glm::vec3 up) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, and normalizing a zero vector would
  // put NaN in the rotation, so the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  setRotation(glm::quatLookAtLH(glm::normalize(dir), up));
}

Component* GameObject::addComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Owner and list entry must be in place before the engine hears of the component, since
  // onComponentAdded reads owner_ and may run awake at once.
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (realm_ != Realm::Template) engine().onComponentAdded(raw);
  return raw;
}

Component* GameObject::getByClass(const ClassInfo& ci) const {
  for (auto& c : components_) {
    const Component& comp = *c;
    if (const ClassInfo* k = registry::byType(typeid(comp)); k && k->isA(ci)) return c.get();
  }
  return nullptr;
}

int GameObject::sendMessage(std::string_view op, const Value* arg) {
  int n = 0;
  // Snapshot: a receiver may add or remove components.
  std::vector<Ref<Component>> targets;
  for (auto& c : components_) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.get();
    if (!c) continue;
    const ClassInfo* ci = registry::byType(typeid(*c));
    const OpInfo* o = ci ? ci->op(op) : nullptr;
    if (!o) continue;
    if (o->args.size() > (arg ? 1u : 0u)) continue;
    if (arg && o->args.size() == 1)
      o->call(*c, std::span<const Value>(arg, 1));
    else
      o->call(*c, {});
    ++n;
  }
  return n;
}

int GameObject::broadcastMessage(std::string_view op, const Value* arg) {
  // Depth first from a list of its own. Each object's children are taken right after it has had
  // the message (a receiver may add or remove some), and each is looked up again when its turn comes.
  int n = sendMessage(op, arg);
  std::vector<Ref<GameObject>> todo;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) todo.emplace_back(it->get());
  while (!todo.empty()) {
    GameObject* g = todo.back().get();
    todo.pop_back();
    if (!g) continue;
    n += g->sendMessage(op, arg);
    for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) todo.emplace_back(it->get());
  }
  return n;
}

namespace {
// One object's own state and components (not its children) onto its copy.
void cloneNode(const GameObject& src, GameObject& dst, std::unordered_map<uint64_t, Handle>& map,
               std::vector<std::pair<const Component*, Component*>>& comps) {
  auto key = [](Handle h) { return (uint64_t(h.gen) << 32) | h.index; };
  map[key(src.handle())] = dst.handle();
  dst.tag = src.tag;
  dst.layer = src.layer;
  dst.localPosition = src.localPosition;
  dst.localRotation = src.localRotation;
  dst.localScale = src.localScale;
  dst.setActive(src.activeSelf());  // dst is outside any scene: no lifecycle yet
  for (auto& c : src.components()) {
    const ClassInfo& ci = registry::of(*c);
    if (!ci.factory) throw std::logic_error("cannot copy component " + ci.name + ": no factory");
    std::unique_ptr<Object> o = ci.factory();
    auto* nc = static_cast<Component*>(o.release());
    nc->setName(c->name());
    nc->setEnabled(c->enabled());
    map[key(c->handle())] = nc->handle();
    comps.emplace_back(c.get(), nc);
    dst.addComponent(std::unique_ptr<Component>(nc));
  }
}

// The subtree depth first with a list of its own (a template may be deeper than the stack), each
// object copied before its children, in the order a recursion would.
void cloneStructure(const GameObject& src, GameObject& dst, std::unordered_map<uint64_t, Handle>& map,
                    std::vector<std::pair<const Component*, Component*>>& comps) {
  struct Step {
    const GameObject* src;
    GameObject* dst;
    size_t next;
  };
  cloneNode(src, dst, map, comps);
  std::vector<Step> todo{{&src, &dst, 0}};
  while (!todo.empty()) {
    Step& at = todo.back();
    if (at.next == at.src->childCount()) {
      todo.pop_back();
      continue;
    }
    const GameObject& ch = *at.src->child(at.next++);
    auto copy = std::make_unique<GameObject>(ch.name());
    GameObject* raw = copy.get();
    cloneNode(ch, *raw, map, comps);
    // Children of a template belong to the copy.
    at.dst->adoptChildForClone(std::move(copy));
    todo.push_back({&ch, raw, 0});
  }
}

// Redirects handles that point into the copied tree, also inside nested lists; a handle to
// something outside it is kept, so the copy shares that target.
Value remap(const Value& v, const std::unordered_map<uint64_t, Handle>& map) {
  if (v.is<Handle>()) {
    Handle h = v.as<Handle>();
    auto it = map.find((uint64_t(h.gen) << 32) | h.index);
    return it == map.end() ? v : Value(it->second);
  }
  if (v.is<ValueList>()) {
    ValueList out;
    for (auto& e : v.as<ValueList>()) out.push_back(remap(e, map));
    return Value(std::move(out));
  }
  return v;
}
}  // namespace

// Links the child without updating activity or running callbacks; adopt does that once for the
// finished tree.
void GameObject::adoptChildForClone(std::unique_ptr<GameObject> c) {
  c->parent_ = this;
  c->setRealmRecursive(realm_);
  children_.push_back(std::move(c));
}

std::unique_ptr<GameObject> GameObject::cloneTree() const {
  auto copy = std::make_unique<GameObject>(name());
  std::unordered_map<uint64_t, Handle> map;
  std::vector<std::pair<const Component*, Component*>> comps;
  cloneStructure(*this, *copy, map, comps);
  // Fields wait until the whole tree exists, because one may refer to an object or component that
  // is copied later than its holder.
  for (auto& [from, to] : comps) {
    const ClassInfo& ci = registry::of(*from);
    for (const FieldInfo* f : ci.allFields()) {
      if (f->isStatic) continue;
      std::string err;
      f->set(*to, remap(f->get(*from), map), &err);
    }
  }
  return copy;
}

// ---------------------------------------------------------------------------------------------
// Component

Component::Component() = default;
Component::~Component() = default;

Engine& Component::engine() const {
  return Engine::current();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Without an owner, or on a template, just the flag changes; it is read when the object becomes
  // active in a scene.
  if (owner_ && owner_->realm() != Realm::Template) engine().onComponentEnabledChanged(this);
}

void Component::startRoutine(Routine&& r) {
  engine().startRoutine(this, "", std::move(r));
}
void Component::startRoutine(std::string name, Routine&& r) {
  engine().startRoutine(this, std::move(name), std::move(r));
}
bool Component::startRoutine(std::string_view opName) {
  const OpInfo* o = classInfo().op(opName);
  if (!o || !o->routine || !o->args.empty()) return false;
  o->call(*this, {});
  return true;
}
void Component::stopRoutine(std::string_view name) {
  engine().stopRoutines(this, name, false);
}
void Component::stopAllRoutines() {
  engine().stopRoutines(this, "", true);
}

void Component::invoke(std::string_view opName, float delay) {
  invokeRepeating(opName, delay, -1.f);
}

void Component::invokeRepeating(std::string_view opName, float delay, float rate) {
  Ref<Component> self(this);
  std::string name(opName);
  // The callback keeps a weak reference and its own copy of the name, since the component may be
  // destroyed and the caller's string gone by the time it fires. The op is looked up at that
  // moment, and a missing one, or one with parameters, is silently ignored.
  engine().addInvoke(this, name, delay, rate, [self, name] {
    Component* c = self.get();
    if (!c) return;
    if (const OpInfo* o = c->classInfo().op(name); o && o->args.empty()) o->call(*c, {});
  });
}

void Component::invoke(std::string name, float delay, std::function<void()> fn, float rate) {
  engine().addInvoke(this, std::move(name), delay, rate, std::move(fn));
}
void Component::cancelInvoke() {
  engine().cancelInvokes(this, "", true);
}
void Component::cancelInvoke(std::string_view name) {
  engine().cancelInvokes(this, name, false);
}
bool Component::isInvoking(std::string_view name) const {
  return engine().isInvoking(this, name);
}

}  // namespace rl
