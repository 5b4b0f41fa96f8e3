#pragma once
// Reflection: each class registers its name, fields and operations next to its definition with
// rl::Reflect<T>. The registry drives the content loader, button bindings, messages, calls by name,
// inspection and the scenario runner, so a field or operation exists for all of them at once.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/binding.h"
#include "engine/value.h"

namespace rl {

class Object;
class GameObject;
class Component;
class Routine;
struct ClassInfo;

enum class Kind { None, Bool, Int, Float, String, Vec3, Color, Enum, Ref, List, Binding };

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> items;
  const std::string* nameOf(int v) const;
  const int* valueOf(std::string_view n) const;
};

struct TypeDesc {
  Kind kind = Kind::None;
  Kind elem = Kind::None;                  // for List
  std::type_index refType = typeid(void);  // for Ref (or List of Ref): the C++ class referred to
  const EnumInfo* enumInfo = nullptr;      // for Enum (or List of Enum)
  std::string describe() const;
};

struct FieldInfo {
  std::string name;
  TypeDesc type;
  std::function<Value(const Object&)> get;
  // Returns false with *err set when the value does not fit the field.
  std::function<bool(Object&, const Value&, std::string* err)> set;
  bool isStatic = false;  // shared by every instance: copies and content leave it alone
};

struct OpInfo {
  std::string name;
  std::vector<TypeDesc> args;
  bool routine = false;  // returns a Routine: calling it starts the routine on the component
  std::function<Value(Object&, std::span<const Value>)> call;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  const ClassInfo* base = nullptr;
  std::function<std::unique_ptr<Object>()> factory;  // components and assets
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // For components: which of the every-frame, late and physics steps the class overrides (bits 0,
  // 1, 2), so the engine visits a component only in the phases it takes part in.
  uint8_t phases = 0x7;
  // For components: the every-frame, late and physics steps of a run of components of exactly this
  // class, called directly rather than through the virtual table, from items[i] up to end (null or
  // not yet started entries skipped). i stays at a component that throws. Null: call it virtually.
  using StepRun = void (*)(Component* const* items, size_t& i, size_t end);
  StepRun steps[3] = {nullptr, nullptr, nullptr};

  bool isA(const ClassInfo& other) const;
  const FieldInfo* field(std::string_view n) const;  // searches bases too
  const OpInfo* op(std::string_view n) const;
  std::vector<const FieldInfo*> allFields() const;  // bases first
};

namespace registry {
ClassInfo& ofType(std::type_index t);  // created on first use
const ClassInfo* byName(std::string_view name);
const ClassInfo* byType(std::type_index t);
const ClassInfo& of(const Object& o);  // the most derived registered class
std::vector<const ClassInfo*> all();
void registerName(ClassInfo& ci);
}  // namespace registry

// ---- conversions between C++ members and Values ----------------------------------------------

template <class T>
struct TypeOf;

namespace detail {
// Class-wide fields go back to the values they had at start-up when a run begins (the first live
// engine): in the game they live as long as the app's process, and a run is one launch of the app.
void addClassWideReset(std::function<void()> reset);
void resetClassWideFields();

template <class T>
EnumInfo& enumInfoFor() {
  static EnumInfo info;
  return info;
}
bool refAssign(const Value& v, Handle& out, std::type_index want, std::string* err);
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Elem = T;
};
std::string typeMismatch(const TypeDesc& want, const Value& got);
}  // namespace detail

