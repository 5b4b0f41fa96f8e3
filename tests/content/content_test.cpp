#include "content/content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace fs = std::filesystem;
using namespace rl;
using rl::content::ContentError;
using rl::content::ContentLibrary;

namespace {

enum class Mood { Calm, Eager, Wild };

class ProbeClip : public Asset {
 public:
  float length = 1;
  Ref<ProbeClip> next;
  Ref<GameObject> prefab;
};

class ProbeNote : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string text;
  glm::vec3 dir{0};
  Color tint{1, 1, 1, 1};
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  std::vector<Color> palette;
  Ref<GameObject> target;
  Ref<ProbeNote> peer;
  Ref<ProbeClip> clip;
  Ref<GameObject> spawn;
  std::vector<Ref<GameObject>> items;
  Ref<Material> mat;
  std::vector<Binding> onPress;

  bool awoken = false;
  void awake() override { awoken = true; }
  void SetCount(int n) { count = n; }
  void Pair(int, int) {}
};

class ProbeSink : public Component {
 public:
  int hits = 0;
  ProbeNote* taken = nullptr;
  void Hit() { ++hits; }
  void Take(ProbeNote* n) { taken = n; }
};

const bool registered = [] {
  registerEnum<Mood>("Mood", {{"Calm", 0}, {"Eager", 1}, {"Wild", 2}});
  Reflect<ProbeClip, Asset>("ProbeClip")
      .field("length", &ProbeClip::length)
      .field("next", &ProbeClip::next)
      .field("prefab", &ProbeClip::prefab);
  Reflect<ProbeNote, Component>("ProbeNote")
      .field("count", &ProbeNote::count)
      .field("speed", &ProbeNote::speed)
      .field("flag", &ProbeNote::flag)
      .field("text", &ProbeNote::text)
      .field("dir", &ProbeNote::dir)
      .field("tint", &ProbeNote::tint)
      .field("mood", &ProbeNote::mood)
      .field("numbers", &ProbeNote::numbers)
      .field("palette", &ProbeNote::palette)
      .field("target", &ProbeNote::target)
      .field("peer", &ProbeNote::peer)
      .field("clip", &ProbeNote::clip)
      .field("spawn", &ProbeNote::spawn)
      .field("items", &ProbeNote::items)
      .field("mat", &ProbeNote::mat)
      .field("onPress", &ProbeNote::onPress)
      .op("SetCount", &ProbeNote::SetCount)
      .op("Pair", &ProbeNote::Pair);
  Reflect<ProbeSink, Component>("ProbeSink").op("Hit", &ProbeSink::Hit).op("Take", &ProbeSink::Take);
  return true;
}();

const std::string kFixture = std::string(RIDGELINE_FIXTURES) + "/content_basic";

GameObject* at(Engine& e, std::string_view path) {
  size_t slash = path.find('/');
  for (auto& r : e.roots(Realm::Scene))
    if (r->name() == path.substr(0, slash))
      return slash == std::string_view::npos ? r.get() : r->findChild(path.substr(slash + 1));
  return nullptr;
}

void expectColor(Color got, Color want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "component " << i;
}

class BasicScene : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = ContentLibrary::open(kFixture);
    lib->install(e);
    std::string err;
    ASSERT_TRUE(e.loadSceneNow("Basic", &err)) << err;
  }
  ProbeNote* note(std::string_view path) {
    GameObject* g = at(e, path);
    return g ? g->get<ProbeNote>() : nullptr;
  }
  Engine e;
  std::unique_ptr<ContentLibrary> lib;
};

TEST_F(BasicScene, InstallsBuildListAssetsTemplatesAndResources) {
  EXPECT_EQ(e.buildList(), (std::vector<std::string>{"Basic", "Second"}));
  EXPECT_EQ(e.activeSceneName(), "Basic");
  EXPECT_EQ(e.platform.textResource("Names"), "Ann\nBo\n");
  auto* boop = e.asset<ProbeClip>("Boop");
  ASSERT_TRUE(boop);
  EXPECT_FLOAT_EQ(boop->length, 1.5f);
  EXPECT_EQ(boop->next.get(), e.asset<ProbeClip>("Beep"));
  EXPECT_EQ(boop->prefab.get(), e.findTemplate("Spark"));
  expectColor(e.asset<Material>("Gold")->color, {1, 0.8f, 0, 1});
  expectColor(e.asset<Material>("SkyDay")->color, {0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1});
  EXPECT_EQ(e.module<RenderSettings>().skybox.get(), e.asset<Material>("SkyDay"));
}

