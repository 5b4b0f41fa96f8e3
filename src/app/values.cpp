/*
 * Converts script words into values of a reflected type, writes values out as text, and tests a
 * value against an expected word. A conversion is chosen by the kind of the type; a comparison
 * goes mostly by what the value holds, and the type then tells enumerations and bindings from
 * plain numbers and lists. A word that does not fit its type raises ScriptError, while a
 * comparison that makes no sense raises UsageError. References are resolved at the moment of use,
 * so one that resolves to nothing shows as `none` and equals `none`.
 */
#include "app/values.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

#include "app/errors.h"
#include "app/targets.h"
#include "engine/format.h"

namespace rl::app {

namespace {

// The largest difference that still counts as equal, for numbers and for the separate components
// of vectors and colours.
constexpr double kEps = 0.0001;

// A component shows as its object's path and its class, such as 'Canvas/Play':Button, and a game
// object as its path. Other objects, assets among them, have no path and show their name.
std::string showHandle(Handle h) {
  Object* o = detail::resolve(h);
  if (!o) return "none";
  // Whole paths: a reader can type them as targets, and twins on other panels stay apart.
  if (auto* c = dynamic_cast<Component*>(o))
    return "'" + (c->gameObject() ? pathOf(c->gameObject()) : std::string("?")) +
           "':" + registry::of(*c).name;
  if (auto* g = dynamic_cast<GameObject*>(o)) return "'" + pathOf(g) + "'";
  return "'" + o->name() + "'";
}

// The entries are target, operation name, fixed argument, a flag for passing the value along, and
// optionally a member name. The member name wins over the flag and the flag over the fixed
// argument, as in 'Canvas/Menu' -> Open("Shop"). The argument is shown without a type, so an
// enumeration item appears as its number. A list of another length is printed as it is.
std::string showBinding(const ValueList& l) {
  if (l.size() != 4 && l.size() != 5) return Value(l).toString();
  std::string s = l[0].is<Handle>() ? showHandle(l[0].as<Handle>()) : std::string("none");
  s += " -> " + (l[1].is<std::string>() ? l[1].as<std::string>() : std::string("?"));
  if (l.size() == 5 && l[4].is<std::string>())
    s += "(." + l[4].as<std::string>() + ")";
  else if (l[3].is<bool>() && l[3].as<bool>())
    s += "(value)";
  else if (!l[2].isNone())
    s += "(" + showValue(l[2]) + ")";
  else
    s += "()";
  return s;
}

std::optional<std::vector<float>> numberList(std::string s) {
  // One enclosing pair of brackets is dropped, so (1,2,3) reads like 1,2,3.
  if (!s.empty() && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
  std::vector<float> out;
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, ',')) {
    size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
    // Nothing between two commas, or only spaces, spoils the whole list. Empty text, though, gives
    // an empty list rather than nullopt, so callers must check the count.
    if (a == std::string::npos) return std::nullopt;
    auto f = parseFloat(part.substr(a, b - a + 1));
    if (!f) return std::nullopt;
    out.push_back(*f);
  }
  return out;
}

std::optional<Color> parseColor(const std::string& s) {
  if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
    Color c{0, 0, 0, 1};
    // `i` steps over pairs of digits while `i + 1` skips the #. For #FF8000 the pairs FF, 80 and
    // 00 give 1, about 0.502 and 0, and alpha keeps its 1; nine characters add a fourth pair for
    // alpha.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      char* end = nullptr;
      std::string byte = s.substr(i + 1, 2);
      long v = std::strtol(byte.c_str(), &end, 16);
      // strtol stops at a character that is no hex digit, as at the G of "0G", and leaves `end`
      // short of the terminator.
      if (*end) return std::nullopt;
      c[int(i / 2)] = float(v) / 255.f;
    }
    return c;
  }
  // Text with a # but another length also lands here and fails, since parseFloat takes no #. The
  // components are not held to 0..1.
  auto l = numberList(s);
  if (!l || (l->size() != 3 && l->size() != 4)) return std::nullopt;
  return Color{(*l)[0], (*l)[1], (*l)[2], l->size() == 4 ? (*l)[3] : 1.f};
}

std::optional<bool> parseFlag(const Token& t) {
  // A quoted "true" is text, not a flag.
  if (t.quoted) return std::nullopt;
  if (t.text == "true" || t.text == "on") return true;
  if (t.text == "false" || t.text == "off") return false;
  return std::nullopt;
}

