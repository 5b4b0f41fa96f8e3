#pragma once
// Compiled content to objects. Objects are built outside any scene in two passes: first every
// object, component and literal field; then references, which may point anywhere in the file.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/compile.h"
#include "content/compiled.h"

namespace rl {
class Object;
class GameObject;
class Component;
}  // namespace rl

namespace rl::content::detail {

// Where built content finds the assets and templates it names.
class Catalog {
 public:
  virtual ~Catalog() = default;
  // The asset of that name whose class is want or derives from it (any class when want is null).
  virtual Object* asset(const std::string& name, const ClassInfo* want) = 0;
  virtual GameObject* templ(const std::string& name) = 0;
};

class Builder {
 public:
  Builder(std::string file, Where where, Catalog& catalog);

  // Pass one. A root (no parent) goes to *roots and is one of the roots absolute paths start at.
  GameObject* build(const ObjSpec& s, GameObject* parent, std::vector<std::unique_ptr<GameObject>>* roots);
  void fill(GameObject& g, const ObjSpec& s);  // a plain object into an existing one
  // Literal fields now, references in pass two. ctx is the object relative paths start from.
  void setFields(Object& target, GameObject* ctx, const std::vector<FieldSpec>& fields);
  // Pass two: every reference of what was built.
  void resolve();

 private:
  struct Found {
    GameObject* first = nullptr;
    int count = 0;
  };
  struct Pending {
    Object* target;
    GameObject* ctx;
    const FieldSpec* field;
  };
  [[noreturn]] void fail(const std::string& ptr, std::string reason) const;
  void apply(GameObject& g, const ObjSpec& s, bool merge);
  void assign(Object& target, const FieldInfo& field, const Value& v, const std::string& ptr);
  Component* addComponent(GameObject& g, const CompSpec& c);
  Found findChild(GameObject* parent, std::string_view name);
  std::string describe(const GameObject* g) const;
  GameObject* resolvePath(const PathRef& p, GameObject* ctx, const std::string& ptr);
  Value resolveValue(const ValueSpec& v, GameObject* ctx);
  Value resolveBinding(const BindingSpec& b, GameObject* ctx);
  Value refTo(GameObject* g, const ClassInfo* want, const ClassInfo* cls, const std::string& text,
              const std::string& ptr);

  std::string file_;
  Where where_;
  Catalog& catalog_;
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, GameObject*> ids_;
  std::vector<Pending> pending_;
  bool indexed_ = false;  // children are looked up through an index once the tree stops changing
  std::unordered_map<const GameObject*, std::unordered_map<std::string_view, Found>> index_;
};

}  // namespace rl::content::detail
