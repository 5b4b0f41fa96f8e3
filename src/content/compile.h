#pragma once
// JSON to the compiled form (compiled.h), checking everything that does not need built objects:
// classes, fields, value types, ids, and that named templates and assets exist.
#include <string>
#include <unordered_map>
#include <vector>

#include "content/compiled.h"

namespace rl::content::detail {

// The registered engine base classes the loader tells apart.
struct BaseClasses {
  const ClassInfo* object;
  const ClassInfo* gameObject;
  const ClassInfo* component;
  const ClassInfo* asset;
  static const BaseClasses& get();
};

// The names a library holds, for checking uses while compiling.
struct Names {
  std::unordered_map<std::string, bool> templates;  // name -> is a variant (made from a template)
  std::unordered_map<std::string, std::vector<const ClassInfo*>> assets;
  bool hasAsset(const std::string& name, const ClassInfo* want) const;
};

enum class Where { Scene, Template, Asset };

std::string childPointer(const std::string& ptr, std::string_view key);
std::string childPointer(const std::string& ptr, size_t index);
// The reflection's text for a value that does not fit a type.
std::string mismatch(const TypeDesc& t, const Json& j);

class Compiler {
 public:
  // names may be null: uses of templates and assets are then checked only when built.
  Compiler(std::string file, Where where, const Names* names);

  [[noreturn]] void fail(const std::string& ptr, std::string reason) const;

  ObjSpec object(const Json& j, const std::string& ptr, bool patch = false);
  CompSpec component(const Json& j, const std::string& ptr);
  AssetSpec asset(const Json& j, const std::string& ptr);
  ValueSpec value(const TypeDesc& t, const Json& j, const std::string& ptr);
  PathRef path(const std::string& text, const std::string& ptr);

  // Templates of one prefabs file are compiled one after another; ids are unique in the file but a
  // template may refer only to its own.
  void beginTemplate(int index) { template_ = index; }
  // Checks the ids used against the ids given. Call once the whole file is compiled.
  void finish();

  struct Use {
    std::string name;
    std::string pointer;
    int templateIndex;
  };
  const std::vector<Use>& templateCopies() const { return copies_; }
  const std::vector<Use>& templateRefs() const { return refs_; }
  size_t objectCount() const { return objects_; }
  const std::string& file() const { return file_; }

 private:
  ValueSpec ref(const TypeDesc& t, const Json& j, const std::string& ptr);
  ValueSpec binding(const Json& j, const std::string& ptr);
  OverrideSpec override_(const Json& j, const std::string& ptr);

  std::string file_;
  Where where_;
  const Names* names_;
  int template_ = 0;
  struct IdInfo {
    std::string pointer;
    int templateIndex;
  };
  std::unordered_map<std::string, IdInfo> ids_;
  std::vector<Use> idUses_;
  std::vector<Use> copies_;
  std::vector<Use> refs_;
  size_t objects_ = 0;
};

}  // namespace rl::content::detail
