/*
 * Turns a word from a script into a pointer into the running engine. resolveTarget picks a lookup
 * from the shape of the word: the player tag, a class, a path, a reference field or a bare name.
 * parseMember splits a member word, and componentFor, fieldFor and opOf use the pieces to find the
 * component and then its field or operation. The lookups are mutually recursive: a member word may
 * carry a target, and a target may itself be a reference field. Nothing found is cached, so each
 * call searches the scene as it is at that moment, and a failure leaves as ScriptError.
 */
#include "app/targets.h"

#include <functional>

#include "app/errors.h"
#include "app/game_view.h"
#include "app/screen.h"
#include "app/tokens.h"

namespace rl::app {

namespace {

// Every object of the scene and of the objects kept across loads, active or not, in scene order.
void forEachObject(Engine& e, const std::function<void(GameObject*)>& fn) {
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    // Leaving here skips the children too, so a destroyed object hides its whole subtree.
    // Otherwise a parent comes before its children, which fixes what "first" means to the callers.
    if (g->destroyed()) return;
    fn(g);
    for (size_t i = 0; i < g->childCount(); ++i) walk(g->child(i));
  };
  for (Realm r : {Realm::Scene, Realm::Persistent})
    for (size_t i = 0; i < e.roots(r).size(); ++i) walk(e.roots(r)[i].get());
}

std::string sceneText(Engine& e) {
  return e.activeSceneName().empty() ? std::string("(no scene loaded)") : "scene " + e.activeSceneName();
}

// Follows the steps with a set of candidates instead of one object, because siblings and roots may
// share a name. With two roots named A of which one has a child B, "A/B" narrows the set to one
// and succeeds; ambiguity is judged after the last step.
GameObject* byPath(Engine& e, std::string_view word) {
  std::string_view path = word;
  // One leading slash is optional. It lets a root be written as a path: "/Menu" comes here, while
  // "Menu" is looked up as a bare name.
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  std::vector<std::string_view> steps;
  while (true) {
    size_t slash = path.find('/');
    steps.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  for (auto s : steps)
    if (s.empty()) throw ScriptError("bad path '" + std::string(word) + "': empty step");
  std::vector<GameObject*> level;
  for (Realm r : {Realm::Scene, Realm::Persistent})
    for (auto& root : e.roots(r))
      if (!root->destroyed() && root->name() == steps[0]) level.push_back(root.get());
  if (level.empty())
    throw ScriptError("no root object named '" + std::string(steps[0]) + "' in " + sceneText(e));
  std::string walked(steps[0]);
  for (size_t i = 1; i < steps.size(); ++i) {
    std::vector<GameObject*> next;
    for (GameObject* g : level)
      for (auto& c : g->children())
        if (!c->destroyed() && c->name() == steps[i]) next.push_back(c.get());
    if (next.empty()) {
      std::string kids;
      for (GameObject* g : level)
        for (auto& c : g->children()) kids += (kids.empty() ? "" : ", ") + c->name();
      throw ScriptError("'" + walked + "' has no child named '" + std::string(steps[i]) + "'" +
                        (kids.empty() ? " (it has no children)" : " (children: " + kids + ")"));
    }
    walked += "/" + std::string(steps[i]);
    level = std::move(next);
  }
  if (level.size() > 1)
    throw ScriptError(std::to_string(level.size()) + " objects are at path '" + std::string(word) + "'");
  return level[0];
}

std::string pathList(const std::vector<GameObject*>& v, size_t most) {
  std::string s;
  for (size_t i = 0; i < v.size() && i < most; ++i) s += (i ? ", " : "") + pathOf(v[i]);
  if (v.size() > most) s += ", ...";
  return s;
}

// Narrows the matches in stages and stops at the first stage that leaves exactly one: the whole
// scene, then the active objects, then for Purpose::Act those that accept input. What remains
// ambiguous is reported with paths that can be typed instead.
GameObject* byName(Engine& e, std::string_view name, Purpose purpose) {
  std::vector<GameObject*> found;
  forEachObject(e, [&](GameObject* g) {
    if (g->name() == name) found.push_back(g);
  });
  if (found.empty()) {
    // Tried after the name search came up empty, so an object really named "2" wins over the
    // second widget. Numbers count from 1: "1" is numbered[0], and "0" is refused.
    if (purpose == Purpose::Act && isIntegerText(name)) {
      const auto numbered = numberedWidgets(e);
      const int n = *parseInt(name);
      if (n >= 1 && size_t(n) <= numbered.size()) return numbered[size_t(n - 1)];
      throw ScriptError("there is no widget numbered " + std::string(name) + " on the screen (" +
                        (numbered.empty() ? std::string("none is numbered")
                                          : "show numbers 1 to " + std::to_string(numbered.size())) +
                        ")");
    }
    throw ScriptError("no object named '" + std::string(name) + "' in " + sceneText(e));
  }
  if (found.size() == 1) return found[0];
  // Hidden copies (the same button on every closed panel) do not count against the one on screen.
  std::vector<GameObject*> visible, hidden;
  for (GameObject* g : found) (g->activeInHierarchy() ? visible : hidden).push_back(g);
  if (visible.size() == 1) return visible[0];
  if (purpose == Purpose::Act && visible.size() > 1) {
    std::vector<GameObject*> usable;
    for (GameObject* g : visible)
      if (acceptsInput(*g)) usable.push_back(g);
    if (usable.size() == 1) return usable[0];
  }
  const std::string n = std::to_string(found.size());
  if (visible.empty()) {
    // At least two objects matched and none is visible, so hidden[0] exists. The reason is asked
    // for that first one; when it is empty, the advice is to write a path.
    const std::string wait = purpose == Purpose::Act ? whyNotYet(e, *hidden[0]) : std::string();
    throw ScriptError(n + " objects are named '" + std::string(name) + "' and none is active in the scene (" +
                      pathList(hidden, 4) + ")" + (wait.empty() ? "; write a path" : "; " + wait));
  }
  throw ScriptError(std::to_string(visible.size()) + " visible objects are named '" + std::string(name) +
                    "': " + pathList(visible, 8) +
                    (hidden.empty() ? "" : " (and " + std::to_string(hidden.size()) + " hidden)") +
                    "; write one of these paths");
}

GameObject* byField(Engine& e, const MemberSpec& m) {
  FieldRef ref = fieldFor(e, m);
  const FieldInfo& f = *ref.field;
  const Kind kind = f.type.kind == Kind::List ? f.type.elem : f.type.kind;
  if (kind != Kind::Ref)
    throw ScriptError(m.cls + "." + m.member + " is " + f.type.describe() + ", not a reference to an object");
  Value v = f.get(*ref.host);
  if (f.type.kind == Kind::List) {
    if (!m.index)
      throw ScriptError(m.cls + "." + m.member + " is a list: write " + m.cls + "." + m.member + "[i]");
    const auto& l = v.as<ValueList>();
    if (*m.index < 0 || size_t(*m.index) >= l.size())
      throw ScriptError(m.text + ": index " + std::to_string(*m.index) + " is out of range (the list has " +
                        std::to_string(l.size()) + " entries)");
    Value entry = l[size_t(*m.index)];  // copied out before v, which holds the list, is overwritten
    v = std::move(entry);
  } else if (m.index) {
    throw ScriptError(m.cls + "." + m.member + " is not a list: drop the [" + std::to_string(*m.index) + "]");
  }
  // An empty handle and a destroyed object both give null here; a reference to a component gives
  // the object that carries it.
  GameObject* g = objectOf(v);
  if (!g) throw ScriptError(m.text + " refers to no object");
  if (g->realm() == Realm::Template)
    throw ScriptError(m.text + " refers to the template '" + g->name() + "', not to a scene object");
  return g;
}

}  // namespace

const ClassInfo& classNamed(std::string_view name) {
  const ClassInfo* ci = registry::byName(name);
  if (!ci) throw ScriptError("no class named '" + std::string(name) + "'");
  return *ci;
}

// The order of the tests settles words that fit several forms. A slash is looked for before a dot,
// so "Panel/v1.2" is a path, and a dot counts only when a registered class stands before it, so an
// object named "Door.old" is still found by name unless Door is a class.
GameObject* resolveTarget(Engine& e, std::string_view word, Purpose purpose) {
  if (word.empty()) throw ScriptError("empty target");
  if (word == "Player") {
    if (GameObject* g = e.findWithTag("Player")) return g;
    GameObject* any = nullptr;
    forEachObject(e, [&](GameObject* g) {
      if (!any && g->tag == "Player") any = g;
    });
    if (!any) throw ScriptError("no object is tagged Player in " + sceneText(e));
    return any;
  }
  if (word.front() == '#') {
    const ClassInfo& ci = classNamed(word.substr(1));
    GameObject* found = nullptr;
    // This is the engine's own walk, not the helper above; its callback returns false once an
    // object is found.
    e.forEachObject([&](GameObject* g) {
      if (!g->destroyed() && g->getByClass(ci)) found = g;
      return found == nullptr;
    });
    if (!found) throw ScriptError("no object active in " + sceneText(e) + " carries a " + ci.name);
    return found;
  }
  if (word.find('/') != std::string_view::npos) return byPath(e, word);
  size_t dot = word.find('.');
  if (dot != std::string_view::npos && registry::byName(word.substr(0, dot)))
    return byField(e, parseMember(word));
  return byName(e, word, purpose);
}

Component* componentOn(GameObject* g, const ClassInfo& ci) {
  Component* c = g->getByClass(ci);
  if (!c) {
    std::string have;
    for (auto& comp : g->components()) have += (have.empty() ? "" : ", ") + registry::of(*comp).name;
    throw ScriptError("'" + pathOf(g) + "' has no " + ci.name + " (it has " +
                      (have.empty() ? "no components" : have) + ")");
  }
  return c;
}

Component* chooseComponent(Engine& e, const ClassInfo& ci) {
  Component* active = nullptr;
  Component* any = nullptr;
  forEachObject(e, [&](GameObject* g) {
    // The walk has no way to stop early, so once an active carrier is found the remaining calls
    // return at once.
    if (active) return;
    Component* c = g->getByClass(ci);
    if (!c) return;
    if (!any) any = c;
    if (g->activeInHierarchy()) active = c;
  });
  if (active) return active;
  if (any) return any;
  throw ScriptError("no " + ci.name + " in " + sceneText(e));
}

// "Canvas/Menu:Lamp.items[2]" gives target "Canvas/Menu", cls "Lamp", member "items" and index 2.
// Just the form is checked; whether such a class or member exists is found out by the lookups that
// take the result.
MemberSpec parseMember(std::string_view word) {
  MemberSpec m;
  m.text = std::string(word);
  std::string_view rest = word;
  // The last colon splits, so a target may contain colons itself. With the target cut off, dots
  // inside it cannot be taken for the one after the class.
  size_t colon = rest.rfind(':');
  if (colon != std::string_view::npos) {
    m.target = std::string(rest.substr(0, colon));
    rest.remove_prefix(colon + 1);
    if (m.target.empty()) throw ScriptError("'" + m.text + "': empty target before ':'");
  }
  size_t dot = rest.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size())
    throw ScriptError("'" + m.text + "' is not of the form [TARGET:]Class.member");
  m.cls = std::string(rest.substr(0, dot));
  std::string_view member = rest.substr(dot + 1);
  if (!member.empty() && member.back() == ']') {
    size_t open = member.find('[');
    if (open == std::string_view::npos) throw ScriptError("'" + m.text + "': ']' without '['");
    // In "items[2]" open is 5 and the size 8, so one character from position 6 is read.
    auto idx = parseInt(member.substr(open + 1, member.size() - open - 2));
    if (!idx || *idx < 0) throw ScriptError("'" + m.text + "': the index must be a whole number >= 0");
    m.index = *idx;
    member = member.substr(0, open);
  }
  if (member.empty()) throw ScriptError("'" + m.text + "' names no member");
  m.member = std::string(member);
  return m;
}

