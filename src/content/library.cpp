/*
 * Turns a content folder into checked specs, and the specs into engine objects. Opening runs in a
 * fixed order: the build list, then the names of assets and templates, then compiling entries
 * against those names, then ordering templates by dependency, then a trial build. Installing
 * builds the library again and hands those objects to the engine along with a scene builder.
 * Scenes are compiled on first request and cached; each build of one uses the cached spec but
 * looks assets and templates up in the engine. Both ways of building share one State, which open()
 * fills and which afterwards changes only in its scene cache.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_set>

#include "content/build.h"
#include "content/compile.h"
#include "content/content.h"
#include "engine/engine.h"
#include "engine/render.h"

namespace fs = std::filesystem;

namespace rl::content {

using namespace detail;

namespace {

// Limits on what a content file may be; the largest scene shipped is a small part of each.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
// Counts open objects and lists together. The check runs before a container is entered, so 256 may
// be open at once and the 257th is refused.
constexpr int kMaxDepth = 256;

// Returns the raw bytes of a file. full is the path opened; rel is the path relative to the
// content folder that errors report.
std::string readText(const fs::path& full, const std::string& rel) {
  std::error_code ec;
  // Tested first because opening a folder as a stream can succeed on Linux and fail only when
  // read, which would look like an empty file.
  if (fs::is_directory(full, ec))
    throw ContentError(rel, "", "is a folder, not a file (" + full.string() + ")");
  // The size is checked before anything is read into memory. If it cannot be determined, ec is set
  // and the open below decides.
  const auto size = fs::file_size(full, ec);
  if (!ec && size > kMaxFileBytes)
    throw ContentError(rel, "",
                       "is " + std::to_string(size) + " bytes; a content file may hold at most " +
                           std::to_string(kMaxFileBytes) + " (split it into templates)");
  std::ifstream in(full, std::ios::binary);
  if (!in) throw ContentError(rel, "", "cannot be read (" + full.string() + ")");
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Builds the document from the parser's events (as the library's own DOM builder, to which it hands
// each one) while refusing what the loader could not survive later: nesting past kMaxDepth (the
// builders and messages recurse), a key given twice in one object (the library would silently keep
// the last), and numbers no field can hold. Events rather than the parser's callback: the callback
// form looks through a container's elements at the end of every object in it, which made a file of
// many sibling objects load in quadratic time.
class GuardedBuilder {
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

 public:
  // The true makes the DOM builder throw on a parse error instead of returning false, so parseJson
  // can rely on exceptions alone. rel is kept by reference and must outlive the builder.
  GuardedBuilder(Json& out, const std::string& rel) : dom_(out, true), rel_(rel) {}

  bool null() {
    element();
    return dom_.null();
  }
  bool boolean(bool v) {
    element();
    return dom_.boolean(v);
  }
  bool number_integer(Json::number_integer_t v) {
    // The parser sends only negative whole numbers here. The range check comes before element()
    // because element() moves the list index on, and the error would then point at the next item.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      fail("whole number out of range (" + std::to_string(std::numeric_limits<int>::min()) + " to " +
           std::to_string(std::numeric_limits<int>::max()) + ")");
    element();
    return dom_.number_integer(v);
  }
  // Non-negative whole numbers arrive here. 2147483647 is accepted; 2147483648 is refused although
  // the JSON library could store it.
  bool number_unsigned(Json::number_unsigned_t v) {
    if (v > std::uint64_t(std::numeric_limits<int>::max()))
      fail("whole number out of range (at most " + std::to_string(std::numeric_limits<int>::max()) + ")");
    element();
    return dom_.number_unsigned(v);
  }
  bool number_float(Json::number_float_t v, const Json::string_t& text) {
    // The limit is that of float, not double: 1e39 is a valid double but is refused here. A number
    // too large even for a double, such as 1e400, never gets this far and comes through
    // parse_error.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
      fail("number out of range (a content number is at most about 3.4e38)");
    element();
    return dom_.number_float(v, text);
  }
  bool string(Json::string_t& v) {
    element();
    return dom_.string(v);
  }
  // Required by the parser's event interface; JSON text has no binary values.
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  bool start_object(std::size_t n) {
    open(false);
    return dom_.start_object(n);
  }
  bool key(Json::string_t& k) {
    // A key can only occur inside an object, so there is a frame to take. The key is stored before
    // the duplicate test so that pointer() names the repeated key itself.
    Frame& f = frames_.back();
    f.key = k;
    if (!f.keys.insert(f.key).second) fail("key '" + f.key + "' is given twice in one object");
    return dom_.key(k);
  }
  bool end_object() {
    close();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    open(true);
    return dom_.start_array(n);
  }
  bool end_array() {
    close();
    return dom_.end_array();
  }
  // The exception keeps its own type when the DOM builder throws it, which lets parseJson tell a
  // range error from a syntax error.
  template <class Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& ex) {
    return dom_.parse_error(at, token, ex);
  }

  // The JSON pointer of the value being read, for the message.
  std::string pointer() const {
    // Joins the position in each open container. For {"objects": [{"id": 1}, {"id": 2, "id": 3}]}
    // the second "id" of the second object fails with the frames at key objects, index 1 and key
    // id, giving "/objects/1/id". An object whose first key has not been read adds nothing.
    std::string ptr;
    for (const Frame& f : frames_) {
      if (f.array)
        ptr = childPointer(ptr, f.index);
      else if (!f.key.empty())
        ptr = childPointer(ptr, f.key);
    }
    return ptr;
  }

  [[noreturn]] void fail(const std::string& reason) const { throw ContentError(rel_, pointer(), reason); }

 private:
  // One open container. A list uses index, an object uses key (the latest one read) and keys (all
  // read so far, to find repeats).
  struct Frame {
    bool array;
    size_t index;
    std::string key;
    std::unordered_set<std::string> keys;
  };

  // Fails before the new frame is pushed, so the pointer names the container that is one level too
  // deep.
  void open(bool array) {
    if (frames_.size() >= size_t(kMaxDepth))
      fail("nests deeper than " + std::to_string(kMaxDepth) + " levels");
    frames_.push_back({array, 0, {}, {}});
  }
  // The finished container is itself a value of its parent, so the frame must be popped before
  // element() counts it there.
  void close() {
    frames_.pop_back();
    element();
  }
  // A value done: the next one in an array is the next index.
  void element() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }

  Dom dom_;
  const std::string& rel_;
  std::vector<Frame> frames_;
};

// Parses one whole file. Every problem leaves as a ContentError: those found by the guard pass
// through the handlers below untouched, as they are not JSON library exceptions.
Json parseJson(const std::string& text, const std::string& rel) {
  Json out;
  // Declared outside the try so that the range error handler can still ask it where the parser
  // stood.
  GuardedBuilder guard(out, rel);
  try {
    // The true asks for strict parsing: anything but blanks or comments after the document is an
    // error. The result can be ignored because failures throw.
    Json::sax_parse(text, &guard, Json::input_format_t::json, true, /*ignore_comments=*/true);
    return out;
  } catch (const Json::out_of_range&) {
    // The only range error of parsing: a number too large for a double.
    guard.fail("number out of range (a content number is at most about 3.4e38)");
  } catch (const Json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " prefix; the rest names line and column.
    std::string msg = e.what();
    if (size_t p = msg.find("] "); msg.starts_with("[json.exception") && p != std::string::npos)
      msg = msg.substr(p + 2);
    throw ContentError(rel, "", msg);
  }
}