template <class T>
TypeDesc typeOf() {
  using U = std::remove_cvref_t<T>;
  TypeDesc d;
  if constexpr (std::is_same_v<U, bool>)
    d.kind = Kind::Bool;
  else if constexpr (std::is_enum_v<U>) {
    d.kind = Kind::Enum;
    d.enumInfo = &detail::enumInfoFor<U>();
  } else if constexpr (std::is_integral_v<U>)
    d.kind = Kind::Int;
  else if constexpr (std::is_floating_point_v<U>)
    d.kind = Kind::Float;
  else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
    d.kind = Kind::String;
  else if constexpr (std::is_same_v<U, glm::vec3>)
    d.kind = Kind::Vec3;
  else if constexpr (std::is_same_v<U, glm::vec4>)
    d.kind = Kind::Color;
  else if constexpr (std::is_same_v<U, Binding>)
    d.kind = Kind::Binding;
  else if constexpr (detail::IsRef<U>::value) {
    d.kind = Kind::Ref;
    d.refType = typeid(typename detail::IsRef<U>::Target);
  } else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_pointer_t<U>>) {
    d.kind = Kind::Ref;
    d.refType = typeid(std::remove_cv_t<std::remove_pointer_t<U>>);
  } else if constexpr (detail::IsVector<U>::value) {
    TypeDesc e = typeOf<typename detail::IsVector<U>::Elem>();
    d.kind = Kind::List;
    d.elem = e.kind;
    d.refType = e.refType;
    d.enumInfo = e.enumInfo;
  } else {
    static_assert(sizeof(U) == 0, "type cannot be reflected");
  }
  return d;
}

template <class T>
Value toValue(const T& x) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, bool>)
    return Value(x);
  else if constexpr (std::is_enum_v<U>)
    return Value(int(x));
  else if constexpr (std::is_integral_v<U>)
    return Value(int(x));
  else if constexpr (std::is_floating_point_v<U>)
    return Value(float(x));
  else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, glm::vec3> ||
                     std::is_same_v<U, glm::vec4>)
    return Value(x);
  else if constexpr (std::is_same_v<U, Binding>)
    return x.argField.empty()
               ? Value(ValueList{Value(x.target.handle()), Value(x.op), x.arg, Value(x.dynamic)})
               : Value(ValueList{Value(x.target.handle()), Value(x.op), x.arg, Value(x.dynamic),
                                 Value(x.argField)});
  else if constexpr (detail::IsRef<U>::value)
    return Value(x.handle());
  else if constexpr (std::is_pointer_v<U>)
    return x ? Value(x->handle()) : Value(Handle{});
  else if constexpr (detail::IsVector<U>::value) {
    ValueList l;
    l.reserve(x.size());
    // By element type: a vector<bool>'s elements are proxies (libc++ hands out a reference class).
    for (const auto& e : x) l.push_back(toValue(static_cast<typename U::value_type>(e)));
    return Value(std::move(l));
  }
}

namespace detail {
// Out of line: a binding names a GameObject, which is not complete here.
bool bindingFromValue(const Value& v, Binding& out, std::string* err);
}  // namespace detail

template <class T>
bool fromValue(const Value& v, T& out, std::string* err) {
  using U = std::remove_cvref_t<T>;
  auto fail = [&] {
    if (err) *err = detail::typeMismatch(typeOf<U>(), v);
    return false;
  };
  if constexpr (std::is_same_v<U, bool>) {
    if (!v.is<bool>()) return fail();
    out = v.as<bool>();
  } else if constexpr (std::is_enum_v<U>) {
    if (v.is<int>())
      out = U(v.as<int>());
    else if (v.is<std::string>()) {
      const int* e = detail::enumInfoFor<U>().valueOf(v.as<std::string>());
      if (!e) return fail();
      out = U(*e);
    } else
      return fail();
  } else if constexpr (std::is_integral_v<U>) {
    if (v.is<int>())
      out = U(v.as<int>());
    else if (v.is<float>()) {
      // Whole numbers only, and only those an int holds (converting others is undefined).
      const float f = v.as<float>();
      if (!(f >= -2147483648.f && f < 2147483648.f) || float(int(f)) != f) return fail();
      out = U(int(f));
    } else
      return fail();
  } else if constexpr (std::is_floating_point_v<U>) {
    if (v.is<float>())
      out = U(v.as<float>());
    else if (v.is<int>())
      out = U(v.as<int>());
    else
      return fail();
  } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, glm::vec3> ||
                       std::is_same_v<U, glm::vec4>) {
    if (!v.is<U>()) return fail();
    out = v.as<U>();
  } else if constexpr (std::is_same_v<U, Binding>) {
    return detail::bindingFromValue(v, out, err);
  } else if constexpr (detail::IsRef<U>::value) {
    Handle h;
    if (!detail::refAssign(v, h, typeid(typename detail::IsRef<U>::Target), err)) return false;
    out = U::fromHandle(h);
  } else if constexpr (detail::IsVector<U>::value) {
    if (!v.is<ValueList>()) return fail();
    U tmp;
    tmp.resize(v.as<ValueList>().size());
    for (size_t i = 0; i < tmp.size(); ++i) {
      typename detail::IsVector<U>::Elem e{};
      if (!fromValue(v.as<ValueList>()[i], e, err)) {
        if (err) *err = "entry " + std::to_string(i) + ": " + *err;
        return false;
      }
      tmp[i] = std::move(e);
    }
    out = std::move(tmp);
  } else {
    static_assert(sizeof(U) == 0, "type cannot be reflected");
  }
  return true;
}

