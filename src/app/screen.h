#pragma once
// What a person looking at the game sees, as text: the visible UI (`show`), objects with their
// components and fields (`inspect`), and the progress store (`prefs`).
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace rl::app {

// Every active canvas with the widgets under it, one line per object, indented by depth among the
// printed lines:
//   [canvas] Canvas
//     [panel] Menu
//       [text] Title "Ridgeline"
//       [1] [button] Play "PLAY"
//       [button] Locked "LOCKED" (unclickable)
//       [2] [slider] Volume 0.5
//       [3] [hold] Gas
// Objects without a visible widget are skipped, and so is a canvas that shows none; a button's or
// toggle's label text shows on its line. The widgets that take input now are numbered in order, so
// that `press 1` can name them; controls that are held rather than clicked are marked [hold].
void printScreen(Engine& e, std::ostream& out);

// The widgets printScreen numbers, in its order (the first is number 1).
std::vector<GameObject*> numberedWidgets(Engine& e);

// One line of printScreen as data, for views that draw the screen rather than print it.
struct ScreenItem {
  enum Kind { Canvas, Panel, Text, Button, Toggle, Slider, Input, Hold, Scrollbar };
  Kind kind = Panel;
  GameObject* object = nullptr;
  int depth = 0;      // the indent printScreen gives it: 0 for a canvas
  int number = 0;     // its number among the widgets that take input now; 0 when it takes none
  bool held = false;  // a button that is also held down (pedals)
  bool hasLabel = false;
  std::string label;  // a button's, toggle's or held control's label; a text's text; a field's text
};
// Every line printScreen prints, in its order.
std::vector<ScreenItem> screenItems(Engine& e);
const char* kindName(ScreenItem::Kind k);
// Whether the player can act on the object's widget now: a clickable button or toggle, a slider or
// input field that takes input, or a held control; all only when shown.
bool acceptsInput(const GameObject& g);
// Whether the object is an on-screen control that is held down rather than clicked (an EventTrigger,
// a vehicle's pedals and steering, a class registered here).
bool isHoldable(const GameObject& g);
// Kits with held controls of their own (a fire button) name their class once at start-up.
bool registerHoldable(std::string className);

// The object, its components and their fields; with children, the subtree down to maxDepth levels
// below the object (all of it when negative), the children past that named on one line.
void printObject(const GameObject& g, std::ostream& out, bool withChildren, int depth = 0, int maxDepth = -1);
// Every root of the active scene and of the objects kept across loads, with children.
void printScene(Engine& e, std::ostream& out);

// Every stored key with its value and type, by key.
void printPrefs(Engine& e, std::ostream& out);

}  // namespace rl::app
