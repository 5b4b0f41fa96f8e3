/*
 * Renders a dynamic value as display text by visiting its variant with one overload per
 * alternative. Lists recurse through toString, and object handles are resolved at the moment of
 * printing.
 */
#include "engine/value.h"

#include <cstdio>

#include "engine/format.h"
#include "engine/object.h"

namespace rl {

std::string Value::toString() const {
  struct V {
    std::string operator()(std::monostate) const { return "none"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const { return formatGeneral(f); }
    // The quotes set a string holding the word none apart from an empty value, which prints bare.
    std::string operator()(const std::string& s) const { return std::string("\"").append(s).append("\""); }
    std::string operator()(glm::vec3 x) const {
      return std::string("(")
          .append(formatGeneral(x.x))
          .append(", ")
          .append(formatGeneral(x.y))
          .append(", ")
          .append(formatGeneral(x.z))
          .append(")");
    }
    std::string operator()(glm::vec4 x) const {
      return "rgba(" + formatGeneral(x.x) + ", " + formatGeneral(x.y) + ", " + formatGeneral(x.z) + ", " +
             formatGeneral(x.w) + ")";
    }
    // A handle that resolves to nothing prints like an empty value.
    std::string operator()(Handle h) const {
      Object* o = detail::resolve(h);
      if (!o) return "none";
      return "'" + o->name() + "'";
    }
    std::string operator()(const ValueList& l) const {
      std::string s = "[";
      // The separator precedes each element but the first: 1 and 2 give [1, 2].
      for (size_t i = 0; i < l.size(); ++i) s += (i ? ", " : "") + l[i].toString();
      return s + "]";
    }
  };
  return std::visit(V{}, v);
}

}  // namespace rl