TEST_F(BasicScene, ObjectsPosesAndLiteralFields) {
  GameObject* world = at(e, "World");
  ASSERT_TRUE(world);
  EXPECT_EQ(world->localPosition, glm::vec3(1, 2, 3));
  EXPECT_NEAR(world->localEulerAngles().y, 90.f, 1e-3f);
  EXPECT_EQ(world->localScale, glm::vec3(2));
  GameObject* player = at(e, "World/Player");
  EXPECT_EQ(player->tag, "Player");
  EXPECT_EQ(player->layer, 8);
  EXPECT_EQ(at(e, "Panel")->tag, "Untagged");

  ProbeNote* n = player->get<ProbeNote>();
  EXPECT_EQ(n->count, 3);
  EXPECT_FLOAT_EQ(n->speed, 2);
  EXPECT_TRUE(n->flag);
  EXPECT_EQ(n->text, "go");
  EXPECT_EQ(n->dir, glm::vec3(0, 0, 1));
  expectColor(n->tint, {1, 0, 0, 128 / 255.f});
  EXPECT_EQ(n->mood, Mood::Wild);
  EXPECT_EQ(note("World/Enemy")->mood, Mood::Eager);  // by integer
  EXPECT_EQ(n->numbers, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(n->palette.size(), 3u);
  expectColor(n->palette[0], {1, 0, 0, 1});
  expectColor(n->palette[1], {0, 1, 0, 0.5f});
  expectColor(n->palette[2], {0, 0, 1, 1});
}

TEST_F(BasicScene, ReferencesResolveEveryForm) {
  GameObject* player = at(e, "World/Player");
  GameObject* enemy = at(e, "World/Enemy");
  ProbeNote* n = player->get<ProbeNote>();
  EXPECT_EQ(n->target.get(), enemy);                  // absolute path
  EXPECT_EQ(n->peer.get(), enemy->get<ProbeNote>());  // relative, component of the field's class
  EXPECT_EQ(note("World/Enemy")->peer.get(), n);      // @id with :Class
  EXPECT_EQ(n->clip.get(), e.asset<ProbeClip>("Boop"));
  EXPECT_EQ(n->mat.get(), e.asset<Material>("Gold"));
  EXPECT_EQ(n->spawn.get(), e.findTemplate("Coin"));
  ASSERT_EQ(n->items.size(), 4u);
  EXPECT_EQ(n->items[0].get(), player);
  EXPECT_EQ(n->items[1].get(), player);
  EXPECT_EQ(n->items[2].get(), at(e, "World"));
  EXPECT_FALSE(n->items[3]);
}

TEST_F(BasicScene, BindingsCarryTargetOpAndArgument) {
  ProbeNote* n = note("World/Player");
  ASSERT_EQ(n->onPress.size(), 4u);
  EXPECT_EQ(n->onPress[0].target.get(), at(e, "Panel"));
  EXPECT_EQ(n->onPress[0].op, "ProbeSink.Hit");
  EXPECT_TRUE(n->onPress[0].arg.isNone());
  EXPECT_EQ(n->onPress[1].target.get(), at(e, "World/Player"));
  EXPECT_EQ(n->onPress[1].arg.as<int>(), 7);
  EXPECT_EQ(n->onPress[2].arg.as<Handle>(), n->handle());  // { "ref": ... } typed by the operation
  EXPECT_TRUE(n->onPress[3].dynamic);

  std::string err;
  ASSERT_TRUE(invokeBinding(n->onPress[0], nullptr, &err)) << err;
  EXPECT_EQ(at(e, "Panel")->get<ProbeSink>()->hits, 1);
  ASSERT_TRUE(invokeBinding(n->onPress[2], nullptr, &err)) << err;
  EXPECT_EQ(at(e, "World/Enemy")->get<ProbeSink>()->taken, n);
}

TEST_F(BasicScene, TemplateCopiesTakeOverrides) {
  GameObject* coin = at(e, "Coin1");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->tag, "Pickup");
  EXPECT_EQ(coin->localPosition, glm::vec3(0, 1, 40));
  ASSERT_EQ(coin->getAll<ProbeNote>().size(), 1u);  // merged into the copy's component
  ProbeNote* root = coin->get<ProbeNote>();
  EXPECT_EQ(root->count, 9);
  EXPECT_EQ(root->spawn.get(), e.findTemplate("Spark"));
  EXPECT_TRUE(coin->get<ProbeSink>());  // added
  GameObject* glow = coin->findChild("Glow");
  EXPECT_EQ(root->target.get(), glow);  // the template's own reference now names the copy
  EXPECT_FALSE(glow->activeSelf());
  ProbeNote* g = glow->get<ProbeNote>();
  EXPECT_EQ(g->text, "shiny");
  EXPECT_EQ(g->mood, Mood::Eager);
  EXPECT_EQ(g->target.get(), at(e, "Panel"));
  EXPECT_EQ(g->peer.get(), root);
  ASSERT_EQ(coin->childCount(), 2u);
  GameObject* extra = coin->child(1);
  EXPECT_EQ(extra->name(), "Extra");
  EXPECT_EQ(extra->get<ProbeNote>()->target.get(), coin);
  EXPECT_EQ(extra->get<ProbeNote>()->peer.get(), g);

  GameObject* big = at(e, "BigCoin");  // a variant, used without a name
  ASSERT_TRUE(big);
  EXPECT_EQ(big->localScale, glm::vec3(2));
  EXPECT_EQ(big->findChild("Glow")->get<ProbeNote>()->count, 5);
  EXPECT_EQ(big->findChild("Glow")->get<ProbeNote>()->peer.get(), big->get<ProbeNote>());
}

