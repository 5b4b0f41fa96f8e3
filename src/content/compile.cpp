/*
 * Checks JSON content against the registered classes and produces specs for objects, components,
 * assets and field values. object() recurses through children and calls component() and
 * override_(), and reflected fields go through value(), which hands references to ref() and
 * bindings to binding(). Literals are converted at once, while references stay symbolic until the
 * Builder resolves them. Along the way the compiler collects ids and their uses, so finish() has
 * to be called after the last object to match them. The first problem found is thrown as a
 * ContentError with a JSON pointer to the spot.
 */
#include "content/compile.h"

#include <climits>
#include <cmath>

#include "content/content.h"
#include "engine/audio.h"
#include "engine/engine.h"

namespace rl::content {

namespace {
// An empty pointer stands for the file as a whole and is left out, giving "a.json: reason" instead
// of "a.json: /x: reason".
std::string joinWhat(const std::string& file, const std::string& pointer, const std::string& reason) {
  return pointer.empty() ? file + ": " + reason : file + ": " + pointer + ": " + reason;
}
}  // namespace

// The base class is initialised before the members, so joinWhat() reads the three strings before
// they are moved from.
ContentError::ContentError(std::string f, std::string p, std::string r)
    : std::runtime_error(joinWhat(f, p, r)),
      file(std::move(f)),
      pointer(std::move(p)),
      reason(std::move(r)) {}

namespace detail {

// Looked up once, on the first call, and kept from then on. The four classes must be registered
// before that, since a null result would be kept too.
const BaseClasses& BaseClasses::get() {
  static const BaseClasses b{registry::byType(typeid(Object)), registry::byType(typeid(GameObject)),
                             registry::byType(typeid(Component)), registry::byType(typeid(Asset))};
  return b;
}

// One name may stand for assets of several classes, so a single fitting class among them is
// enough. A null want accepts any.
bool Names::hasAsset(const std::string& name, const ClassInfo* want) const {
  auto it = assets.find(name);
  if (it == assets.end()) return false;
  for (const ClassInfo* c : it->second)
    if (!want || c->isA(*want)) return true;
  return false;
}

// Escapes the key as JSON Pointer requires, since a bare '/' would read as another level: key a/b
// under /x gives /x/a~1b, and '~' becomes ~0. The reserved size is only a start, as escapes make
// the text longer.
std::string childPointer(const std::string& ptr, std::string_view key) {
  std::string out = ptr;
  out.reserve(ptr.size() + key.size() + 1);
  out += '/';
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string childPointer(const std::string& ptr, size_t index) {
  return ptr + "/" + std::to_string(index);
}

namespace {

// For keys that are not reflected fields, such as "name" or "enabled", so that mismatch() has a
// type to describe.
TypeDesc plain(Kind k) {
  TypeDesc t;
  t.kind = k;
  return t;
}

// The JSON value as the Value reflection would have been given, for its mismatch text.
Value natural(const Json& j) {
  switch (j.type()) {
    case Json::value_t::boolean:
      return Value(j.get<bool>());
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      // Unsigned numbers are compared as uint64_t, because one above the int64_t range would wrap
      // to a negative value and could seem to fit an int. What does not fit an int is shown as a
      // double.
      if (j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(INT_MAX)
                                 : (j.get<int64_t>() >= INT_MIN && j.get<int64_t>() <= INT_MAX))
        return Value(int(j.get<int64_t>()));
      return Value(j.get<double>());
    }
    case Json::value_t::number_float:
      return Value(j.get<double>());
    case Json::value_t::string:
      return Value(j.get<std::string>());
    case Json::value_t::array: {
      ValueList l;
      // An object inside a list has no Value form here, so a placeholder text takes its position.
      for (auto& e : j) l.push_back(e.is_object() ? Value(std::string("{...}")) : natural(e));
      return Value(std::move(l));
    }
    default:
      return Value();
  }
}

// Accepts a float that is whole, so 3.0 gives 3, while 3.5 and 2147483648 give nothing.
std::optional<int> wholeInt(const Json& j) {
  // is_number_integer() is true for unsigned numbers as well, so they have to be taken first to
  // get their own range check.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > uint64_t(INT_MAX)) return std::nullopt;
    return int(j.get<uint64_t>());
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return int(v);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // The range is tested before the cast, since converting a double outside the range of int is
    // undefined.
    if (!std::isfinite(d) || std::floor(d) != d || d < INT_MIN || d > INT_MAX) return std::nullopt;
    return int(d);
  }
  return std::nullopt;
}

// out may be partly written on failure: [1, 2, "x"] sets two entries before it returns false. A
// wrong length fails before any write, and the colour case in value() relies on that.
bool numbers(const Json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = float(j[i].get<double>());
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<glm::vec4> hexColour(const std::string& s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  glm::vec4 c{0, 0, 0, 1};
  // i stands just before each digit pair, which also steps over the '#'. "#FF8000" runs for i = 0,
  // 2 and 4 and gives 255, 128 and 0, each divided by 255; alpha keeps its 1 unless a fourth pair
  // sets it.
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[int(i / 2)] = float(hi * 16 + lo) / 255.f;
  }
  return c;
}

std::string shortDump(const Json& j) {
  std::string s = j.dump();
  return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

const char* kObjectKeys =
    "name, id, tag, active, layer, position, rotation, scale, components, children, template, overrides";

}  // namespace

std::string mismatch(const TypeDesc& t, const Json& j) {
  // natural() has no form for an object and would turn it into an empty Value, so objects are
  // described from their JSON.
  if (j.is_object()) return "expected " + t.describe() + ", got object " + shortDump(j);
  return rl::detail::typeMismatch(t, natural(j));
}

Compiler::Compiler(std::string file, Where where, const Names* names)
    : file_(std::move(file)), where_(where), names_(names) {}

// Does not return, so the code following a check may rely on what was checked.
void Compiler::fail(const std::string& ptr, std::string reason) const {
  throw ContentError(file_, ptr, std::move(reason));
}

PathRef Compiler::path(const std::string& text, const std::string& ptr) {
  PathRef p;
  p.text = text;
  std::string body = text;
  size_t colon = text.rfind(':');
  size_t slash = text.rfind('/');
  // Only a colon after the last slash starts a class name, so "./A:B/C" has none. In "./A:B" the
  // class is B and the body is "./A".
  if (colon != std::string::npos && (slash == std::string::npos || colon > slash)) {
    std::string cls = text.substr(colon + 1);
    body = text.substr(0, colon);
    p.cls = registry::byName(cls);
    if (!p.cls) fail(ptr, "unknown class '" + cls + "' in reference '" + text + "'");
    if (!p.cls->isA(*BaseClasses::get().component))
      fail(ptr, "'" + cls + "' in reference '" + text + "' is not a component class");
  }
  auto split = [&](std::string_view s) {
    size_t start = 0;
    // Running up to and including the size gives an ending slash its own empty step: "A/" yields
    // A, then an empty step at start 2, which is refused. "A/B" stops cleanly with start at 4.
    while (start <= s.size()) {
      size_t end = s.find('/', start);
      if (end == std::string_view::npos) end = s.size();
      std::string_view step = s.substr(start, end - start);
      if (step.empty()) fail(ptr, "empty name in reference path '" + text + "'");
      p.steps.emplace_back(step);
      start = end + 1;
    }
  };
  if (body.empty()) fail(ptr, "empty reference path");
  if (body[0] == '@') {
    p.base = PathRef::Base::Id;
    size_t s = body.find('/');
    // For "@door/Lock", s is 5 and the id is the 4 characters after '@'; what follows the slash
    // becomes the steps. Without a slash the id runs to the end.
    p.id = body.substr(1, s == std::string::npos ? std::string::npos : s - 1);
    if (p.id.empty()) fail(ptr, "reference '" + text + "' names no id after '@'");
    if (s != std::string::npos) split(std::string_view(body).substr(s + 1));
    idUses_.push_back({p.id, ptr, template_});
  } else if (body[0] == '/') {
    if (where_ == Where::Template)
      fail(ptr, "absolute path '" + text +
                    "' in a template: a template refers to its own objects with './', '../' or '@id'");
    p.base = PathRef::Base::Root;
    split(std::string_view(body).substr(1));
  } else if (body == "." || body == ".." || body.starts_with("./") || body.starts_with("../")) {
    p.base = PathRef::Base::Self;
    split(body);
  } else {
    fail(ptr, "reference path '" + text + "' must start with '/', './', '../' or '@'");
  }
  return p;
}

// The cases that fill v.literal leave v.kind at its initial value, and the Builder assigns such
// values in its first pass. References and bindings return a spec with a kind of their own.
ValueSpec Compiler::value(const TypeDesc& t, const Json& j, const std::string& ptr) {
  ValueSpec v;
  v.pointer = ptr;
  switch (t.kind) {
    case Kind::Bool:
      if (!j.is_boolean()) fail(ptr, mismatch(t, j));
      v.literal = Value(j.get<bool>());
      break;
    case Kind::Int: {
      auto i = wholeInt(j);
      if (!i) fail(ptr, mismatch(t, j));
      v.literal = Value(*i);
      break;
    }
    case Kind::Float:
      if (!j.is_number()) fail(ptr, mismatch(t, j));
      v.literal = Value(float(j.get<double>()));
      break;
    case Kind::String:
      if (!j.is_string()) fail(ptr, mismatch(t, j));
      v.literal = Value(j.get<std::string>());
      break;
    case Kind::Enum: {
      // A whole number is taken as the value itself, and a string is looked up among the item
      // names. Without enumInfo only numbers are accepted.
      if (auto i = wholeInt(j)) {
        v.literal = Value(*i);
      } else if (j.is_string() && t.enumInfo && t.enumInfo->valueOf(j.get<std::string>())) {
        v.literal = Value(*t.enumInfo->valueOf(j.get<std::string>()));
      } else {
        std::string names;
        if (t.enumInfo)
          for (auto& [n, x] : t.enumInfo->items) names += (names.empty() ? "" : ", ") + n;
        fail(ptr, mismatch(t, j) + " (one of: " + names + ")");
      }
      break;
    }
    case Kind::Vec3: {
      float f[3];
      if (!numbers(j, 3, f)) fail(ptr, mismatch(t, j));
      v.literal = Value(glm::vec3(f[0], f[1], f[2]));
      break;
    }
    case Kind::Color: {
      // Alpha starts at 1 for the form with three numbers. Trying length 3 first does not disturb
      // a list of four, since a wrong length writes nothing. A string that is no hex colour ends
      // in the error as well.
      float f[4] = {0, 0, 0, 1};
      std::optional<glm::vec4> hex;
      if (j.is_string()) hex = hexColour(j.get<std::string>());
      if (hex)
        v.literal = Value(*hex);
      else if (numbers(j, 3, f) || numbers(j, 4, f))
        v.literal = Value(glm::vec4(f[0], f[1], f[2], f[3]));
      else
        fail(ptr, mismatch(t, j) + " (write [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\")");
      break;
    }
    case Kind::Ref:
      return ref(t, j, ptr);
    case Kind::Binding:
      return binding(j, ptr);
    case Kind::List: {
      if (!j.is_array()) fail(ptr, mismatch(t, j));
      // Elements share the list's refType and enumInfo; only their kind comes from elem.
      TypeDesc e;
      e.kind = t.elem;
      e.refType = t.refType;
      e.enumInfo = t.enumInfo;
      bool literal = true;
      v.items.reserve(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        v.items.push_back(value(e, j[i], childPointer(ptr, i)));
        literal = literal && v.items.back().kind == ValueSpec::Kind::Literal;
      }
      // A list of literals, or an empty one, folds into one literal that can be set in the first
      // pass. A single path or binding makes the whole list wait, as in [null, "./A"], where null
      // alone would be a literal.
      if (literal) {
        ValueList l;
        l.reserve(v.items.size());
        for (auto& it : v.items) l.push_back(std::move(it.literal));
        v.items.clear();
        v.literal = Value(std::move(l));
      } else {
        v.kind = ValueSpec::Kind::List;
      }
      break;
    }
    case Kind::None:
      fail(ptr, "the field has no type content can set");
  }
  return v;
}

ValueSpec Compiler::ref(const TypeDesc& t, const Json& j, const std::string& ptr) {
  const BaseClasses& b = BaseClasses::get();
  const ClassInfo* want = registry::byType(t.refType);
  if (!want) fail(ptr, "the field refers to a class that is not registered for reflection");
  ValueSpec v;
  v.pointer = ptr;
  v.want = want;
  if (j.is_null()) {
    // An empty handle needs no lookup, so null is a literal even for a reference.
    v.literal = Value(Handle{});
    return v;
  }
  const bool wantsAsset = want->isA(*b.asset);
  const bool anyObject = want == b.object;
  if (j.is_string()) {
    if (wantsAsset)
      fail(ptr, mismatch(t, j) + " (an asset is written { \"asset\": " + Json(j).dump() + " })");
    if (where_ == Where::Asset) fail(ptr, "an asset cannot refer to objects by path");
    v.kind = ValueSpec::Kind::Path;
    v.path = path(j.get<std::string>(), ptr);
    // A class after ':' must be the field's class or derived from it, and a field of type Object
    // takes any component. Without one the check waits for the build, where refTo() looks for a
    // component of the wanted class.
    if (v.path.cls) {
      if (want->isA(*b.gameObject))
        fail(ptr,
             "reference '" + v.path.text + "' names a component class, but the field refers to a GameObject");
      if (!anyObject && !v.path.cls->isA(*want))
        fail(ptr, "reference '" + v.path.text + "': " + v.path.cls->name + " is not a " + want->name);
    }
    return v;
  }
  // The remaining forms have exactly one key with a string value. A key that does not suit the
  // field's class falls through to the mismatch at the end.
  if (j.is_object() && j.size() == 1 && j.begin().value().is_string()) {
    const std::string& key = j.begin().key();
    const std::string name = j.begin().value().get<std::string>();
    if (key == "template" && !wantsAsset) {
      // Without names_ the check is left to the Builder, which asks its catalog.
      if (names_ && !names_->templates.count(name))
        fail(childPointer(ptr, "template"), "no template '" + name + "'");
      v.kind = ValueSpec::Kind::Template;
      v.name = name;
      // refs_ notes templates that are only pointed at; those an object is made from go into
      // copies_.
      refs_.push_back({name, ptr, template_});
      return v;
    }
    if (key == "asset" && (wantsAsset || anyObject)) {
      if (names_ && !names_->hasAsset(name, want))
        fail(childPointer(ptr, "asset"), "no asset '" + name + "' of class " + want->name);
      v.kind = ValueSpec::Kind::Asset;
      v.name = name;
      return v;
    }
  }
  fail(ptr, mismatch(t, j));
}

// The argument stays raw JSON in the spec. Which operation is meant, and so the argument's type,
// may be known only with the target object, so resolveBinding() compiles and checks it.
ValueSpec Compiler::binding(const Json& j, const std::string& ptr) {
  if (!j.is_object()) fail(ptr, mismatch(plain(Kind::Binding), j));
  auto desc = std::make_shared<BindingSpec>();
  desc->pointer = ptr;
  desc->inTemplate = where_ == Where::Template;
  bool hasTarget = false, hasOp = false;
  for (auto& [k, x] : j.items()) {
    const std::string cp = childPointer(ptr, k);
    if (k == "target") {
      if (!x.is_string()) fail(cp, mismatch(plain(Kind::String), x));
      if (where_ == Where::Asset) fail(cp, "an asset cannot refer to objects by path");
      desc->target = path(x.get<std::string>(), cp);
      if (desc->target.cls)
        fail(cp, "a binding's target is an object: drop ':" + desc->target.cls->name + "'");
      hasTarget = true;
    } else if (k == "op") {
      if (!x.is_string()) fail(cp, mismatch(plain(Kind::String), x));
      desc->opText = x.get<std::string>();
      // The text before the first dot is a class: "GameObject.SetActive" gives class GameObject
      // and operation SetActive. Without a dot the operation is searched for on the target during
      // the build, so an unknown name is not reported until then.
      size_t dot = desc->opText.find('.');
      desc->opName = dot == std::string::npos ? desc->opText : desc->opText.substr(dot + 1);
      if (dot != std::string::npos) {
        std::string cls = desc->opText.substr(0, dot);
        desc->opClass = registry::byName(cls);
        if (!desc->opClass) fail(cp, "unknown class '" + cls + "'");
        if (!desc->opClass->op(desc->opName))
          fail(cp, "class " + cls + " has no operation '" + desc->opName + "'");
      }
      if (desc->opName.empty()) fail(cp, "empty operation name");
      hasOp = true;
    } else if (k == "arg") {
      desc->arg = x;
    } else if (k == "dynamic") {
      if (!x.is_boolean()) fail(cp, mismatch(plain(Kind::Bool), x));
      desc->dynamic = x.get<bool>();
    } else if (k == "argField") {
      if (!x.is_string() || x.get<std::string>().empty())
        fail(cp, "\"argField\" names a field of the called component");
      desc->argField = x.get<std::string>();
    } else {
      fail(cp, "unknown key '" + k + "' in a binding (it has target, op, arg, dynamic, argField)");
    }
  }
  if (!hasTarget) fail(ptr, "a binding needs a \"target\"");
  if (!hasOp) fail(ptr, "a binding needs an \"op\"");
  ValueSpec v;
  v.kind = ValueSpec::Kind::Binding;
  v.pointer = ptr;
  v.binding = std::move(desc);
  return v;
}

CompSpec Compiler::component(const Json& j, const std::string& ptr) {
  const BaseClasses& b = BaseClasses::get();
  if (!j.is_object()) fail(ptr, "expected a component entry { \"class\": ... }, got " + shortDump(j));
  auto ct = j.find("class");
  if (ct == j.end()) fail(ptr, "missing \"class\"");
  const std::string cp = childPointer(ptr, "class");
  if (!ct->is_string()) fail(cp, mismatch(plain(Kind::String), *ct));
  CompSpec c;
  c.pointer = ptr;
  const std::string cls = ct->get<std::string>();
  c.cls = registry::byName(cls);
  if (!c.cls) fail(cp, "unknown class '" + cls + "'");
  // Whether it can be created is known only when built: on a template's copy an entry of an
  // abstract class may merge into a component of a class derived from it.
  if (!c.cls->isA(*b.component)) fail(cp, "class '" + cls + "' is not a component");
  c.fields.reserve(j.size() - 1);
  for (auto& [k, x] : j.items()) {
    if (k == "class") continue;
    const std::string fp = childPointer(ptr, k);
    // Taken before the field lookup, so this key always means the component's own flag, even in a
    // class with a field of that name.
    if (k == "enabled") {
      if (!x.is_boolean()) fail(fp, mismatch(plain(Kind::Bool), x));
      c.enabled = x.get<bool>();
      continue;
    }
    const FieldInfo* f = c.cls->field(k);
    if (!f) fail(fp, "class " + cls + " has no field '" + k + "'");
    c.fields.push_back({f, value(f->type, x, fp)});
  }
  return c;
}

OverrideSpec Compiler::override_(const Json& j, const std::string& ptr) {
  if (!j.is_object()) fail(ptr, "expected an override { \"path\": ... }, got " + shortDump(j));
  OverrideSpec o;
  o.pointer = ptr;
  auto pt = j.find("path");
  if (pt == j.end()) fail(ptr, "missing \"path\"");
  o.pathPointer = childPointer(ptr, "path");
  if (!pt->is_string()) fail(o.pathPointer, mismatch(plain(Kind::String), *pt));
  o.pathText = pt->get<std::string>();
  std::string_view s = o.pathText;
  // "./Body" and "Body" mean the same. The texts ".", "./" and "" leave o.path empty, which makes
  // the override apply to the copy itself.
  if (s.starts_with("./")) s.remove_prefix(2);
  if (s != "." && !s.empty()) {
    size_t start = 0;
    // The same walk as in path(), but "." and ".." are refused too, so an override cannot climb
    // out of the copy.
    while (start <= s.size()) {
      size_t end = s.find('/', start);
      if (end == std::string_view::npos) end = s.size();
      std::string_view step = s.substr(start, end - start);
      if (step.empty() || step == "." || step == "..")
        fail(o.pathPointer,
             "override path '" + o.pathText + "' must name a descendant of the copy, e.g. \"Body/Glow\"");
      o.path.emplace_back(step);
      start = end + 1;
    }
  }
  // "path" is removed because component() and object() would reject it as an unknown key. ptr is
  // passed on unchanged, so their errors still point into the original entry.
  Json rest = j;
  rest.erase("path");
  if (rest.contains("class"))
    o.comp = component(rest, ptr);
  else
    o.patch = std::make_unique<ObjSpec>(object(rest, ptr, true));
  return o;
}

// With patch set, j changes an existing object: no name is required, "template" and "overrides"
// are refused, and it is not counted in objects_.
ObjSpec Compiler::object(const Json& j, const std::string& ptr, bool patch) {
  if (!j.is_object()) fail(ptr, "expected an object { \"name\": ... }, got " + shortDump(j));
  ObjSpec o;
  o.pointer = ptr;
  if (!patch) ++objects_;
  for (auto& [k, x] : j.items()) {
    // Most keys need their pointer only for an error message.
    auto cp = [&, &k = k] { return childPointer(ptr, k); };
    auto str = [&, &x = x] {
      if (!x.is_string()) fail(cp(), mismatch(plain(Kind::String), x));
      return x.get<std::string>();
    };
    auto vec = [&, &x = x] {
      float f[3];
      if (!numbers(x, 3, f)) fail(cp(), mismatch(plain(Kind::Vec3), x));
      return glm::vec3(f[0], f[1], f[2]);
    };
    if (k == "name") {
      o.name = str();
      // Paths are names joined by "/", with "." and ".." for here and up: an object named so could
      // be made but never found.
      const std::string& n = *o.name;
      if (n.empty()) fail(cp(), "an object's name may not be empty");
      if (n.find('/') != std::string::npos)
        fail(cp(), "an object's name may not hold '/' (it separates the names of a path): '" + n + "'");
      if (n == "." || n == "..")
        fail(cp(), "an object may not be named '" + n + "' (in a path it means " +
                       (n == "." ? "the object itself" : "the object's parent") + ")");
    } else if (k == "id") {
      o.id = str();
      if (o.id.empty()) fail(cp(), "empty id");
      // emplace() keeps the first entry on a duplicate, which is how the message can name its
      // place. Objects of different templates share the table, so they cannot use the same id
      // either.
      auto [it, fresh] = ids_.emplace(o.id, IdInfo{cp(), template_});
      if (!fresh) fail(cp(), "duplicate id '" + o.id + "' (first at " + it->second.pointer + ")");
    } else if (k == "tag") {
      o.tag = str();
    } else if (k == "active") {
      if (!x.is_boolean()) fail(cp(), mismatch(plain(Kind::Bool), x));
      o.active = x.get<bool>();
    } else if (k == "layer") {
      auto i = wholeInt(x);
      if (!i) fail(cp(), mismatch(plain(Kind::Int), x));
      o.layer = *i;
    } else if (k == "position") {
      o.position = vec();
    } else if (k == "rotation") {
      o.rotation = vec();
    } else if (k == "scale") {
      o.scale = vec();
    } else if (k == "components") {
      const std::string p = cp();
      if (!x.is_array()) fail(p, "expected a list of components, got " + shortDump(x));
      o.components.reserve(x.size());
      for (size_t i = 0; i < x.size(); ++i) o.components.push_back(component(x[i], childPointer(p, i)));
    } else if (k == "children") {
      const std::string p = cp();
      if (!x.is_array()) fail(p, "expected a list of objects, got " + shortDump(x));
      o.children.reserve(x.size());
      for (size_t i = 0; i < x.size(); ++i) o.children.push_back(object(x[i], childPointer(p, i)));
    } else if (k == "template" && !patch) {
      o.templ = str();
      o.templPointer = cp();
      if (names_ && !names_->templates.count(o.templ)) fail(o.templPointer, "no template '" + o.templ + "'");
      copies_.push_back({o.templ, o.templPointer, template_});
    } else if (k == "overrides" && !patch) {
      const std::string p = cp();
      if (!x.is_array()) fail(p, "expected a list of overrides, got " + shortDump(x));
      for (size_t i = 0; i < x.size(); ++i) o.overrides.push_back(override_(x[i], childPointer(p, i)));
    } else {
      fail(cp(), "unknown key '" + k + "' in an object (an object has " + kObjectKeys + ")");
    }
  }
  // A copy may go without a name and then keeps its template's. Both checks wait until all keys
  // have been read, so they do not depend on key order.
  if (!patch && o.templ.empty() && !o.name) fail(ptr, "missing \"name\"");
  if (!o.overrides.empty() && o.templ.empty())
    fail(childPointer(ptr, "overrides"), "\"overrides\" apply to an object made from a \"template\"");
  return o;
}

AssetSpec Compiler::asset(const Json& j, const std::string& ptr) {
  const BaseClasses& b = BaseClasses::get();
  if (!j.is_object())
    fail(ptr, "expected an asset entry { \"class\": ..., \"name\": ... }, got " + shortDump(j));
  AssetSpec a;
  a.file = file_;
  a.pointer = ptr;
  auto ct = j.find("class");
  if (ct == j.end()) fail(ptr, "missing \"class\"");
  const std::string cp = childPointer(ptr, "class");
  if (!ct->is_string()) fail(cp, mismatch(plain(Kind::String), *ct));
  const std::string cls = ct->get<std::string>();
  a.cls = registry::byName(cls);
  if (!a.cls) fail(cp, "unknown class '" + cls + "'");
  if (!a.cls->isA(*b.asset)) fail(cp, "class '" + cls + "' is not an asset class");
  // Refused right away, unlike an abstract component class, whose entry may still merge into an
  // existing component.
  if (!a.cls->factory) fail(cp, "class '" + cls + "' cannot be created (it is abstract)");
  auto nt = j.find("name");
  if (nt == j.end()) fail(ptr, "missing \"name\"");
  if (!nt->is_string()) fail(childPointer(ptr, "name"), mismatch(plain(Kind::String), *nt));
  a.name = nt->get<std::string>();
  for (auto& [k, x] : j.items()) {
    if (k == "class" || k == "name") continue;
    const std::string fp = childPointer(ptr, k);
    const FieldInfo* f = a.cls->field(k);
    if (!f) fail(fp, "class " + cls + " has no field '" + k + "'");
    a.fields.push_back({f, value(f->type, x, fp)});
    // A clip plays for its length: a negative one would end before it began.
    if (k == "length" && a.cls->isA(*registry::byType(typeid(AudioClip))) && x.is_number() &&
        x.get<double>() < 0)
      fail(fp, "a clip's length may not be negative, got " + shortDump(x));
  }
  return a;
}

// Must follow the last object(), since ids_ is filled there and a reference may come before the
// object that declares its id.
void Compiler::finish() {
  for (const Use& u : idUses_) {
    auto it = ids_.find(u.name);
    if (it == ids_.end()) fail(u.pointer, "no object with id '" + u.name + "' in this file");
    // Templates compiled together share ids_, so finding the id is not enough; the index tells
    // whether the same template declares it.
    if (where_ == Where::Template && it->second.templateIndex != u.templateIndex)
      fail(u.pointer,
           "'@" + u.name + "' is an object of another template; a template refers only to its own objects");
  }
}

}  // namespace detail
}  // namespace rl::content
