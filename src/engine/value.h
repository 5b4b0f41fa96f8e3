#pragma once
// The dynamic value that reflection, content, bindings and scenarios pass around.
#include <glm/glm.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/handle.h"

namespace rl {

using Color = glm::vec4;

struct Value;
using ValueList = std::vector<Value>;

struct Value {
  std::variant<std::monostate, bool, int, float, std::string, glm::vec3, glm::vec4, Handle, ValueList> v;

  Value() = default;
  Value(bool b) : v(b) {}
  Value(int i) : v(i) {}
  Value(float f) : v(f) {}
  Value(double d) : v(float(d)) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(glm::vec3 x) : v(x) {}
  Value(glm::vec4 x) : v(x) {}
  Value(Handle h) : v(h) {}
  Value(ValueList l) : v(std::move(l)) {}

  bool isNone() const { return v.index() == 0; }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(v);
  }
  template <class T>
  const T& as() const {
    return std::get<T>(v);
  }
  // Text for printing (inspect, show, error messages).
  std::string toString() const;
};

}  // namespace rl