TEST_F(BasicScene, LifecycleReachesActiveComponentsOnly) {
  EXPECT_TRUE(note("World/Player")->awoken);
  EXPECT_TRUE(note("Coin1/Extra")->awoken);
  ProbeNote* sleeper = note("World/Sleeper");
  EXPECT_FALSE(sleeper->awoken);
  EXPECT_FALSE(sleeper->enabled());
  EXPECT_FALSE(note("Coin1/Glow")->awoken);  // deactivated by an override

  // Templates never run; their copies do.
  EXPECT_FALSE(e.findTemplate("Coin")->get<ProbeNote>()->awoken);
  GameObject* copy = e.instantiate(*e.findTemplate("Coin"));
  EXPECT_EQ(copy->name(), "Coin(Clone)");
  EXPECT_TRUE(copy->get<ProbeNote>()->awoken);
  EXPECT_EQ(copy->get<ProbeNote>()->target.get(), copy->findChild("Glow"));
}

TEST_F(BasicScene, SwitchesScenesAndReloadsFromTheCache) {
  std::string err;
  ASSERT_TRUE(e.loadSceneNow("Second", &err)) << err;
  EXPECT_TRUE(at(e, "Lone"));
  EXPECT_FALSE(at(e, "World"));
  EXPECT_FALSE(e.module<RenderSettings>().skybox);  // the second scene has no environment
  ASSERT_TRUE(e.loadSceneNow("Basic", &err)) << err;
  EXPECT_EQ(note("World/Player")->count, 3);
  lib->validateAllScenes(e);
}

TEST(Content, FailingSceneStagesNothingAndTheCurrentSceneRuns) {
  Engine e;
  auto lib = ContentLibrary::open(kFixture);
  lib->install(e);
  ASSERT_TRUE(e.loadSceneNow("Second"));
  GameObject* lone = at(e, "Lone");

  // A scene whose first objects are fine and whose last reference is broken.
  const fs::path dir = fs::temp_directory_path() / ("rl_content_partial_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({ "scenes": ["Half"] })";
  std::ofstream(dir / "scenes" / "Half.json") << R"({ "objects": [
      { "name": "Early", "components": [ { "class": "ProbeNote" } ] },
      { "name": "Late", "components": [ { "class": "ProbeNote", "target": "/Nowhere" } ] } ] })";
  auto broken = ContentLibrary::open(dir.string());
  broken->install(e);  // the build list and builder are now the broken folder's
  std::string err;
  EXPECT_FALSE(e.loadSceneNow("Half", &err));
  EXPECT_EQ(err,
            "scenes/Half.json: /objects/1/components/0/target: reference '/Nowhere' resolves to nothing: "
            "no root object 'Nowhere'");
  EXPECT_EQ(e.activeSceneName(), "Second");
  ASSERT_EQ(e.roots(Realm::Scene).size(), 1u);
  EXPECT_EQ(e.roots(Realm::Scene)[0].get(), lone);
  EXPECT_TRUE(lone->activeInHierarchy());
  e.frames(3);
  EXPECT_TRUE(lone->get<ProbeNote>()->awoken);
  fs::remove_all(dir);
}

// ---- content errors --------------------------------------------------------------------------

struct ErrorCase {
  const char* what;
  std::map<std::string, std::string> files;  // replace the base folder's files
  const char* file;
  const char* pointer;
  const char* reason;
};

const std::map<std::string, std::string> kBase = {
    {"build.json", R"({ "scenes": ["S"] })"},
    {"assets/a.json",
     R"({ "assets": [ { "class": "ProbeClip", "name": "Beep" }, { "class": "Material", "name": "Gold" } ] })"},
    {"prefabs/p.json", R"({ "templates": [ { "name": "Coin", "children": [ { "name": "Glow" } ] } ] })"},
    {"scenes/S.json", R"({ "objects": [] })"},
};