// The *.json files of a content subfolder, by name, so loading never depends on directory order.
std::vector<std::string> jsonFiles(const fs::path& root, const std::string& sub) {
  // Looks at the folder itself, not at folders inside it. A missing folder gives an empty list, so
  // assets and prefabs are both optional.
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(root / sub, ec)) return out;
  for (auto& e : fs::directory_iterator(root / sub, ec))
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(sub + "/" + e.path().filename().string());
  // The sorted order also decides which of two duplicates is reported as the first, and which
  // asset is found first when several of one name fit.
  std::sort(out.begin(), out.end());
  return out;
}

// A top-level document: an object with one list under `key` (and, for scenes, more keys).
const Json& topList(const Json& doc, const std::string& rel, const char* key, bool required = true) {
  static const Json empty = Json::array();
  if (!doc.is_object())
    throw ContentError(rel, "", std::string("expected an object { \"") + key + "\": [...] }");
  auto it = doc.find(key);
  if (it == doc.end()) {
    if (required) throw ContentError(rel, "", std::string("missing \"") + key + "\"");
    return empty;
  }
  if (!it->is_array()) throw ContentError(rel, std::string("/") + key, "expected a list, got " + it->dump());
  return *it;
}

// Call after topList, which has made sure that doc is an object. The list of allowed keys is
// gathered along the way for the message.
void onlyKeys(const Json& doc, const std::string& rel, std::initializer_list<const char*> keys) {
  for (auto& [k, v] : doc.items()) {
    bool ok = false;
    std::string allowed;
    for (const char* a : keys) {
      ok = ok || k == a;
      allowed += (allowed.empty() ? "" : ", ") + std::string(a);
    }
    if (!ok)
      throw ContentError(rel, childPointer("", k), "unknown key '" + k + "' (this file has " + allowed + ")");
  }
}

