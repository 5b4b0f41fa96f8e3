#pragma once
// How scenario words name things of the running game: objects (TARGET), components
// ([TARGET:]Class), members of components ([TARGET:]Class.member[i]) and store keys (KEY).
// Every lookup either finds exactly one thing or throws ScriptError saying what is missing.
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/reflect.h"

namespace rl::app {

// A registered class by name.
const ClassInfo& classNamed(std::string_view name);

// What the target is wanted for. A bare name shared by several objects settles on the one active in
// the scene; for a widget the player acts on, on the one that also accepts input, and a number N
// (that no object is named) is the N-th numbered widget of `show`.
enum class Purpose { Look, Act };

// Path/To/Object, Name, Class.field[i], #Class or Player; N for Purpose::Act.
GameObject* resolveTarget(Engine& e, std::string_view word, Purpose purpose = Purpose::Look);

// The first component of the class on the object.
Component* componentOn(GameObject* g, const ClassInfo& ci);
// The first component of the class on an object active in the scene, else the first anywhere in
// the scene (scene order).
Component* chooseComponent(Engine& e, const ClassInfo& ci);

// [TARGET:]Class.member[i]
struct MemberSpec {
  std::string target;  // empty: the component is chosen by class
  std::string cls;
  std::string member;
  std::optional<int> index;
  std::string text;  // as written
};
MemberSpec parseMember(std::string_view word);
// The component the word names (on its target, or chosen by class).
Component* componentFor(Engine& e, const MemberSpec& m);
const FieldInfo& fieldOf(const Component& c, const MemberSpec& m);
// The field the word names with the object to read it on. A class-wide field is readable even
// when no component of its class is about (its static instance field holding none, say).
struct FieldRef {
  Object* host = nullptr;
  const FieldInfo* field = nullptr;
};
FieldRef fieldFor(Engine& e, const MemberSpec& m);
const OpInfo& opOf(const Component& c, const MemberSpec& m);

// A store key as written: KEY, @field or @field+N of the settings asset.
std::string resolveKey(Engine& e, std::string_view key);

// Where an object is: its path from its root ("Canvas/Menu/Play").
std::string pathOf(const GameObject* g);
// The object a reference value names (a component's object for a component), or null.
GameObject* objectOf(const Value& v);

}  // namespace rl::app
