#pragma once
// A binding wires a widget event to an operation: content sets them on buttons, sliders, toggles and
// input fields. Reflection carries them as a list [target, op, arg, dynamic] with a fifth entry,
// argField, when the argument is read from a field.
#include <string>

#include "engine/handle.h"
#include "engine/value.h"

namespace rl {

class GameObject;

struct Binding {
  Ref<GameObject> target;  // the object whose component (or which itself) has the operation
  std::string op;          // "Operation" or "Class.Operation"
  Value arg;               // optional static argument
  bool dynamic = false;    // pass the widget's new value instead of arg
  // Pass the value this field of the called component holds at the moment of the event instead of
  // arg (a browse button passing the index it has just moved to).
  std::string argField;
};

}  // namespace rl