// Finds what one buildLibrary() call has made so far. It holds plain pointers; the Built being
// filled owns the objects.
class LibraryCatalog : public Catalog {
 public:
  std::unordered_map<std::string, std::vector<Asset*>> assets;
  std::unordered_map<std::string, GameObject*> templates;

  // Assets of different classes may share a name, so the wanted class picks among them; the first
  // that fits is returned. A null want accepts the first asset of that name.
  Object* asset(const std::string& name, const ClassInfo* want) override {
    auto it = assets.find(name);
    if (it == assets.end()) return nullptr;
    for (Asset* a : it->second)
      if (!want || registry::of(*a).isA(*want)) return a;
    return nullptr;
  }
  GameObject* templ(const std::string& name) override {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second;
  }
};

// Scenes find what the engine holds, whoever put it there; indexed on first use.
class EngineCatalog : public Catalog {
 public:
  explicit EngineCatalog(Engine& e) : e_(e) {}
  Object* asset(const std::string& name, const ClassInfo* want) override {
    // Indexed once and not refreshed, so anything added to the engine later would be missed.
    // buildScene makes a new catalog for each build.
    if (!assetsIndexed_) {
      assetsIndexed_ = true;
      for (auto& a : e_.assets()) assets_[a->name()].push_back(a.get());
    }
    auto it = assets_.find(name);
    if (it == assets_.end()) return nullptr;
    // An asset whose class the registry does not know is passed over, even when any class would
    // do.
    for (Asset* a : it->second)
      if (const ClassInfo* ci = registry::byType(typeid(*a)); ci && (!want || ci->isA(*want))) return a;
    return nullptr;
  }
  GameObject* templ(const std::string& name) override {
    if (!templatesIndexed_) {
      templatesIndexed_ = true;
      // When the engine holds several templates of one name, the first one is kept.
      for (auto& t : e_.roots(Realm::Template)) templates_.try_emplace(t->name(), t.get());
    }
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
  }

 private:
  Engine& e_;
  bool assetsIndexed_ = false, templatesIndexed_ = false;
  std::unordered_map<std::string_view, std::vector<Asset*>> assets_;
  std::unordered_map<std::string_view, GameObject*> templates_;
};

// The objects of one library build. Entry i of each list belongs to entry i of the same list in
// State; install relies on this owner to pass them on to the engine.
struct Built {
  std::vector<std::unique_ptr<Asset>> assets;
  std::vector<std::unique_ptr<GameObject>> templates;
};

const ClassInfo* materialClass() {
  return registry::byType(typeid(Material));
}

}  // namespace

// Everything known about one content folder. open() fills it; afterwards only scenes changes.
struct ContentLibrary::State {
  std::string dir;
  std::vector<std::string> build;
  Names names;
  std::vector<AssetSpec> assets;
  std::vector<TemplateSpec> templates;
  // Indexes into templates, so that list must keep its order once this is filled.
  std::vector<size_t> templateOrder;  // dependencies first

  // Guards scenes. The other fields are only read once open() has finished.
  std::mutex mu;
  std::unordered_map<std::string, std::shared_ptr<const SceneSpec>> scenes;

  void readBuild();
  // Names first, then the entries: either may name the other.
  std::vector<std::pair<std::string, Json>> readAssetNames();
  std::vector<std::pair<std::string, Json>> readTemplateNames();
  void compileAssets(const std::vector<std::pair<std::string, Json>>& docs);
  void compileTemplates(const std::vector<std::pair<std::string, Json>>& docs);
  void orderTemplates();
  Built buildLibrary() const;
  std::shared_ptr<const SceneSpec> scene(const std::string& name);
  void buildScene(Engine& e, const std::string& name, bool stage);
};