Component* componentFor(Engine& e, const MemberSpec& m) {
  const ClassInfo& ci = classNamed(m.cls);
  if (!m.target.empty()) return componentOn(resolveTarget(e, m.target), ci);
  return chooseComponent(e, ci);
}

const FieldInfo& fieldOf(const Component& c, const MemberSpec& m) {
  const ClassInfo& ci = registry::of(c);
  if (const FieldInfo* f = ci.field(m.member)) return *f;
  std::string names;
  for (const FieldInfo* f : ci.allFields()) names += (names.empty() ? "" : ", ") + f->name;
  throw ScriptError(ci.name + " has no field '" + m.member + "'" +
                    (names.empty() ? "" : " (fields: " + names + ")"));
}

// An instance field needs a component to be read on. A static one written without a target takes a
// component if there is one and otherwise the shared placeholder; with a target the component must
// exist.
FieldRef fieldFor(Engine& e, const MemberSpec& m) {
  if (m.target.empty()) {
    const ClassInfo& ci = classNamed(m.cls);
    if (const FieldInfo* f = ci.field(m.member); f && f->isStatic) {
      Component* c = nullptr;
      // Finding no component is no failure here: c stays null and the placeholder is used.
      try {
        c = chooseComponent(e, ci);
      } catch (const ScriptError&) {
      }
      // The accessors of a class-wide field never look at the object they are given.
      static Object* const placeholder = new Object();
      return {c ? static_cast<Object*>(c) : placeholder, f};
    }
  }
  Component* c = componentFor(e, m);
  return {c, &fieldOf(*c, m)};
}