// False for a type that is not registered; a true result therefore tells the caller that looking
// up the type will succeed.
bool isAssetType(std::type_index t) {
  const ClassInfo* ci = registry::byType(t);
  const ClassInfo* asset = registry::byName("Asset");
  return ci && asset && ci->isA(*asset);
}

// Built from == and < alone, so T needs no other operator. Strings order character by character:
// "10" comes before "9".
template <class T>
bool ordered(const T& a, CmpOp op, const T& b) {
  switch (op) {
    case CmpOp::Eq:
      return a == b;
    case CmpOp::Ne:
      return !(a == b);
    case CmpOp::Lt:
      return a < b;
    case CmpOp::Le:
      return a < b || a == b;
    case CmpOp::Gt:
      return b < a;
    case CmpOp::Ge:
      return b < a || a == b;
  }
  return false;
}

// The caller works out equality first and this applies the operator, refusing the ordering ones
// whatever the outcome. `what` opens the message, so it must be a plural noun.
bool equalityOnly(CmpOp op, bool equal, const char* what) {
  if (op == CmpOp::Eq) return equal;
  if (op == CmpOp::Ne) return !equal;
  throw UsageError(std::string(what) + " compare only with == or !=");
}

}  // namespace

std::string showValue(const Value& v, const TypeDesc* type) {
  // A number that no item carries falls through and is shown as a number.
  if (type && type->kind == Kind::Enum && v.is<int>() && type->enumInfo)
    if (const std::string* n = type->enumInfo->nameOf(v.as<int>())) return *n;
  if (type && type->kind == Kind::Binding && v.is<ValueList>()) return showBinding(v.as<ValueList>());
  if (v.is<Handle>()) return showHandle(v.as<Handle>());
  if (v.is<std::string>()) return quote(v.as<std::string>());
  if (v.is<ValueList>()) {
    TypeDesc elem;
    // Entries take the list's element type, so a list of enumeration items shows names. Without a
    // type for the list, the entries get none either.
    if (type && type->kind == Kind::List) elem = elementType(*type);
    std::string s = "[";
    const auto& l = v.as<ValueList>();
    for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + showValue(l[i], type ? &elem : nullptr);
    return s + "]";
  }
  return v.toString();
}

// A list type keeps the reference class and enumeration of its entries in its own fields, so both
// must be carried over, or entries would lose their item names and their class.
TypeDesc elementType(const TypeDesc& list) {
  TypeDesc e;
  e.kind = list.elem;
  e.refType = list.refType;
  e.enumInfo = list.enumInfo;
  return e;
}

Value valueFromToken(Engine& e, const TypeDesc& type, const Token& tok, const std::string& what) {
  // Builds the error without throwing it. A case has to throw it itself, or control would run on
  // into the next case.
  auto bad = [&](const std::string& form) {
    return ScriptError(what + ": '" + tok.text + "' is not " + form + " (" + type.describe() + ")");
  };
  switch (type.kind) {
    case Kind::Bool:
      if (auto f = parseFlag(tok)) return Value(*f);
      throw bad("true/false or on/off");
    case Kind::Int:
      if (auto i = parseInt(tok.text)) return Value(*i);
      throw bad("a whole number");
    case Kind::Float:
      if (auto f = parseFloat(tok.text)) return Value(*f);
      throw bad("a number");
    case Kind::String:
      return Value(tok.text);
    case Kind::Vec3: {
      auto l = numberList(tok.text);
      if (!l || l->size() != 3) throw bad("a vector x,y,z");
      return Value(glm::vec3((*l)[0], (*l)[1], (*l)[2]));
    }
    case Kind::Color:
      if (auto c = parseColor(tok.text)) return Value(*c);
      throw bad("a colour #RRGGBB[AA] or r,g,b[,a]");
    case Kind::Enum: {
      // A number is tried before the item names and is not looked up among the items.
      if (auto i = parseInt(tok.text)) return Value(*i);
      if (type.enumInfo)
        if (const int* v = type.enumInfo->valueOf(tok.text)) return Value(*v);
      std::string items;
      if (type.enumInfo)
        for (auto& [n, v] : type.enumInfo->items) items += (items.empty() ? "" : ", ") + n;
      throw bad("an item of the enumeration" + (items.empty() ? std::string() : " (" + items + ")"));
    }
    case Kind::Ref: {
      // Quoted, "none" is an ordinary name; bare, it gives the empty handle that stands for no
      // object.
      if (!tok.quoted && tok.text == "none") return Value(Handle{});
      if (isAssetType(type.refType)) {
        // The prefix is optional: asset:Coin and Coin look for the same name.
        std::string name = tok.text.rfind("asset:", 0) == 0 ? tok.text.substr(6) : tok.text;
        const ClassInfo* want = registry::byType(type.refType);
        // An asset of the right name but another class is passed over, and the first match wins.
        // `want` cannot be null, because isAssetType found the same class.
        for (auto& a : e.assets())
          if (a->name() == name && registry::of(*a).isA(*want)) return Value(a->handle());
        throw ScriptError(what + ": no " + want->name + " asset named '" + name + "'");
      }
      if (tok.text.rfind("template:", 0) == 0) {
        GameObject* t = e.findTemplate(tok.text.substr(9));
        if (!t) throw ScriptError(what + ": no template named '" + tok.text.substr(9) + "'");
        return Value(t->handle());
      }
      GameObject* g = resolveTarget(e, tok.text);
      // A field that refers to a component class stores the component found on the target, not the
      // target itself. componentOn is dereferenced unchecked, relying on the rule in targets.h
      // that a failed lookup throws.
      if (const ClassInfo* want = registry::byType(type.refType);
          want && want != registry::byName("GameObject")) {
        const ClassInfo* comp = registry::byName("Component");
        if (comp && want->isA(*comp)) return Value(componentOn(g, *want)->handle());
      }
      return Value(g->handle());
    }
    case Kind::List:
      throw ScriptError(what + ": a whole list cannot be written; write one entry with [i]");
    case Kind::Binding:
      throw ScriptError(what + ": bindings cannot be written from a script");
    case Kind::None:
      break;
  }
  throw ScriptError(what + ": this value cannot be written from a script");
}

