/*
 * Uses the reflected fields of a component to find references left empty, so a class needs no list
 * of its own. A field that is not registered cannot be reported.
 */
#include "game/flying/unset_references.h"

#include <algorithm>
#include <string>

#include "engine/reflect.h"

namespace game {

bool ReportUnsetReferences(const rl::Component& c, std::initializer_list<std::string_view> optional) {
  const rl::ClassInfo& ci = rl::registry::of(c);
  std::string missing;
  for (const rl::FieldInfo* f : ci.allFields()) {
    // Static fields belong to the class and not to this object in the scene, so they are passed
    // over.
    if (f->isStatic || std::find(optional.begin(), optional.end(), f->name) != optional.end()) continue;
    const bool ref = f->type.kind == rl::Kind::Ref;
    const bool refList = f->type.kind == rl::Kind::List && f->type.elem == rl::Kind::Ref;
    if (!ref && !refList) continue;
    const rl::Value v = f->get(c);
    // A list counts as empty only when it has no entries; empty entries inside it are not
    // reported.
    const bool empty = ref ? !(v.is<rl::Handle>() && v.as<rl::Handle>().valid())
                           : !(v.is<rl::ValueList>() && !v.as<rl::ValueList>().empty());
    if (empty) missing += (missing.empty() ? "" : ", ") + f->name;
  }
  if (missing.empty()) return false;
  rl::engine().platform.log.error(ci.name + " '" + c.gameObject()->name() + "': not set in the scene: " +
                                  missing + "; what they show or play is skipped");
  return true;
}

}  // namespace game