namespace detail {
Object* resolveArgObject(const Value& v, std::type_index want);
template <class A>
auto argFrom(const Value& v) {
  using U = std::remove_cvref_t<A>;
  if constexpr (std::is_pointer_v<U>) {
    return static_cast<U>(resolveArgObject(v, typeid(std::remove_cv_t<std::remove_pointer_t<U>>)));
  } else {
    // A string_view argument is read into a string, which outlives the call it is passed to: it is
    // a temporary of the calling expression.
    using Held = std::conditional_t<std::is_same_v<U, std::string_view>, std::string, U>;
    Held out{};
    std::string err;
    if (!fromValue(v, out, &err)) throw std::invalid_argument(err);
    return out;
  }
}
// Starts a routine returned by an operation on its component; defined with the routine runtime.
void startReflectedRoutine(Object& host, const std::string& name, Routine&& r);
}  // namespace detail

template <class T>
void registerEnum(std::string name, std::vector<std::pair<std::string, int>> items) {
  auto& e = detail::enumInfoFor<T>();
  e.name = std::move(name);
  e.items = std::move(items);
}

// Registration helper used beside each class:
//   static const auto reg = rl::Reflect<GameManager>("GameManager")
//       .field("Levels", &GameManager::Levels).op("CheckPlayModes", &GameManager::CheckPlayModes);
namespace detail {
template <class C>
C memberOwner(void (C::*)());
// A phase counts as overridden unless the member is plainly the engine's own empty default; when
// in doubt (hidden, overloaded) the component is visited.
template <class T>
constexpr uint8_t phasesOf() {
  uint8_t m = 0;
  if constexpr (requires { memberOwner(&T::update); }) {
    if constexpr (!std::is_same_v<decltype(memberOwner(&T::update)), Component>) m |= 1;
  } else {
    m |= 1;
  }
  if constexpr (requires { memberOwner(&T::lateUpdate); }) {
    if constexpr (!std::is_same_v<decltype(memberOwner(&T::lateUpdate)), Component>) m |= 2;
  } else {
    m |= 2;
  }
  if constexpr (requires { memberOwner(&T::fixedUpdate); }) {
    if constexpr (!std::is_same_v<decltype(memberOwner(&T::fixedUpdate)), Component>) m |= 4;
  } else {
    m |= 4;
  }
  return m;
}

// One loop over a run of components of exactly class T, its step called by name, not through the
// virtual table, so the compiler may inline it.
template <class T, int P>
void stepRun(Component* const* items, size_t& i, size_t end) {
  for (; i < end; ++i) {
    T* t = static_cast<T*>(items[i]);
    if (!t || !t->hasStarted()) continue;
    if constexpr (P == 0)
      t->T::update();
    else if constexpr (P == 1)
      t->T::lateUpdate();
    else
      t->T::fixedUpdate();
  }
}
// The step's run for T, or none when T cannot be called that way (an abstract class, or a step it
// hides from outside): the engine then calls each component virtually.
template <class T, int P>
constexpr ClassInfo::StepRun stepRunOf() {
  if constexpr (std::is_abstract_v<T> || !std::is_base_of_v<Component, T>) {
    return nullptr;
  } else if constexpr (P == 0) {
    if constexpr (requires(T & t) { t.T::update(); }) return &stepRun<T, 0>;
    return nullptr;
  } else if constexpr (P == 1) {
    if constexpr (requires(T & t) { t.T::lateUpdate(); }) return &stepRun<T, 1>;
    return nullptr;
  } else {
    if constexpr (requires(T & t) { t.T::fixedUpdate(); }) return &stepRun<T, 2>;
    return nullptr;
  }
}
}  // namespace detail