const OpInfo& opOf(const Component& c, const MemberSpec& m) {
  const ClassInfo& ci = registry::of(c);
  if (const OpInfo* o = ci.op(m.member)) return *o;
  std::string names;
  for (const ClassInfo* k = &ci; k; k = k->base)
    for (auto& o : k->ops) names += (names.empty() ? "" : ", ") + o.name;
  throw ScriptError(ci.name + " has no operation '" + m.member + "'" +
                    (names.empty() ? "" : " (operations: " + names + ")"));
}

// With a settings field "best" holding "score", "@best" gives "score" and "@best+3" gives
// "score3". A key without '@' is returned as written.
std::string resolveKey(Engine& e, std::string_view key) {
  if (key.empty()) throw ScriptError("empty key");
  if (key.front() != '@') return std::string(key);
  std::string_view field = key.substr(1);
  std::optional<int> suffix;
  if (size_t plus = field.rfind('+'); plus != std::string_view::npos) {
    suffix = parseInt(field.substr(plus + 1));
    // parseInt takes a sign of its own, so "+-3" and "++3" are ruled out by looking at the
    // character after the plus. A parsed suffix guarantees that this character exists.
    if (!suffix || field[plus + 1] == '-' || field[plus + 1] == '+')
      throw ScriptError("'" + std::string(key) + "': after '+' comes a whole number >= 0");
    field = field.substr(0, plus);
  }
  // The first asset of this class or of one derived from it is used. If the class is not
  // registered, asset stays null and the same error is thrown.
  const ClassInfo* settings = registry::byName("_playerPrefsController");
  Asset* asset = nullptr;
  if (settings)
    for (auto& a : e.assets())
      if (registry::of(*a).isA(*settings)) {
        asset = a.get();
        break;
      }
  if (!asset)
    throw ScriptError("'" + std::string(key) + "': the content has no _playerPrefsController settings asset");
  const FieldInfo* f = registry::of(*asset).field(field);
  if (!f)
    throw ScriptError("'" + std::string(key) + "': the settings asset has no field '" + std::string(field) +
                      "'");
  Value v = f->get(*asset);
  if (!v.is<std::string>())
    throw ScriptError("'" + std::string(key) + "': settings field '" + std::string(field) +
                      "' is not a string");
  if (v.as<std::string>().empty())
    throw ScriptError("'" + std::string(key) + "': settings field '" + std::string(field) + "' is empty");
  return v.as<std::string>() + (suffix ? std::to_string(*suffix) : "");
}

// Built from the object up to its root, each parent's name put in front. The form is the one
// byPath reads, though twins on the same path share it.
std::string pathOf(const GameObject* g) {
  if (!g) return "none";
  std::string p = g->name();
  for (const GameObject* q = g->parent(); q; q = q->parent()) p = q->name() + "/" + p;
  return p;
}

// A component is answered with its object, so the callers need not tell the two apart. An asset is
// neither and gives null, as does an object marked destroyed whose handle still resolves.
GameObject* objectOf(const Value& v) {
  if (!v.is<Handle>()) return nullptr;
  Object* o = detail::resolve(v.as<Handle>());
  if (auto* g = dynamic_cast<GameObject*>(o)) return g->destroyed() ? nullptr : g;
  if (auto* c = dynamic_cast<Component*>(o)) return c->destroyed() ? nullptr : c->gameObject();
  return nullptr;
}

}  // namespace rl::app