// Fills build in the order of the file and checks that each scene's file exists, without reading
// the scenes.
void ContentLibrary::State::readBuild() {
  const fs::path root(dir);
  const std::string rel = "build.json";
  std::error_code ec;
  if (!fs::is_regular_file(root / rel, ec))
    throw ContentError(rel, "", "missing from the content folder " + dir);
  Json doc = parseJson(readText(root / rel, rel), rel);
  const Json& list = topList(doc, rel, "scenes");
  onlyKeys(doc, rel, {"scenes"});
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string ptr = childPointer("/scenes", i);
    if (!list[i].is_string()) throw ContentError(rel, ptr, "expected a scene name, got " + list[i].dump());
    std::string name = list[i].get<std::string>();
    // The name is pasted into "scenes/NAME.json", so it must be a plain file name: separators, "."
    // and ".." are refused.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
      throw ContentError(rel, ptr, "'" + name + "' is not a scene name");
    if (std::find(build.begin(), build.end(), name) != build.end())
      throw ContentError(rel, ptr, "scene '" + name + "' is listed twice");
    const std::string file = "scenes/" + name + ".json";
    if (!fs::is_regular_file(root / file, ec))
      throw ContentError(rel, ptr, "scene '" + name + "' has no file " + file);
    build.push_back(std::move(name));
  }
}

std::vector<std::pair<std::string, Json>> ContentLibrary::State::readAssetNames() {
  const fs::path root(dir);
  std::vector<std::pair<std::string, Json>> docs;
  // Keyed by class and name together, so a Material may share its name with an asset of another
  // class, while two Materials may not. The value is the file and pointer of the first, for the
  // message. An ordered map because a pair has no standard hash.
  std::map<std::pair<const ClassInfo*, std::string>, std::pair<std::string, std::string>> seen;
  for (const std::string& rel : jsonFiles(root, "assets")) {
    Json doc = parseJson(readText(root / rel, rel), rel);
    const Json& list = topList(doc, rel, "assets");
    onlyKeys(doc, rel, {"assets"});
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      if (!e.is_object() || !e.contains("class") || !e["class"].is_string() || !e.contains("name") ||
          !e["name"].is_string())
        continue;  // reported when compiled
      const ClassInfo* cls = registry::byName(e["class"].get<std::string>());
      if (!cls) continue;
      const std::string name = e["name"].get<std::string>();
      const std::string ptr = childPointer(childPointer("/assets", i), "name");
      auto [it, fresh] = seen.try_emplace({cls, name}, rel, ptr);
      if (!fresh)
        throw ContentError(rel, ptr,
                           "duplicate asset name '" + name + "' of class " + cls->name + " (first in " +
                               it->second.first + " at " + it->second.second + ")");
      names.assets[name].push_back(cls);
    }
    // Moved only now, since list and e refer into doc. The parsed documents are returned so that
    // compiling need not read the files again.
    docs.emplace_back(rel, std::move(doc));
  }
  return docs;
}

// Needs the names of both assets and templates complete, as a field may refer to either, in any
// file.
void ContentLibrary::State::compileAssets(const std::vector<std::pair<std::string, Json>>& docs) {
  for (auto& [rel, doc] : docs) {
    // One compiler for each file, because ids are unique within a file. finish() checks them after
    // the last entry, so an id may be used before it is given.
    Compiler c(rel, Where::Asset, &names);
    const Json& list = doc.at("assets");
    for (size_t i = 0; i < list.size(); ++i) assets.push_back(c.asset(list[i], childPointer("/assets", i)));
    c.finish();
  }
}

