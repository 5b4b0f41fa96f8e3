#pragma once
// UI widgets. Nothing is drawn: a widget is the state the game writes and the player's input acts on.
// Bindings run only on the player's input (a click, a slider moved, an edit ended); the game setting a
// widget's value never runs them, so code that mirrors a stored value into a widget cannot loop back.
#include <string>
#include <vector>

#include "engine/binding.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render.h"

namespace rl {

// Runs one binding; returns false with *err when the target/op does not resolve or the argument does
// not fit. dynamicValue is the widget's new value, passed instead of the binding's own argument when
// the binding is dynamic.
bool invokeBinding(const Binding& b, const Value* dynamicValue, std::string* err);
// Runs each binding in order; a binding that fails is logged as an error and the rest still run.
void invokeBindings(const std::vector<Binding>& list, const Value* dynamicValue);

class Text : public Component {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
};

class Image : public Component {
 public:
  Ref<Sprite> sprite;
  float fillAmount = 1;
  Color color{1, 1, 1, 1};
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<Binding> onClick;

  // The player's click: runs onClick when the button can be clicked, otherwise nothing happens.
  void click();
  bool clickable() const { return interactable && isActiveAndEnabled(); }
};

class Slider : public Component {
 public:
  float value = 0, minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  bool interactable = true;
  std::vector<Binding> onValueChanged;

  void setValue(float v);  // the game sets it: clamped, no bindings
  void userSet(float v);   // the player moves it: clamped, runs onValueChanged with the new value
  void onEnable() override;

 private:
  float fit(float v) const;
};

class Toggle : public Component {
 public:
  bool isOn = false;
  bool interactable = true;
  std::vector<Binding> onValueChanged;

  void setIsOn(bool on);  // the game sets it: no bindings
  void userSet(bool on);  // the player flips it: runs onValueChanged with the new state when it changes
  bool clickable() const { return interactable && isActiveAndEnabled(); }
};

class InputField : public Component {
 public:
  std::string text;
  bool interactable = true;
  std::vector<Binding> onEndEdit;

  void setText(std::string t) { text = std::move(t); }  // the game sets it: no bindings
  void userEndEdit(std::string t);  // the player finishes typing: runs onEndEdit with the text
};

class Scrollbar : public Component {
 public:
  float value = 0;
};

// On-screen buttons that are held rather than clicked. Content sets the two lists under the names
// "onPointerDown" and "onPointerUp".
class EventTrigger : public Component {
 public:
  std::vector<Binding> pointerDownBindings, pointerUpBindings;
  bool pressed = false;

  void onPointerDown() override;
  void onPointerUp() override;
  void onDisable() override;  // a hidden button cannot stay held
};

// Marks a UI root: `show` prints the objects under active canvases.
class Canvas : public Component {};

// Where a UI object sits on screen, as a rectangle in its parent's (a canvas is the 1920 x 1080
// reference screen, landscape): the anchors are fractions of the parent's rectangle (0,0 bottom
// left, 1,1 top right; x and y of each vector), size adds to the anchors' span in reference pixels,
// offset moves the pivot (a fraction of the object's own rectangle) from the anchors' point. Only
// drawn views read it: the game itself places nothing.
class RectLayout : public Component {
 public:
  glm::vec3 anchorMin{0.5f, 0.5f, 0}, anchorMax{0.5f, 0.5f, 0};
  glm::vec3 pivot{0.5f, 0.5f, 0};
  glm::vec3 size{100, 100, 0}, offset{0};
  // What a view draws behind the group: "" nothing of its own, "screen" a whole screen (nothing),
  // "card" a dialog's panel over a dimmed view, "box" a soft panel, "grid" a panel whose children
  // come and go while the game runs and are flowed in rows rather than placed.
  std::string frame;
};

class UiSystem : public EngineModule {
 public:
  explicit UiSystem(Engine&) {}
  Ref<GameObject> selected;  // the selected control, if any
};

}  // namespace rl