CmpOp parseOp(const Token& tok) {
  // A quoted "==" is text, so it is refused as an operator.
  if (!tok.quoted) {
    if (tok.text == "==") return CmpOp::Eq;
    if (tok.text == "!=") return CmpOp::Ne;
    if (tok.text == "<") return CmpOp::Lt;
    if (tok.text == "<=") return CmpOp::Le;
    if (tok.text == ">") return CmpOp::Gt;
    if (tok.text == ">=") return CmpOp::Ge;
  }
  throw UsageError("'" + tok.text + "' is not a comparison (==, !=, <, <=, >, >=)");
}

const char* opText(CmpOp op) {
  switch (op) {
    case CmpOp::Eq:
      return "==";
    case CmpOp::Ne:
      return "!=";
    case CmpOp::Lt:
      return "<";
    case CmpOp::Le:
      return "<=";
    case CmpOp::Gt:
      return ">";
    case CmpOp::Ge:
      return ">=";
  }
  return "?";
}

bool compareNumbers(double a, CmpOp op, double b) {
  // The tolerance takes part in the ordering too, so < and > agree with ==: 1.00005 against 1 is
  // equal, not greater, and >= holds. With NaN only != is true.
  const bool eq = std::fabs(a - b) <= kEps;
  switch (op) {
    case CmpOp::Eq:
      return eq;
    case CmpOp::Ne:
      return !eq;
    case CmpOp::Lt:
      return a < b && !eq;
    case CmpOp::Le:
      return a < b || eq;
    case CmpOp::Gt:
      return a > b && !eq;
    case CmpOp::Ge:
      return a > b || eq;
  }
  return false;
}

// 64 bits let an int be compared with an expected number beyond its own range, such as 3000000000.
bool compareWhole(std::int64_t a, CmpOp op, std::int64_t b) {
  switch (op) {
    case CmpOp::Eq:
      return a == b;
    case CmpOp::Ne:
      return a != b;
    case CmpOp::Lt:
      return a < b;
    case CmpOp::Le:
      return a <= b;
    case CmpOp::Gt:
      return a > b;
    case CmpOp::Ge:
      return a >= b;
  }
  return false;
}

