/*
 * Keeps the run-time table of reflected classes and turns loosely typed Values into checked
 * references and bindings. An entry is created by C++ type, filled in by its caller, then
 * published under its name; until it has a name, lookups by type treat it as unknown. Field and
 * operation lookups climb from a class to its bases. The helpers in detail lean on the same table,
 * both to decide whether an object fits a wanted class and to word their errors.
 */
#include "engine/reflect.h"

#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "engine/object.h"

namespace rl {

// The pointer leads into items, so it holds only while items is unchanged. If two names share a
// value, the first listed wins.
const std::string* EnumInfo::nameOf(int v) const {
  for (auto& [n, x] : items)
    if (x == v) return &n;
  return nullptr;
}
const int* EnumInfo::valueOf(std::string_view n) const {
  for (auto& [k, x] : items)
    if (k == n) return &x;
  return nullptr;
}

namespace {
const char* kindName(Kind k) {
  switch (k) {
    case Kind::None:
      return "none";
    case Kind::Bool:
      return "bool";
    case Kind::Int:
      return "int";
    case Kind::Float:
      return "float";
    case Kind::String:
      return "string";
    case Kind::Vec3:
      return "vector";
    case Kind::Color:
      return "colour";
    case Kind::Enum:
      return "enumeration";
    case Kind::Ref:
      return "reference";
    case Kind::List:
      return "list";
    case Kind::Binding:
      return "binding";
  }
  return "?";
}
// Falls back to the implementation's own type name, so an error can be worded even for an
// unregistered class.
std::string refName(std::type_index t) {
  if (const ClassInfo* ci = registry::byType(t)) return ci->name;
  return t.name();
}
}  // namespace

std::string TypeDesc::describe() const {
  if (kind == Kind::Ref) return "reference to " + refName(refType);
  if (kind == Kind::Enum) return "enumeration " + (enumInfo ? enumInfo->name : std::string("?"));
  if (kind == Kind::List) {
    // A list keeps its element's class or enumeration in its own refType and enumInfo, so they are
    // copied into a description of one element.
    TypeDesc e;
    e.kind = elem;
    e.refType = refType;
    e.enumInfo = enumInfo;
    return "list of " + e.describe();
  }
  return kindName(kind);
}

// Comparing addresses is enough because the registry holds one ClassInfo per type. A class counts
// as being itself.
bool ClassInfo::isA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == &other) return true;
  return false;
}
// The most derived class is searched first, so its field hides a base's field of the same name.
const FieldInfo* ClassInfo::field(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}
const OpInfo* ClassInfo::op(std::string_view n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (auto& o : c->ops)
      if (o.name == n) return &o;
  return nullptr;
}
// Base fields come first: for C over B over A, inserting at the front yields A, B, C. Unlike
// field(), a name declared at two levels appears twice.
std::vector<const FieldInfo*> ClassInfo::allFields() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->base) chain.insert(chain.begin(), c);
  std::vector<const FieldInfo*> out;
  for (auto* c : chain)
    for (auto& f : c->fields) out.push_back(&f);
  return out;
}

namespace registry {
namespace {
// byType owns the entries and byName only borrows them. Holding them by unique_ptr keeps their
// addresses fixed when the map rehashes, which base links and remembered pointers rely on.
struct Tables {
  std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> byType;
  std::unordered_map<std::string, ClassInfo*> byName;
};
// Built on first call, so registration may run during static initialization in any order.
Tables& tables() {
  static Tables t;
  return t;
}
}  // namespace

ClassInfo& ofType(std::type_index t) {
  auto& m = tables().byType;
  auto it = m.find(t);
  if (it == m.end()) {
    auto ci = std::make_unique<ClassInfo>();
    ci->type = t;
    it = m.emplace(t, std::move(ci)).first;
  }
  return *it->second;
}
const ClassInfo* byName(std::string_view name) {
  auto& m = tables().byName;
  auto it = m.find(std::string(name));
  return it == m.end() ? nullptr : it->second;
}
const ClassInfo* byType(std::type_index t) {
  // Hashing a type_index hashes the mangled name, and loading a scene asks this for every
  // component and reference: the answer is remembered by the address of the name, which no two
  // types share. Entries are never removed, so the remembered pointer stays good; whether the class
  // has registered its name yet is read at every call.
  thread_local std::unordered_map<const char*, const ClassInfo*> known;
  const ClassInfo* ci = nullptr;
  if (auto k = known.find(t.name()); k != known.end()) {
    ci = k->second;
  } else {
    auto& m = tables().byType;
    auto it = m.find(t);
    // A miss is not remembered, since ofType may add the type later.
    if (it == m.end()) return nullptr;
    ci = it->second.get();
    known.emplace(t.name(), ci);
  }
  return ci->name.empty() ? nullptr : ci;
}
// Looks up the object's exact dynamic type; an unregistered subclass throws even if its base is
// registered.
const ClassInfo& of(const Object& o) {
  if (const ClassInfo* ci = byType(typeid(o))) return *ci;
  throw std::logic_error(std::string("class not registered for reflection: ") + typeid(o).name());
}
// Holds only classes with a published name, in no particular order.
std::vector<const ClassInfo*> all() {
  std::vector<const ClassInfo*> out;
  for (auto& [n, ci] : tables().byName) out.push_back(ci);
  return out;
}
// The name must be set beforehand. Registering a second class under the same name replaces the
// first here, though the first is still found by type.
void registerName(ClassInfo& ci) {
  tables().byName[ci.name] = &ci;
}
}  // namespace registry