std::string sceneWith(const std::string& objects) {
  return R"({ "objects": [)" + objects + "] }";
}
std::string worldWith(const std::string& fields) {
  return sceneWith(R"({ "name": "World", "components": [ { "class": "ProbeNote", )" + fields + " } ] }");
}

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

class ContentErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ContentErrors, NameFilePointerAndReason) {
  const ErrorCase& c = GetParam();
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path() /
                       ("rl_content_err_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
  fs::remove_all(dir);
  std::map<std::string, std::string> files = kBase;
  for (auto& [name, text] : c.files) files[name] = text;
  for (auto& [name, text] : files) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name) << text;
  }
  Engine e;
  bool thrown = false;
  try {
    auto lib = ContentLibrary::open(dir.string());
    lib->install(e);
    lib->validateScene(e, "S");
  } catch (const ContentError& x) {
    thrown = true;
    EXPECT_EQ(x.file, c.file);
    EXPECT_EQ(x.pointer, c.pointer);
    EXPECT_EQ(x.reason, c.reason);
    EXPECT_EQ(std::string(x.what()), std::string(c.file) + ": " + c.pointer + ": " + c.reason);
    // A scene error is also what a load reports, and the load stages nothing.
    if (std::string(c.file).starts_with("scenes/")) {
      std::string err;
      EXPECT_FALSE(e.loadSceneNow("S", &err));
      EXPECT_EQ(err, x.what());
      EXPECT_TRUE(e.roots(Realm::Scene).empty());
    }
  }
  EXPECT_TRUE(thrown) << "no error for: " << c.what;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Table, ContentErrors, ::testing::ValuesIn(kErrors), [](const auto& info) {
  std::string n;
  for (char ch : std::string(info.param.what)) n += std::isalnum((unsigned char)ch) ? ch : '_';
  return n;
});

TEST(Content, SyntaxErrorsNameLineAndColumn) {
  const fs::path dir = fs::temp_directory_path() / ("rl_content_syntax_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "build.json") << "{ \"scenes\": [\n  \"S\",, ] }";
  try {
    ContentLibrary::open(dir.string());
    ADD_FAILURE() << "no error";
  } catch (const ContentError& x) {
    EXPECT_EQ(x.file, "build.json");
    EXPECT_EQ(x.pointer, "");
    EXPECT_TRUE(x.reason.starts_with("parse error at line 2, column 7")) << x.reason;
    EXPECT_EQ(std::string(x.what()), "build.json: " + x.reason);
  }
  fs::remove_all(dir);
}

// Inputs the loader must refuse before it builds anything: each would otherwise recurse out of stack
// or memory in the builders and the messages.
TEST(Content, OversizedInputsAreRefusedWithTheLimit) {
  std::string deep;  // 100,000 objects, each the only child of the one before
  for (int i = 0; i < 100000; ++i) deep += R"({ "name": "N", "children": [)";
  for (int i = 0; i < 100000; ++i) deep += "] }";
  std::string big = sceneWith(R"({ "name": "Pad", "tag": ")" + std::string(33u << 20, 'x') + R"(" })");
  const struct {
    const char* what;
    std::string scene;
    const char* pointerStart;
    const char* reason;
  } cases[] = {
      {"deep", sceneWith(deep), "/objects/0/children/0/children/0/", "nests deeper than 256 levels"},
      {"big", big, "", "bytes; a content file may hold at most 33554432 (split it into templates)"},
  };
  for (const auto& c : cases) {
    const fs::path dir = fs::temp_directory_path() / ("rl_content_limit_" + std::to_string(getpid()));
    fs::remove_all(dir);
    for (auto [name, text] : kBase) {
      if (name == "scenes/S.json") text = c.scene;
      fs::create_directories((dir / name).parent_path());
      std::ofstream(dir / name) << text;
    }
    Engine e;
    try {
      auto lib = ContentLibrary::open(dir.string());
      lib->install(e);
      lib->validateScene(e, "S");
      ADD_FAILURE() << "no error for " << c.what;
    } catch (const ContentError& x) {
      EXPECT_EQ(x.file, "scenes/S.json") << c.what;
      EXPECT_TRUE(x.pointer.starts_with(c.pointerStart)) << c.what << ": " << x.pointer.substr(0, 80);
      EXPECT_NE(x.reason.find(c.reason), std::string::npos) << c.what << ": " << x.reason;
    }
    fs::remove_all(dir);
  }
}

TEST(Content, DefaultFolderFollowsTheEnvironment) {
  setenv("RIDGELINE_CONTENT", "/somewhere/else", 1);
  EXPECT_EQ(rl::content::defaultContentDir(), "/somewhere/else");
  unsetenv("RIDGELINE_CONTENT");
  EXPECT_FALSE(rl::content::defaultContentDir().empty());
}

}  // namespace