template <class T, class Base = void>
class Reflect {
 public:
  explicit Reflect(std::string name) : ci_(registry::ofType(typeid(T))) {
    ci_.name = std::move(name);
    ci_.type = typeid(T);
    ci_.phases = detail::phasesOf<T>();
    ci_.steps[0] = detail::stepRunOf<T, 0>();
    ci_.steps[1] = detail::stepRunOf<T, 1>();
    ci_.steps[2] = detail::stepRunOf<T, 2>();
    if constexpr (!std::is_void_v<Base>) ci_.base = &registry::ofType(typeid(Base));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      ci_.factory = [] { return std::unique_ptr<Object>(new T()); };
    registry::registerName(ci_);
  }

  template <class M, class C>
  Reflect& field(std::string name, M C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = typeOf<M>();
    f.get = [member](const Object& o) { return toValue(static_cast<const T&>(o).*member); };
    f.set = [member](Object& o, const Value& v, std::string* err) {
      return fromValue(v, static_cast<T&>(o).*member, err);
    };
    ci_.fields.push_back(std::move(f));
    return *this;
  }

  // A class-wide (static) field: readable and writable through any instance, e.g. a shared flag.
  template <class M>
  Reflect& staticField(std::string name, M* var) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = typeOf<M>();
    f.isStatic = true;
    detail::addClassWideReset([var, initial = *var] { *var = initial; });
    f.get = [var](const Object&) { return toValue(*var); };
    f.set = [var](Object&, const Value& v, std::string* err) { return fromValue(v, *var, err); };
    ci_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class C, class... A>
  Reflect& op(std::string name, R (C::*fn)(A...)) {
    return addOp<R, A...>(std::move(name),
                          [fn](T& obj, A... a) -> R { return (obj.*fn)(std::forward<A>(a)...); });
  }
  // Read-only operations (getters) register the same way.
  template <class R, class C, class... A>
  Reflect& op(std::string name, R (C::*fn)(A...) const) {
    return addOp<R, A...>(std::move(name),
                          [fn](T& obj, A... a) -> R { return (obj.*fn)(std::forward<A>(a)...); });
  }

 private:
  template <class R, class... A, class F>
  Reflect& addOp(std::string name, F fn) {
    OpInfo o;
    o.name = name;
    (o.args.push_back(typeOf<std::remove_cvref_t<A>>()), ...);
    o.routine = std::is_same_v<R, Routine>;
    o.call = [fn, name](Object& obj, std::span<const Value> args) -> Value {
      if (args.size() != sizeof...(A))
        throw std::invalid_argument(name + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                                    std::to_string(args.size()));
      return invoke<R, A...>(static_cast<T&>(obj), fn, name, args, std::index_sequence_for<A...>{});
    };
    ci_.ops.push_back(std::move(o));
    return *this;
  }

  template <class R, class... A, class F, size_t... I>
  static Value invoke(T& obj, const F& fn, const std::string& name, std::span<const Value> args,
                      std::index_sequence<I...>) {
    if constexpr (std::is_same_v<R, Routine>) {
      detail::startReflectedRoutine(obj, name, fn(obj, detail::argFrom<A>(args[I])...));
      return {};
    } else if constexpr (std::is_void_v<R>) {
      fn(obj, detail::argFrom<A>(args[I])...);
      return {};
    } else {
      return toValue(fn(obj, detail::argFrom<A>(args[I])...));
    }
  }
  ClassInfo& ci_;
};

}  // namespace rl
