#pragma once
// What a person looking at the game sees, as text: the visible UI (`show`), objects with their
// components and fields (`inspect`), and the progress store (`prefs`).
#include <iosfwd>

#include "engine/engine.h"

namespace rl::app {

// Every active canvas with the widgets under it, one line per object, indented by depth among the
// printed lines:
//   [canvas] Canvas
//     [panel] Menu
//       [text] Title "Ridgeline"
//       [button] Play "PLAY" (clickable)
//       [slider] Volume 0.5
// Objects without a visible widget are skipped, and so is a canvas that shows none; a button's or
// toggle's label text shows on its line.
void printScreen(Engine& e, std::ostream& out);

// The object, its components and their fields; with children, the whole subtree.
void printObject(const GameObject& g, std::ostream& out, bool withChildren, int depth = 0);
// Every root of the active scene and of the objects kept across loads, with children.
void printScene(Engine& e, std::ostream& out);

// Every stored key with its value and type, by key.
void printPrefs(Engine& e, std::ostream& out);

}  // namespace rl::app