std::vector<std::pair<std::string, Json>> ContentLibrary::State::readTemplateNames() {
  const fs::path root(dir);
  std::vector<std::pair<std::string, Json>> docs;
  // Template names must be unique over all prefabs files, not just within one.
  std::unordered_map<std::string, std::pair<std::string, std::string>> seen;
  for (const std::string& rel : jsonFiles(root, "prefabs")) {
    Json doc = parseJson(readText(root / rel, rel), rel);
    const Json& list = topList(doc, rel, "templates");
    onlyKeys(doc, rel, {"templates"});
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& e = list[i];
      if (!e.is_object()) continue;
      // A template is known by its root's name; a variant without one keeps its base's name.
      const char* key = e.contains("name") ? "name" : "template";
      if (!e.contains(key) || !e[key].is_string()) continue;
      const std::string name = e[key].get<std::string>();
      const std::string ptr = childPointer(childPointer("/templates", i), key);
      auto [it, fresh] = seen.try_emplace(name, rel, ptr);
      if (!fresh)
        throw ContentError(rel, ptr,
                           "duplicate template name '" + name + "' (first in " + it->second.first + " at " +
                               it->second.second + ")");
      // True marks a variant; compileTemplates reads this to decide which references count as
      // dependencies.
      names.templates[name] = e.contains("template");
    }
    docs.emplace_back(rel, std::move(doc));
  }
  return docs;
}

void ContentLibrary::State::compileTemplates(const std::vector<std::pair<std::string, Json>>& docs) {
  for (auto& [rel, doc] : docs) {
    Compiler c(rel, Where::Template, &names);
    const Json& list = doc.at("templates");
    // The compiler numbers templates within the file, while templates runs over all files. If
    // earlier files gave 3 templates, first is 3 and the compiler's index 1 is templates[4].
    const size_t first = templates.size();
    for (size_t i = 0; i < list.size(); ++i) {
      c.beginTemplate(int(i));
      TemplateSpec t;
      t.file = rel;
      t.root = c.object(list[i], childPointer("/templates", i));
      // Must follow the same rule as readTemplateNames, because dependencies are looked up by this
      // name.
      t.name = t.root.name ? *t.root.name : t.root.templ;
      templates.push_back(std::move(t));
    }
    c.finish();
    // A copy needs its source finished, whether that is plain or a variant, so every copy is a
    // dependency. A template that copies itself is thus reported as a cycle.
    for (const auto& u : c.templateCopies())
      templates[first + u.templateIndex].deps.emplace_back(u.name, u.pointer);
    for (const auto& u : c.templateRefs()) {
      TemplateSpec& t = templates[first + u.templateIndex];
      // Plain templates exist as objects before any is filled, so a reference to one sets no
      // order. A reference to the template itself is left out, as it would count as a cycle.
      if (u.name != t.name && names.templates[u.name]) t.deps.emplace_back(u.name, u.pointer);
    }
  }
}

// Depth-first walk that adds a template only after all it depends on. Those without dependencies
// keep the order of the files.
void ContentLibrary::State::orderTemplates() {
  std::unordered_map<std::string, size_t> byName;
  for (size_t i = 0; i < templates.size(); ++i) byName.emplace(templates[i].name, i);
  enum Mark : uint8_t { None, Visiting, Done };
  std::vector<Mark> mark(templates.size(), None);
  std::vector<size_t> stack;
  std::function<void(size_t)> visit = [&](size_t i) {
    if (mark[i] == Done) return;
    mark[i] = Visiting;
    stack.push_back(i);
    for (auto& [name, ptr] : templates[i].deps) {
      size_t j = byName.at(name);
      // Reaching a template that is still being visited means a cycle. If A copies B and B refers
      // to the variant A, the stack is A, B when A comes up again, and the message reads "A -> B
      // -> A". It points at the use inside B.
      if (mark[j] == Visiting) {
        std::string cycle;
        auto from = std::find(stack.begin(), stack.end(), j);
        for (auto it = from; it != stack.end(); ++it) cycle += templates[*it].name + " -> ";
        throw ContentError(templates[i].file, ptr, "templates use each other in a cycle: " + cycle + name);
      }
      visit(j);
    }
    stack.pop_back();
    mark[i] = Done;
    templateOrder.push_back(i);
  };
  for (size_t i = 0; i < templates.size(); ++i) visit(i);
}

