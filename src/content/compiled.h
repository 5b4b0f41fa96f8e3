#pragma once
// The loader's compiled form of content: JSON checked once against the reflection registry, with
// classes and fields looked up and literal values already converted. Building objects from it
// needs no JSON and no name lookups except for references.
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "engine/value.h"

namespace rl::content::detail {

using Json = nlohmann::json;

// A reference path: "/Root/Child", "./Child", "../Sibling", "@id/Child", each optionally ":Class".
struct PathRef {
  enum class Base { Root, Self, Id };
  Base base = Base::Self;
  std::string id;
  std::vector<std::string> steps;  // object names; ".." goes up, "." stays
  const ClassInfo* cls = nullptr;  // the explicit ":Class"
  std::string text;                // as written, for messages
};

struct BindingSpec;

struct ValueSpec {
  enum class Kind { Literal, Path, Template, Asset, List, Binding };
  Kind kind = Kind::Literal;
  Value literal;
  const ClassInfo* want = nullptr;  // Path/Template/Asset: the class the field refers to (null: any)
  PathRef path;
  std::string name;  // Template/Asset
  std::vector<ValueSpec> items;
  std::shared_ptr<const BindingSpec> binding;
  std::string pointer;
};

struct BindingSpec {
  PathRef target;
  const ClassInfo* opClass = nullptr;  // for "Class.Op"
  std::string opName;
  std::string opText;  // as written; the binding keeps it
  std::optional<Json> arg;
  bool dynamic = false;
  std::string argField;  // the argument is this field of the called component, read at the event
  bool inTemplate = false;
  std::string pointer;
};

struct FieldSpec {
  const FieldInfo* field = nullptr;
  ValueSpec value;  // its pointer is the field's
};

struct CompSpec {
  const ClassInfo* cls = nullptr;
  std::string pointer;
  std::optional<bool> enabled;
  std::vector<FieldSpec> fields;
};

struct OverrideSpec;

struct ObjSpec {
  std::string pointer;
  std::optional<std::string> name;
  std::string id;
  std::string templ;  // the template this object copies, or empty
  std::string templPointer;
  std::optional<std::string> tag;
  std::optional<bool> active;
  std::optional<int> layer;
  std::optional<glm::vec3> position, rotation, scale;
  std::vector<CompSpec> components;
  std::vector<ObjSpec> children;
  std::vector<OverrideSpec> overrides;
};

struct OverrideSpec {
  std::string pointer;
  std::string pathPointer;
  std::vector<std::string> path;  // names below the copy's root; empty: the root itself
  std::string pathText;
  std::unique_ptr<ObjSpec> patch;  // object properties, when no "class"
  std::optional<CompSpec> comp;    // a component merge, with "class"
};

struct SceneSpec {
  std::string file;
  std::optional<std::string> skybox;
  std::string skyboxPointer;
  std::vector<ObjSpec> objects;
  size_t objectCount = 0;
};

struct TemplateSpec {
  std::string file;
  std::string name;
  ObjSpec root;
  // Templates that must be complete before this one is built: those it copies, and variants it
  // refers to (a variant's object exists only once built). With the pointer of the first use.
  std::vector<std::pair<std::string, std::string>> deps;
};

struct AssetSpec {
  std::string file;
  std::string pointer;
  const ClassInfo* cls = nullptr;
  std::string name;
  std::vector<FieldSpec> fields;
};

}  // namespace rl::content::detail
