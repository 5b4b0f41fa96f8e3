// Content that is wrong in one place: each error names the file, the JSON pointer and the reason,
// and inputs past the loader's limits are refused before anything is built. The probe classes
// these files name are registered in content_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "content/content.h"
#include "engine/engine.h"

namespace fs = std::filesystem;
using namespace rl;
using rl::content::ContentError;
using rl::content::ContentLibrary;

namespace {

// ---- content errors --------------------------------------------------------------------------

struct ErrorCase {
  // Also becomes the test's name, with everything but letters and digits turned into '_', so two
  // cases must differ in more than punctuation: gtest needs unique names within a suite.
  const char* what;
  // Keyed by path relative to the content folder. A path that kBase lacks is added beside the base
  // files, as prefabs/q.json is; a case has no way to take a base file away.
  std::map<std::string, std::string> files;  // replace the base folder's files
  // The file the error must name. A value that starts with "scenes/" also makes the test load the
  // scene and check the load's own report.
  const char* file;
  // List positions count from 0, so /objects/1/id is the id of the second root object.
  const char* pointer;
  // Compared whole, not as a part, so rewording a loader message means changing its case here.
  const char* reason;
};

// The smallest folder that the cases start from, valid by itself so that the one replaced file
// holds the only fault. The cases lean on its names: 'Gold' is the asset of the wrong class for a
// ProbeClip field, 'Beep' the one that is no Material, and 'Coin' with its child 'Glow' serves the
// override path and the duplicate template. Renaming one here breaks the expected texts below.
const std::map<std::string, std::string> kBase = {
    {"build.json", R"({ "scenes": ["S"] })"},
    {"assets/a.json",
     R"({ "assets": [ { "class": "ProbeClip", "name": "Beep" }, { "class": "Material", "name": "Gold" } ] })"},
    {"prefabs/p.json", R"({ "templates": [ { "name": "Coin", "children": [ { "name": "Glow" } ] } ] })"},
    {"scenes/S.json", R"({ "objects": [] })"},
};

// Takes the inside of the "objects" list, so one string may hold several objects separated by
// commas, the first of them at /objects/0. The text is pasted in unparsed and unescaped; the case
// with a key given twice needs that, since building the scene through a JSON value could drop one
// of the two.
std::string sceneWith(const std::string& objects) {
  return R"({ "objects": [)" + objects + "] }";
}
// Puts the fields into the one ProbeNote of the one root object, so the pointers expected from it
// start with /objects/0/components/0/. For example "count": 2.5 becomes { "class": "ProbeNote",
// "count": 2.5 } and the error sits at /objects/0/components/0/count. Reference paths start at
// World too: "." is World itself, and "../Up" fails because World is a root.
std::string worldWith(const std::string& fields) {
  return sceneWith(R"({ "name": "World", "components": [ { "class": "ProbeNote", )" + fields + " } ] }");
}

// Each entry breaks one thing, because a run ends at the first ContentError and compares just that
// one. The pointer goes to the offending value or key where there is one: true in "numbers": [1,
// true] is at .../numbers/1. When a key is missing it goes to the object that lacks it, as
// /objects/1 does for the missing name. For duplicates it goes to the later one, and the reason
// names the first. The number cases sit just past a limit: 2147483648 is one more than an int
// holds, 1e39 fits a double but not a float, and 1e400 fits neither.
const ErrorCase kErrors[] = {
    // Names that a path cannot reach: "/" separates names, "." and ".." mean here and up.
    {"empty object name",
     {{"scenes/S.json", sceneWith(R"({ "name": "" })")}},
     "scenes/S.json",
     "/objects/0/name",
     "an object's name may not be empty"},
    {"object name with a slash",
     {{"scenes/S.json", sceneWith(R"({ "name": "A/B" })")}},
     "scenes/S.json",
     "/objects/0/name",
     "an object's name may not hold '/' (it separates the names of a path): 'A/B'"},
    {"object named up",
     {{"scenes/S.json", sceneWith(R"({ "name": "A", "children": [ { "name": ".." } ] })")}},
     "scenes/S.json",
     "/objects/0/children/0/name",
     "an object may not be named '..' (in a path it means the object's parent)"},
    {"object named here",
     {{"scenes/S.json", sceneWith(R"({ "name": "." })")}},
     "scenes/S.json",
     "/objects/0/name",
     "an object may not be named '.' (in a path it means the object itself)"},
    {"template with an empty name",
     {{"prefabs/p.json", R"({ "templates": [ { "name": "Coin" }, { "name": "" } ] })"}},
     "prefabs/p.json",
     "/templates/1/name",
     "an object's name may not be empty"},
    {"clip of negative length",
     {{"assets/a.json", R"({ "assets": [ { "class": "AudioClip", "name": "Beep", "length": -1 } ] })"}},
     "assets/a.json",
     "/assets/0/length",
     "a clip's length may not be negative, got -1"},
    {"scene listed without a file",
     {{"build.json", R"({ "scenes": ["S", "Gone"] })"}},
     "build.json",
     "/scenes/1",
     "scene 'Gone' has no file scenes/Gone.json"},
    {"unknown class",
     {{"scenes/S.json", sceneWith(R"({ "name": "A", "components": [ { "class": "Nope" } ] })")}},
     "scenes/S.json",
     "/objects/0/components/0/class",
     "unknown class 'Nope'"},
    {"asset class as a component",
     {{"scenes/S.json", sceneWith(R"({ "name": "A", "components": [ { "class": "ProbeClip" } ] })")}},
     "scenes/S.json",
     "/objects/0/components/0/class",
     "class 'ProbeClip' is not a component"},
    {"unknown field",
     {{"scenes/S.json", worldWith(R"("cuont": 1)")}},
     "scenes/S.json",
     "/objects/0/components/0/cuont",
     "class ProbeNote has no field 'cuont'"},
    {"unknown object key",
     {{"scenes/S.json", sceneWith(R"({ "name": "A", "colour": 1 })")}},
     "scenes/S.json",
     "/objects/0/colour",
     "unknown key 'colour' in an object (an object has name, id, tag, active, layer, position, rotation, "
     "scale, "
     "components, children, template, overrides)"},
    {"missing name",
     {{"scenes/S.json", sceneWith(R"({ "name": "A" }, { "tag": "B" })")}},
     "scenes/S.json",
     "/objects/1",
     "missing \"name\""},
    {"string for an int",
     {{"scenes/S.json", worldWith(R"("count": "three")")}},
     "scenes/S.json",
     "/objects/0/components/0/count",
     "expected int, got string \"three\""},
    {"fraction for an int",
     {{"scenes/S.json", worldWith(R"("count": 2.5)")}},
     "scenes/S.json",
     "/objects/0/components/0/count",
     "expected int, got float 2.5"},
    {"short vector",
     {{"scenes/S.json", worldWith(R"("dir": [1, 2])")}},
     "scenes/S.json",
     "/objects/0/components/0/dir",
     "expected vector, got list [1, 2]"},
    {"list entry of the wrong type",
     {{"scenes/S.json", worldWith(R"("numbers": [1, true])")}},
     "scenes/S.json",
     "/objects/0/components/0/numbers/1",
     "expected int, got bool true"},
    {"unknown enumeration item",
     {{"scenes/S.json", worldWith(R"("mood": "Sleepy")")}},
     "scenes/S.json",
     "/objects/0/components/0/mood",
     "expected enumeration Mood, got string \"Sleepy\" (one of: Calm, Eager, Wild)"},
    {"bad colour",
     {{"scenes/S.json", worldWith(R"("tint": "#12345")")}},
     "scenes/S.json",
     "/objects/0/components/0/tint",
     "expected colour, got string \"#12345\" (write [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\")"},
    {"asset named as a path",
     {{"scenes/S.json", worldWith(R"("clip": "Beep")")}},
     "scenes/S.json",
     "/objects/0/components/0/clip",
     "expected reference to ProbeClip, got string \"Beep\" (an asset is written { \"asset\": \"Beep\" })"},
    {"path without a start",
     {{"scenes/S.json", worldWith(R"("target": "World")")}},
     "scenes/S.json",
     "/objects/0/components/0/target",
     "reference path 'World' must start with '/', './', '../' or '@'"},
    {"reference to nothing",
     {{"scenes/S.json", worldWith(R"("target": "/World/Nobody")")}},
     "scenes/S.json",
     "/objects/0/components/0/target",
     "reference '/World/Nobody' resolves to nothing: no object 'Nobody' under '/World'"},
    {"reference to several",
     {{"scenes/S.json",
       sceneWith(R"({ "name": "World", "children": [ { "name": "Twin" }, { "name": "Twin" } ],
                      "components": [ { "class": "ProbeNote", "target": "./Twin" } ] })")}},
     "scenes/S.json",
     "/objects/0/components/0/target",
     "reference './Twin' resolves to several objects: 2 objects named 'Twin' under '/World'"},
    {"object without the component",
     {{"scenes/S.json",
       sceneWith(
           R"({ "name": "Bare" }, { "name": "World", "components": [ { "class": "ProbeNote", "peer": "/Bare" } ] })")}},
     "scenes/S.json",
     "/objects/1/components/0/peer",
     "reference '/Bare' resolves to nothing: '/Bare' has no ProbeNote component"},
    {"going above the top",
     {{"scenes/S.json", worldWith(R"("target": "../Up")")}},
     "scenes/S.json",
     "/objects/0/components/0/target",
     "reference '../Up' resolves to nothing: '/World' has no parent"},
    {"unknown id",
     {{"scenes/S.json", worldWith(R"("target": "@ghost")")}},
     "scenes/S.json",
     "/objects/0/components/0/target",
     "no object with id 'ghost' in this file"},
    {"duplicate id",
     {{"scenes/S.json", sceneWith(R"({ "name": "A", "id": "x" }, { "name": "B", "id": "x" })")}},
     "scenes/S.json",
     "/objects/1/id",
     "duplicate id 'x' (first at /objects/0/id)"},
    {"missing template",
     {{"scenes/S.json", sceneWith(R"({ "template": "Nope" })")}},
     "scenes/S.json",
     "/objects/0/template",
     "no template 'Nope'"},
    {"missing template in a field",
     {{"scenes/S.json", worldWith(R"("spawn": { "template": "Nope" })")}},
     "scenes/S.json",
     "/objects/0/components/0/spawn/template",
     "no template 'Nope'"},
    {"missing asset",
     {{"scenes/S.json", worldWith(R"("clip": { "asset": "Nope" })")}},
     "scenes/S.json",
     "/objects/0/components/0/clip/asset",
     "no asset 'Nope' of class ProbeClip"},
    {"asset of another class",
     {{"scenes/S.json", worldWith(R"("clip": { "asset": "Gold" })")}},
     "scenes/S.json",
     "/objects/0/components/0/clip/asset",
     "no asset 'Gold' of class ProbeClip"},
    {"override path to nothing",
     {{"scenes/S.json", sceneWith(R"({ "name": "Shelf", "children": [
                                        { "template": "Coin", "overrides": [ { "path": "Glow/Deep", "active": false } ] } ] })")}},
     "scenes/S.json",
     "/objects/0/children/0/overrides/0/path",
     "override path 'Glow/Deep' resolves to nothing: no object 'Deep' under '/Shelf/Coin/Glow'"},
    {"binding to no operation",
     {{"scenes/S.json", worldWith(R"("onPress": [ { "target": ".", "op": "Jump" } ])")}},
     "scenes/S.json",
     "/objects/0/components/0/onPress/0/op",
     "no component of '/World' has an operation 'Jump'"},
    {"binding without its argument",
     {{"scenes/S.json", worldWith(R"("onPress": [ { "target": ".", "op": "ProbeNote.SetCount" } ])")}},
     "scenes/S.json",
     "/objects/0/components/0/onPress/0",
     "operation 'SetCount' takes one argument (int): give \"arg\", \"dynamic\": true or \"argField\""},
    {"binding argument from a field the operation's class lacks",
     {{"scenes/S.json",
       worldWith(R"("onPress": [ { "target": ".", "op": "SetCount", "argField": "cuont" } ])")}},
     "scenes/S.json",
     "/objects/0/components/0/onPress/0/argField",
     "ProbeNote has no field 'cuont'"},
    {"binding argument from a field of another type",
     {{"scenes/S.json",
       worldWith(R"("onPress": [ { "target": ".", "op": "SetCount", "argField": "text" } ])")}},
     "scenes/S.json",
     "/objects/0/components/0/onPress/0/argField",
     "field 'text' is string; operation 'SetCount' takes int"},
    {"binding with two arguments",
     {{"scenes/S.json",
       worldWith(R"("onPress": [ { "target": ".", "op": "SetCount", "arg": 1, "argField": "count" } ])")}},
     "scenes/S.json",
     "/objects/0/components/0/onPress/0",
     "a binding passes one argument: give one of \"arg\", \"dynamic\" and \"argField\""},
    {"binding argument of the wrong type",
     {{"scenes/S.json", worldWith(R"("onPress": [ { "target": ".", "op": "SetCount", "arg": "x" } ])")}},
     "scenes/S.json",
     "/objects/0/components/0/onPress/0/arg",
     "expected int, got string \"x\""},
    {"binding to a two-argument operation",
     {{"scenes/S.json", worldWith(R"("onPress": [ { "target": ".", "op": "Pair" } ])")}},
     "scenes/S.json",
     "/objects/0/components/0/onPress/0/op",
     "operation 'Pair' takes 2 arguments; a binding passes at most one"},
    {"binding to the object's own operation with a wrong argument",
     {{"scenes/S.json", worldWith(R"("onPress": [ { "target": ".", "op": "SetActive", "arg": 1 } ])")}},
     "scenes/S.json",
     "/objects/0/components/0/onPress/0/arg",
     "expected bool, got int 1"},
    {"skybox that is no material",
     {{"scenes/S.json", R"({ "environment": { "skybox": "Beep" }, "objects": [] })"}},
     "scenes/S.json",
     "/environment/skybox",
     "no asset 'Beep' of class Material"},
    {"duplicate asset name",
     {{"assets/a.json",
       R"({ "assets": [ { "class": "ProbeClip", "name": "Beep" }, { "class": "ProbeClip", "name": "Beep" } ] })"}},
     "assets/a.json",
     "/assets/1/name",
     "duplicate asset name 'Beep' of class ProbeClip (first in assets/a.json at /assets/0/name)"},
    {"asset of a component class",
     {{"assets/a.json", R"({ "assets": [ { "class": "ProbeNote", "name": "N" } ] })"}},
     "assets/a.json",
     "/assets/0/class",
     "class 'ProbeNote' is not an asset class"},
    {"asset referring to a missing asset",
     {{"assets/a.json",
       R"({ "assets": [ { "class": "ProbeClip", "name": "A", "next": { "asset": "B" } } ] })"}},
     "assets/a.json",
     "/assets/0/next/asset",
     "no asset 'B' of class ProbeClip"},
    {"duplicate template name",
     {{"prefabs/q.json", R"({ "templates": [ { "name": "Coin" } ] })"}},
     "prefabs/q.json",
     "/templates/0/name",
     "duplicate template name 'Coin' (first in prefabs/p.json at /templates/0/name)"},
    {"absolute path in a template",
     {{"prefabs/p.json",
       R"({ "templates": [ { "name": "T", "components": [ { "class": "ProbeNote", "target": "/World" } ] } ] })"}},
     "prefabs/p.json",
     "/templates/0/components/0/target",
     "absolute path '/World' in a template: a template refers to its own objects with './', '../' or '@id'"},
    {"template reference to nothing",
     {{"prefabs/p.json",
       R"({ "templates": [ { "name": "T", "components": [ { "class": "ProbeNote", "target": "./Nope" } ] } ] })"}},
     "prefabs/p.json",
     "/templates/0/components/0/target",
     "reference './Nope' resolves to nothing: no object 'Nope' under 'T'"},
    {"id of another template",
     {{"prefabs/p.json", R"({ "templates": [ { "name": "A", "id": "a" },
                                             { "name": "B", "components": [ { "class": "ProbeNote", "target": "@a" } ] } ] })"}},
     "prefabs/p.json",
     "/templates/1/components/0/target",
     "'@a' is an object of another template; a template refers only to its own objects"},
    {"templates copying each other",
     {{"prefabs/p.json", R"({ "templates": [ { "name": "A", "children": [ { "template": "B" } ] },
                                             { "name": "B", "children": [ { "template": "A" } ] } ] })"}},
     "prefabs/p.json",
     "/templates/1/children/0/template",
     "templates use each other in a cycle: A -> B -> A"},
    {"key given twice",
     {{"scenes/S.json", sceneWith(R"({ "name": "A", "active": true, "name": "B" })")}},
     "scenes/S.json",
     "/objects/0/name",
     "key 'name' is given twice in one object"},
    {"number past a float",
     {{"scenes/S.json", worldWith(R"("speed": 1e39)")}},
     "scenes/S.json",
     "/objects/0/components/0/speed",
     "number out of range (a content number is at most about 3.4e38)"},
    {"number past a double",
     {{"scenes/S.json", worldWith(R"("speed": -1e400)")}},
     "scenes/S.json",
     "/objects/0/components/0/speed",
     "number out of range (a content number is at most about 3.4e38)"},
    {"whole number past an int",
     {{"scenes/S.json", worldWith(R"("count": 2147483648)")}},
     "scenes/S.json",
     "/objects/0/components/0/count",
     "whole number out of range (at most 2147483647)"},
    {"negative whole number past an int",
     {{"scenes/S.json", worldWith(R"("numbers": [1, -2147483649])")}},
     "scenes/S.json",
     "/objects/0/components/0/numbers/1",
     "whole number out of range (-2147483648 to 2147483647)"},
};

// Holds no state of its own; it only ties the suite to its parameter type. Each table entry runs
// as a test of its own, so one wrong message does not hide the others.
class ContentErrors : public ::testing::TestWithParam<ErrorCase> {};

// Writes the case's folder to disk, then takes it through open, install and validateScene as one
// attempt. The three calls share a try because a case states what the error says, not which call
// finds it. The checks sit in the catch, where the error's parts are compared one by one and then
// joined.
TEST_P(ContentErrors, NameFilePointerAndReason) {
  const ErrorCase& c = GetParam();
  // Counts on across the cases of one process, while the process id keeps apart several runs at
  // the same time. With process id 4200 the folders are rl_content_err_4200_0,
  // rl_content_err_4200_1 and so on.
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path() /
                       ("rl_content_err_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
  // A run that stopped early may have left a folder of this name, and a stray file in it, such as
  // a second template file, could bring in a fault of its own. Removing a folder that does not
  // exist is no error.
  fs::remove_all(dir);
  // A copy, so that one case's replacements do not reach the next.
  std::map<std::string, std::string> files = kBase;
  // The subscript overwrites an entry that exists and adds one that does not, which gives both
  // replaced and extra files.
  for (auto& [name, text] : c.files) files[name] = text;
  for (auto& [name, text] : files) {
    // An output stream does not create folders. For build.json the parent is the case's folder
    // itself, and asking again for one that exists does no harm.
    fs::create_directories((dir / name).parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // text is on disk before the library reads it.
    std::ofstream(dir / name) << text;
  }
  // Declared outside the try because the catch block goes on to load the scene with the same
  // engine.
  Engine e;
  // Without this flag, content that loads with no error would skip the catch block and its checks,
  // and the test would pass.
  bool thrown = false;
  try {
    // Local to the try, so the library is already destroyed when the catch body runs; the load
    // made there works with what install left in the engine.
    auto lib = ContentLibrary::open(dir.string());
    lib->install(e);
    // Names the scene outright, since the test has loaded nothing at this point that would bring
    // its faults to light.
    lib->validateScene(e, "S");
  } catch (const ContentError& x) {
    thrown = true;
    EXPECT_EQ(x.file, c.file);
    EXPECT_EQ(x.pointer, c.pointer);
    EXPECT_EQ(x.reason, c.reason);
    // The joined text is file, pointer and reason with ": " between them, for example
    // "scenes/S.json: /objects/0/name: an object's name may not be empty".
    EXPECT_EQ(std::string(x.what()), std::string(c.file) + ": " + c.pointer + ": " + c.reason);
    // A scene error is also what a load reports, and the load stages nothing.
    if (std::string(c.file).starts_with("scenes/")) {
      // Filled by the failed load, which reports through its return value and this string where
      // validateScene throws.
      std::string err;
      EXPECT_FALSE(e.loadSceneNow("S", &err));
      // The same text as the exception's, so a scene fault reads alike whether it is found by
      // checking or by loading.
      EXPECT_EQ(err, x.what());
      // This engine never had a scene loaded, so any root here would have come from the failed
      // load.
      EXPECT_TRUE(e.roots(Realm::Scene).empty());
    }
  }
  // Checked after the catch so that it also covers the run in which nothing was thrown; the
  // message gives the case as the table words it.
  EXPECT_TRUE(thrown) << "no error for: " << c.what;
  // Reached after failed checks too, because the EXPECT macros record a failure and carry on. An
  // exception of another type leaves the test before this line, and the folder stays.
  fs::remove_all(dir);
}

// The last argument builds each test's name, as gtest accepts only letters, digits and underscores
// there. "clip of negative length" becomes clip_of_negative_length, and the apostrophe in "the
// object's own" turns into '_' as well.
INSTANTIATE_TEST_SUITE_P(Table, ContentErrors, ::testing::ValuesIn(kErrors), [](const auto& info) {
  std::string n;
  // The cast matters because isalnum is undefined for a negative value, which a plain char can
  // hold.
  for (char ch : std::string(info.param.what)) n += std::isalnum((unsigned char)ch) ? ch : '_';
  return n;
});

// Text that does not parse has no document to point into, so the pointer is empty and the place is
// given as line and column instead.
TEST(Content, SyntaxErrorsNameLineAndColumn) {
  const fs::path dir = fs::temp_directory_path() / ("rl_content_syntax_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The second line is two spaces, "S" in quotes and two commas. The quotes and the S take columns
  // 3 to 5 and the first comma column 6, so the comma that should not be there is at column 7.
  std::ofstream(dir / "build.json") << "{ \"scenes\": [\n  \"S\",, ] }";
  try {
    // Only build.json exists in this folder, and no engine is involved: opening the library alone
    // must report the fault.
    ContentLibrary::open(dir.string());
    // Records the failure without leaving the test, so the folder is still removed below.
    ADD_FAILURE() << "no error";
  } catch (const ContentError& x) {
    EXPECT_EQ(x.file, "build.json");
    EXPECT_EQ(x.pointer, "");
    // Only the start is fixed; whatever follows the position is left free.
    EXPECT_TRUE(x.reason.starts_with("parse error at line 2, column 7")) << x.reason;
    // With an empty pointer the joined text has just two parts, not an empty one in the middle.
    EXPECT_EQ(std::string(x.what()), "build.json: " + x.reason);
  }
  fs::remove_all(dir);
}

// Inputs the loader must refuse before it builds anything: each would otherwise recurse out of stack
// or memory in the builders and the messages.
TEST(Content, OversizedInputsAreRefusedWithTheLimit) {
  std::string deep;  // 100,000 objects, each the only child of the one before
  // Each round opens one object and its list of children, and the next loop closes the same
  // number. The two counts must match, or the file would fail as bad syntax and not for its depth.
  for (int i = 0; i < 100000; ++i) deep += R"({ "name": "N", "children": [)";
  for (int i = 0; i < 100000; ++i) deep += "] }";
  // 33 << 20 is 34603008 letters in one tag, over the limit of 33554432 (32 << 20) before the JSON
  // around it is counted. The document is well formed, so its size is the only thing wrong with
  // it.
  std::string big = sceneWith(R"({ "name": "Pad", "tag": ")" + std::string(33u << 20, 'x') + R"(" })");
  const struct {
    const char* what;
    std::string scene;
    // Just a beginning, because the full pointer of the deep case depends on where the loader
    // stops. The empty start of the big case matches any pointer and so asks nothing.
    const char* pointerStart;
    // Searched for inside the reason, which leaves the words around it open, such as what stands
    // before "bytes".
    const char* reason;
  } cases[] = {
      {"deep", sceneWith(deep), "/objects/0/children/0/children/0/", "nests deeper than 256 levels"},
      {"big", big, "", "bytes; a content file may hold at most 33554432 (split it into templates)"},
  };
  for (const auto& c : cases) {
    const fs::path dir = fs::temp_directory_path() / ("rl_content_limit_" + std::to_string(getpid()));
    // Both cases use the same folder name, so each round has to start from nothing.
    fs::remove_all(dir);
    // Taken by value, unlike in the table test, so that the scene's text can be swapped in the
    // copy while kBase stays as it is.
    for (auto [name, text] : kBase) {
      if (name == "scenes/S.json") text = c.scene;
      fs::create_directories((dir / name).parent_path());
      std::ofstream(dir / name) << text;
    }
    // A new engine for each case, so nothing installed for the first is present in the second.
    Engine e;
    try {
      auto lib = ContentLibrary::open(dir.string());
      lib->install(e);
      lib->validateScene(e, "S");
      ADD_FAILURE() << "no error for " << c.what;
    } catch (const ContentError& x) {
      EXPECT_EQ(x.file, "scenes/S.json") << c.what;
      // The message is cut to 80 characters because the pointer of a deeply nested object can be
      // very long.
      EXPECT_TRUE(x.pointer.starts_with(c.pointerStart)) << c.what << ": " << x.pointer.substr(0, 80);
      EXPECT_NE(x.reason.find(c.reason), std::string::npos) << c.what << ": " << x.reason;
    }
    fs::remove_all(dir);
  }
}

}  // namespace