// Makes a fresh set of objects on each call and leaves State alone, so the trial in open() and
// every install get their own. Assets are created with only a name first, so that templates and
// other assets can refer to them in any order.
Built ContentLibrary::State::buildLibrary() const {
  Built out;
  LibraryCatalog cat;
  out.assets.reserve(assets.size());
  for (const AssetSpec& a : assets) {
    std::unique_ptr<Object> o = a.cls->factory();
    auto* raw = dynamic_cast<Asset*>(o.get());
    if (!raw) throw ContentError(a.file, a.pointer, "class '" + a.cls->name + "' does not make an asset");
    raw->setName(a.name);
    // The dynamic_cast above has proved the type, so ownership can move to an Asset pointer. The
    // object itself does not move, and raw stays valid in the catalog.
    out.assets.emplace_back(static_cast<Asset*>(o.release()));
    cat.assets[a.name].push_back(raw);
  }
  // Plain templates exist from the start, so any template or asset may refer to them; a variant
  // is a copy of its base, made when its turn comes.
  out.templates.resize(templates.size());
  for (size_t i = 0; i < templates.size(); ++i) {
    if (!templates[i].root.templ.empty()) continue;
    out.templates[i] = std::make_unique<GameObject>(templates[i].name);
    cat.templates[templates[i].name] = out.templates[i].get();
  }
  for (size_t i : templateOrder) {
    const TemplateSpec& t = templates[i];
    Builder b(t.file, Where::Template, cat);
    if (t.root.templ.empty()) {
      b.fill(*out.templates[i], t.root);
    } else {
      // With no parent given, the new root lands in made, from where it goes to its slot.
      std::vector<std::unique_ptr<GameObject>> made;
      b.build(t.root, nullptr, &made);
      out.templates[i] = std::move(made.front());
      // From here on templates later in the order find this variant.
      cat.templates[t.name] = out.templates[i].get();
    }
    // Done for each template before the next is started, so that a later copy is taken from a
    // finished one.
    b.resolve();
  }
  // Asset fields come last because they may refer to variants, which are all in the catalog only
  // now.
  for (size_t i = 0; i < assets.size(); ++i) {
    Builder b(assets[i].file, Where::Asset, cat);
    b.setFields(*out.assets[i], nullptr, assets[i].fields);
    b.resolve();
  }
  return out;
}

std::shared_ptr<const SceneSpec> ContentLibrary::State::scene(const std::string& name) {
  // Held while the file is read and compiled, so two callers asking for the same scene compile it
  // once; the second waits and gets the cached spec.
  std::lock_guard lock(mu);
  if (auto it = scenes.find(name); it != scenes.end()) return it->second;
  if (std::find(build.begin(), build.end(), name) == build.end())
    throw ContentError("build.json", "", "no scene '" + name + "' in the build");
  auto s = std::make_shared<SceneSpec>();
  s->file = "scenes/" + name + ".json";
  Json doc = parseJson(readText(fs::path(dir) / s->file, s->file), s->file);
  // Not required here: a scene without "objects" is valid and compiles to an empty list.
  const Json& objects = topList(doc, s->file, "objects", false);
  onlyKeys(doc, s->file, {"environment", "objects"});
  Compiler c(s->file, Where::Scene, &names);
  if (auto env = doc.find("environment"); env != doc.end()) {
    if (!env->is_object())
      c.fail("/environment", "expected an object { \"skybox\": NAME }, got " + env->dump());
    for (auto& [k, v] : env->items()) {
      const std::string ptr = childPointer("/environment", k);
      if (k != "skybox") c.fail(ptr, "unknown key '" + k + "' in the environment (it has skybox)");
      // A null skybox means the same as none.
      if (v.is_null()) continue;
      if (!v.is_string()) c.fail(ptr, "expected the name of a Material asset, got " + v.dump());
      if (!names.hasAsset(v.get<std::string>(), materialClass()))
        c.fail(ptr, "no asset '" + v.get<std::string>() + "' of class Material");
      s->skybox = v.get<std::string>();
      s->skyboxPointer = ptr;
    }
  }
  s->objects.reserve(objects.size());
  for (size_t i = 0; i < objects.size(); ++i)
    s->objects.push_back(c.object(objects[i], childPointer("/objects", i)));
  c.finish();
  s->objectCount = c.objectCount();
  // Stored only after everything has passed. A scene that fails leaves no entry, and the next
  // request reads the file again.
  scenes.emplace(name, s);
  return s;
}