// The order of the checks matters, as a branch that applies mostly returns or throws. References
// come before the refusal of `none`, and enumeration names before numbers.
bool compareToToken(const Value& actual, const TypeDesc& type, CmpOp op, const Token& expected) {
  const bool isNoneWord = !expected.quoted && expected.text == "none";
  // A flag and a plain float rather than an optional: GCC took the optional's later read for an
  // uninitialised one.
  const std::optional<float> parsed = expected.quoted ? std::nullopt : parseFloat(expected.text);
  const bool isNumber = parsed.has_value();
  const float number = parsed.value_or(0.0f);
  // A binding is held as a list too, but passes on to a later throw that names its type.
  if (actual.is<ValueList>() && type.kind != Kind::Binding)
    throw UsageError("a list compares only entry by entry: write [i]");
  if (actual.isNone() || actual.is<Handle>()) {
    GameObject* g = objectOf(actual);
    Object* o = actual.is<Handle>() ? detail::resolve(actual.as<Handle>()) : nullptr;
    // A reference that resolves to nothing counts as `none`, just like an absent value.
    if (isNoneWord) return equalityOnly(op, o == nullptr, "references");
    // A missing reference equals no name, so != holds and == does not.
    if (!o) return equalityOnly(op, false, "references");
    // A component goes by the name of its object. The expected word may be that bare name or the
    // whole path, so both Play and Canvas/Menu/Play match.
    std::string name = g ? g->name() : o->name();
    bool eq = name == expected.text || (g && pathOf(g) == expected.text);
    return equalityOnly(op, eq, "references");
  }
  // To compare a string with the text none, the word must be quoted.
  if (isNoneWord) throw UsageError("`none` compares only with a reference, and this is " + type.describe());
  if (actual.is<bool>()) {
    auto f = parseFlag(expected);
    if (!f) throw UsageError("a flag compares with true/false or on/off, not '" + expected.text + "'");
    return equalityOnly(op, actual.as<bool>() == *f, "flags");
  }
  // An item name allows only == and !=. An unquoted number skips this branch and compares as a
  // whole number, where ordering works.
  if (actual.is<int>() && type.kind == Kind::Enum && !isNumber) {
    const std::string* name = type.enumInfo ? type.enumInfo->nameOf(actual.as<int>()) : nullptr;
    // A misspelt item raises an error instead of merely being unequal, which would look like a
    // condition not yet met.
    if (type.enumInfo && !type.enumInfo->valueOf(expected.text))
      throw UsageError("'" + expected.text + "' is not an item of " + type.describe());
    return equalityOnly(op, name && *name == expected.text, "enumeration items");
  }
  if (actual.is<int>() && !expected.quoted && isIntegerText(expected.text)) {
    // Whole numbers compare exactly: through a float, 2147483630 and 2147483600 are the same number.
    std::int64_t want = 0;
    std::string_view t = expected.text;
    // from_chars accepts no plus sign. A number too big for 64 bits fails there and falls through
    // to the float comparison below.
    if (t.starts_with('+')) t.remove_prefix(1);
    if (auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), want);
        ec == std::errc() && p == t.data() + t.size())
      return compareWhole(actual.as<int>(), op, want);
  }
  if (actual.is<int>() || actual.is<float>()) {
    // 1e300 has the form of a number but parseFloat refused it for its size, so it gets its own
    // message.
    if (!isNumber && !expected.quoted && isNumberText(expected.text))
      throw UsageError(quote(expected.text) + " is out of range (at most about 3.4e38 either way)");
    if (!isNumber) throw UsageError("a number compares with a number, not " + quote(expected.text));
    return compareNumbers(actual.is<int>() ? double(actual.as<int>()) : double(actual.as<float>()), op,
                          number);
  }
  if (actual.is<std::string>()) return ordered(actual.as<std::string>(), op, expected.text);
  if (actual.is<glm::vec3>() || actual.is<glm::vec4>()) {
    std::optional<std::vector<float>> l;
    // The # form is for colours; against a vec3 it goes to numberList and is refused.
    if (actual.is<glm::vec4>() && expected.text.rfind('#', 0) == 0) {
      if (auto c = parseColor(expected.text)) l = std::vector<float>{c->x, c->y, c->z, c->w};
    } else {
      l = numberList(expected.text);
    }
    const int n = actual.is<glm::vec3>() ? 3 : 4;
    if (!l || (int(l->size()) != n && !(n == 4 && l->size() == 3)))
      throw UsageError("'" + expected.text + "' is not a " + (n == 3 ? "vector x,y,z" : "colour r,g,b[,a]"));
    bool eq = true;
    // The loop runs over the numbers given, so a colour written with three ignores alpha:
    // (1,0,0,0.5) equals 1,0,0. It does not equal #FF0000, which parseColor fills in with alpha 1.
    for (int i = 0; i < int(l->size()); ++i) {
      float a = n == 3 ? actual.as<glm::vec3>()[i] : actual.as<glm::vec4>()[i];
      eq = eq && std::fabs(a - (*l)[size_t(i)]) <= kEps;
    }
    return equalityOnly(op, eq, "vectors and colours");
  }
  throw UsageError("values of this kind (" + type.describe() + ") cannot be compared");
}

}  // namespace rl::app
