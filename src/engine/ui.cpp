#include "engine/ui.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/reflect.h"

namespace rl {

namespace {

std::string pathOf(const GameObject* g) {
  std::string p = g->name();
  for (g = g->parent(); g; g = g->parent()) p = g->name() + "/" + p;
  return p;
}

// The component (or, failing that, the object itself) that carries the operation.
struct Resolved {
  Object* host = nullptr;
  const OpInfo* op = nullptr;
};

bool resolveBinding(const Binding& b, Resolved& out, std::string* err) {
  auto fail = [&](std::string m) {
    if (err) *err = std::move(m);
    return false;
  };
  GameObject* target = b.target.get();
  if (b.op.empty())
    return fail(target ? "binding on '" + pathOf(target) + "' names no operation"
                       : "binding names no operation");
  if (!target) return fail("binding '" + b.op + "': its target object is missing");

  const std::string where = "binding '" + b.op + "' on '" + pathOf(target) + "'";
  std::string_view name = b.op;
  const ClassInfo* want = nullptr;
  if (size_t dot = b.op.rfind('.'); dot != std::string::npos) {
    const std::string cls = b.op.substr(0, dot);
    name = std::string_view(b.op).substr(dot + 1);
    want = registry::byName(cls);
    if (!want) return fail(where + ": no class named '" + cls + "'");
  }

  bool classSeen = false;
  for (auto& c : target->components()) {
    if (c->destroyed()) continue;
    const Component& comp = *c;
    const ClassInfo* ci = registry::byType(typeid(comp));
    if (!ci || (want && !ci->isA(*want))) continue;
    classSeen = true;
    if (const OpInfo* o = ci->op(name)) {
      out = {c.get(), o};
      return true;
    }
  }
  // Operations registered on the object itself.
  const ClassInfo& self = registry::of(*target);
  if (!want || self.isA(*want)) {
    if (const OpInfo* o = self.op(name)) {
      out = {target, o};
      return true;
    }
    classSeen = true;
  }
  if (want && !classSeen) return fail(where + ": the target has no " + want->name + " component");
  if (want) return fail(where + ": " + want->name + " has no operation '" + std::string(name) + "'");
  return fail(where + ": no component of the target has an operation '" + std::string(name) + "'");
}

// Runs a widget's list, naming the widget and its event in the log when a binding fails.
void runBindings(const Component& widget, const char* event, const std::vector<Binding>& list,
                 const Value* dynamicValue) {
  // A binding may change the widget's own list (or destroy the widget): run from a copy.
  // A copy on purpose: a binding may change the list it belongs to while it runs.
  const std::vector<Binding> snapshot = list;  // NOLINT(performance-unnecessary-copy-initialization)
  const std::string origin = "'" + pathOf(widget.gameObject()) + "' " + event + ": ";
  for (const Binding& b : snapshot) {
    std::string err;
    if (!invokeBinding(b, dynamicValue, &err)) engine().platform.log.error(origin + err);
  }
}

}  // namespace

bool invokeBinding(const Binding& b, const Value* dynamicValue, std::string* err) {
  Resolved r;
  if (!resolveBinding(b, r, err)) return false;
  std::vector<Value> args;
  if (b.dynamic) {
    if (!dynamicValue) {
      if (err) *err = "binding '" + b.op + "' passes the widget's value, but this event has none";
      return false;
    }
    args.push_back(*dynamicValue);
  } else if (!b.argField.empty()) {
    const FieldInfo* f = registry::of(*r.host).field(b.argField);
    if (!f) {
      if (err)
        *err = "binding '" + b.op + "' on '" + pathOf(b.target.get()) + "': no field '" + b.argField + "'";
      return false;
    }
    args.push_back(f->get(*r.host));
  } else if (!b.arg.isNone() || r.op->args.size() == 1) {
    // A one-argument operation without a static argument gets none: a reference argument reads as
    // no object, anything else is reported as not fitting.
    args.push_back(b.arg);
  }
  try {
    r.op->call(*r.host, args);
  } catch (const std::invalid_argument& e) {
    if (err) *err = "binding '" + b.op + "' on '" + pathOf(b.target.get()) + "': " + e.what();
    return false;
  }
  return true;
}

void invokeBindings(const std::vector<Binding>& list, const Value* dynamicValue) {
  // A copy on purpose: a binding may change the list it belongs to while it runs.
  const std::vector<Binding> snapshot = list;  // NOLINT(performance-unnecessary-copy-initialization)
  for (const Binding& b : snapshot) {
    std::string err;
    if (!invokeBinding(b, dynamicValue, &err)) engine().platform.log.error(err);
  }
}

// ---------------------------------------------------------------------------------------------

void Button::click() {
  if (!clickable()) return;
  runBindings(*this, "onClick", onClick, nullptr);
}

float Slider::fit(float v) const {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::setValue(float v) {
  value = fit(v);
}

// Content may give a value outside the range; the widget never shows one.
void Slider::onEnable() {
  value = fit(value);
}

// Runs the bindings even when the value does not change: a scenario that slides to the current value
// still expects what the slider drives (a stored volume, say) to be written.
void Slider::userSet(float v) {
  if (!interactable || !isActiveAndEnabled()) return;
  value = fit(v);
  const Value nv(value);
  runBindings(*this, "onValueChanged", onValueChanged, &nv);
}

void Toggle::setIsOn(bool on) {
  isOn = on;
}

// Only a change runs the bindings: a binding that flips something must not flip it on a no-op.
void Toggle::userSet(bool on) {
  if (!clickable() || isOn == on) return;
  isOn = on;
  const Value nv(on);
  runBindings(*this, "onValueChanged", onValueChanged, &nv);
}

void InputField::userEndEdit(std::string t) {
  if (!interactable || !isActiveAndEnabled()) return;
  text = std::move(t);
  const Value nv(text);
  runBindings(*this, "onEndEdit", onEndEdit, &nv);
}

void EventTrigger::onPointerDown() {
  pressed = true;
  runBindings(*this, "onPointerDown", pointerDownBindings, nullptr);
}

void EventTrigger::onPointerUp() {
  pressed = false;
  runBindings(*this, "onPointerUp", pointerUpBindings, nullptr);
}

void EventTrigger::onDisable() {
  pressed = false;
}

namespace {
const bool registered = [] {
  Reflect<Text, Component>("Text").field("text", &Text::text).field("color", &Text::color);
  Reflect<Image, Component>("Image")
      .field("sprite", &Image::sprite)
      .field("fillAmount", &Image::fillAmount)
      .field("color", &Image::color);
  Reflect<Button, Component>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick)
      .op("click", &Button::click);
  Reflect<Slider, Component>("Slider")
      .field("value", &Slider::value)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("interactable", &Slider::interactable)
      .field("onValueChanged", &Slider::onValueChanged)
      .op("setValue", &Slider::setValue);
  Reflect<Toggle, Component>("Toggle")
      .field("isOn", &Toggle::isOn)
      .field("interactable", &Toggle::interactable)
      .field("onValueChanged", &Toggle::onValueChanged)
      .op("setIsOn", &Toggle::setIsOn);
  Reflect<InputField, Component>("InputField")
      .field("text", &InputField::text)
      .field("interactable", &InputField::interactable)
      .field("onEndEdit", &InputField::onEndEdit)
      .op("setText", &InputField::setText);
  Reflect<Scrollbar, Component>("Scrollbar").field("value", &Scrollbar::value);
  Reflect<EventTrigger, Component>("EventTrigger")
      .field("onPointerDown", &EventTrigger::pointerDownBindings)
      .field("onPointerUp", &EventTrigger::pointerUpBindings)
      .field("pressed", &EventTrigger::pressed);
  Reflect<Canvas, Component>("Canvas");
  Reflect<RectLayout, Component>("RectLayout")
      .field("anchorMin", &RectLayout::anchorMin)
      .field("anchorMax", &RectLayout::anchorMax)
      .field("pivot", &RectLayout::pivot)
      .field("size", &RectLayout::size)
      .field("offset", &RectLayout::offset)
      .field("frame", &RectLayout::frame);
  return true;
}();
}  // namespace

}  // namespace rl