// With stage false this does all the work and throws the result away, so validation takes the same
// path as a real load.
void ContentLibrary::State::buildScene(Engine& e, const std::string& name, bool stage) {
  std::shared_ptr<const SceneSpec> compiledScene = scene(name);
  EngineCatalog cat(e);
  Builder b(compiledScene->file, Where::Scene, cat);
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.reserve(compiledScene->objects.size());
  for (const ObjSpec& o : compiledScene->objects) b.build(o, nullptr, &roots);
  // After all roots are built, since an object may refer to one that comes later in the file.
  b.resolve();
  Material* sky = nullptr;
  if (compiledScene->skybox) {
    // Looked up again although compiling checked it: that check was against the library's names,
    // while the scene needs the asset the engine holds now.
    sky = static_cast<Material*>(cat.asset(*compiledScene->skybox, materialClass()));
    if (!sky)
      throw ContentError(compiledScene->file, compiledScene->skyboxPointer,
                         "no asset '" + *compiledScene->skybox + "' of class Material");
  }
  // Everything that can raise a ContentError is above, so a scene with such a mistake leaves
  // nothing staged. When not staging, roots destroys the trial objects on return.
  if (!stage) return;
  for (auto& r : roots) e.stageScene(std::move(r));
  // Set even when sky is null, so a scene that names no skybox does not keep the previous scene's.
  e.module<RenderSettings>().skybox = sky;
}

ContentLibrary::ContentLibrary(std::shared_ptr<State> s) : state_(std::move(s)) {}
ContentLibrary::~ContentLibrary() = default;

std::unique_ptr<ContentLibrary> ContentLibrary::open(const std::string& dir) {
  auto s = std::make_shared<State>();
  // Trailing slashes are dropped because other paths are made by adding to dir: "content//"
  // becomes "content". A lone "/" is kept.
  s->dir = dir;
  while (s->dir.size() > 1 && s->dir.back() == '/') s->dir.pop_back();
  s->readBuild();
  // Both name passes must come before either compile pass, as assets and templates may name each
  // other.
  auto assetDocs = s->readAssetNames();
  auto templateDocs = s->readTemplateNames();
  s->compileAssets(assetDocs);
  s->compileTemplates(templateDocs);
  s->orderTemplates();
  s->buildLibrary();  // a trial: what it finds wrong would otherwise surface at install
  // Plain new because the constructor is private and out of reach of make_unique.
  return std::unique_ptr<ContentLibrary>(new ContentLibrary(std::move(s)));
}

void ContentLibrary::install(Engine& e) const {
  // Built before the engine is touched, so an exception here leaves the engine as it was.
  Built b = state_->buildLibrary();
  e.setBuildList(state_->build);
  for (auto& a : b.assets) e.addAsset(std::move(a));
  for (auto& t : b.templates) e.addTemplate(std::move(t));
  e.platform.setResourceDir(state_->dir + "/resources");
  // The builder captures this pointer and not the library, which may be destroyed first.
  std::shared_ptr<State> st = state_;
  // Reports failure by returning false, with the text in err if the caller gave one. A
  // ContentError already names its file; other exceptions get the scene's file put in front.
  e.setSceneBuilder([st](Engine& eng, const std::string& scene, std::string* err) {
    try {
      st->buildScene(eng, scene, true);
      return true;
    } catch (const ContentError& x) {
      if (err) *err = x.what();
    } catch (const std::exception& x) {
      // A component's own check refusing a value: still name the scene file.
      if (err) *err = "scenes/" + scene + ".json: " + x.what();
    }
    return false;
  });
}

void ContentLibrary::validateScene(Engine& e, const std::string& scene) const {
  state_->buildScene(e, scene, false);
}

void ContentLibrary::validateAllScenes(Engine& e) const {
  // The first scene with a mistake throws, so those after it are not checked.
  for (const std::string& s : state_->build) validateScene(e, s);
}

const std::string& ContentLibrary::dir() const {
  return state_->dir;
}
const std::vector<std::string>& ContentLibrary::buildList() const {
  return state_->build;
}

std::string defaultContentDir() {
  // A variable that is set but empty counts as unset. Its value is returned as given, without
  // checking that the folder exists.
  if (const char* v = std::getenv("RIDGELINE_CONTENT"); v && *v) return v;
  std::error_code ec;
  // Linux only; elsewhere the link cannot be read, ec is set and the last fallback applies. An
  // executable /usr/local/bin/game gives /usr/local/share/ridgeline/content.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path installed = exe.parent_path().parent_path() / "share" / "ridgeline" / "content";
    if (fs::is_directory(installed, ec)) return installed.string();
  }
  return RIDGELINE_SOURCE_CONTENT;
}

}  // namespace rl::content