namespace detail {
std::string typeMismatch(const TypeDesc& want, const Value& got) {
  // Indexed by the Value variant's alternative, so the order must match its declaration.
  static const char* names[] = {"nothing", "bool",   "int",       "float", "string",
                                "vector",  "colour", "reference", "list"};
  std::string out = "expected " + want.describe() + ", got " + names[got.v.index()];
  if (!got.isNone()) out.append(" ").append(got.toString());
  return out;
}

static bool objectIsA(Object* o, std::type_index want) {
  const ClassInfo* w = registry::byType(want);
  if (!w) return false;
  const ClassInfo* c = registry::byType(typeid(*o));
  return c && c->isA(*w);
}

// Writes out only on success; after a failure it keeps its old value.
bool refAssign(const Value& v, Handle& out, std::type_index want, std::string* err) {
  if (v.isNone()) {
    out = {};
    return true;
  }
  if (!v.is<Handle>()) {
    if (err) *err = "expected a reference to " + refName(want) + ", got " + v.toString();
    return false;
  }
  Handle h = v.as<Handle>();
  if (!h) {
    out = {};
    return true;
  }
  Object* o = resolve(h);
  if (!o) {
    out = {};
    return true;  // a reference to something gone reads as none
  }
  if (!objectIsA(o, want)) {
    // A game object given where a component is wanted: take its first component of that class,
    // as the editor does when an object is dropped on a component field.
    if (auto* g = dynamic_cast<GameObject*>(o)) {
      if (const ClassInfo* w = registry::byType(want)) {
        if (Component* c = g->getByClass(*w)) {
          out = c->handle();
          return true;
        }
      }
    }
    // And a component where an object is wanted stands for its object.
    if (auto* c = dynamic_cast<Component*>(o);
        c && want == std::type_index(typeid(GameObject)) && c->gameObject()) {
      out = c->gameObject()->handle();
      return true;
    }
    if (err)
      *err = "expected a reference to " + refName(want) + ", got " + refName(typeid(*o)) + " '" + o->name() +
             "'";
    return false;
  }
  out = h;
  return true;
}

namespace {
std::vector<std::function<void()>>& classWideResets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void addClassWideReset(std::function<void()> reset) {
  classWideResets().push_back(std::move(reset));
}

// Runs in the order added. A reset must not add another, as growing the vector would break this
// loop.
void resetClassWideFields() {
  for (auto& reset : classWideResets()) reset();
}

// Expects a list of target, operation name, argument, dynamic flag and optionally an argument
// field name. A value that is not a list gives n = 0 and fails before any element is read. A flag
// that is not a bool reads as false, and out is untouched on failure.
bool bindingFromValue(const Value& v, Binding& out, std::string* err) {
  const size_t n = v.is<ValueList>() ? v.as<ValueList>().size() : 0;
  if ((n != 4 && n != 5) || !v.as<ValueList>()[1].is<std::string>() ||
      (n == 5 && !v.as<ValueList>()[4].is<std::string>())) {
    if (err) *err = typeMismatch(typeOf<Binding>(), v);
    return false;
  }
  const ValueList& l = v.as<ValueList>();
  Handle h;
  if (!refAssign(l[0], h, typeid(GameObject), err)) return false;
  out.target = Ref<GameObject>::fromHandle(h);
  out.op = l[1].as<std::string>();
  out.arg = l[2];
  out.dynamic = l[3].is<bool>() && l[3].as<bool>();
  out.argField = n == 5 ? l[4].as<std::string>() : std::string();
  return true;
}

// A reference to the wrong class throws with refAssign's message, while none or a vanished object
// goes on as an empty handle.
Object* resolveArgObject(const Value& v, std::type_index want) {
  Handle h;
  std::string err;
  if (!refAssign(v, h, want, &err)) throw std::invalid_argument(err);
  return resolve(h);
}
}  // namespace detail

}  // namespace rl
