/*
 * Loads the content_basic fixture folder into an engine and checks that what its files say arrives
 * in live objects: fields, references, bindings, template copies and lifecycle. The probe classes
 * are registered with the reflection system before main runs, so content can name them, and the
 * table of content errors relies on the same registration. Most tests share a fixture that opens
 * the library, installs it and then loads the scene "Basic", in that order. They look objects up
 * by path and compare them with the values expected of the fixture. The last tests set up their
 * own state, for a load that fails halfway and for the choice of the default folder.
 */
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

// The numbers matter as well as the names: content may give a mood as an integer, so Eager must
// stay 1, in step with the registerEnum list.
enum class Mood { Calm, Eager, Wild };

// Registered under Asset, which is why the loader turns it down where a component is expected.
class ProbeClip : public Asset {
 public:
  float length = 1;
  // Refers to its own class, so one asset can name another: Boop's next is Beep.
  Ref<ProbeClip> next;
  // Holds a template, not an object of a scene; the fixture's Boop points at "Spark".
  Ref<GameObject> prefab;
};

// Carries a field for each kind of value the tests write. The defaults differ from what the tests
// expect of the player's note (count 0 against 3, Calm against Wild, white against red), so a
// field the loader skipped shows up.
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
  // The path in content names an object, and the loader picks the component of this class on it;
  // an object without a ProbeNote is an error.
  Ref<ProbeNote> peer;
  Ref<ProbeClip> clip;
  Ref<GameObject> spawn;
  std::vector<Ref<GameObject>> items;
  Ref<Material> mat;
  std::vector<Binding> onPress;

  // Not registered as a field, so content cannot set it and only awake() can make it true.
  bool awoken = false;
  void awake() override { awoken = true; }
  void SetCount(int n) { count = n; }
  // Does nothing; it is here so that a binding to an operation with two arguments can be refused.
  void Pair(int, int) {}
};

class ProbeSink : public Component {
 public:
  int hits = 0;
  // Not owned; the test only compares it with the component that the binding passed.
  ProbeNote* taken = nullptr;
  void Hit() { ++hits; }
  void Take(ProbeNote* n) { taken = n; }
};

// The lambda runs while this file's globals are set up, before main starts the tests. The strings
// are the names that content files use, and a member left out here cannot be reached from content.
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

// Splits at the first slash: "Coin1/Glow" finds the root "Coin1" and hands "Glow" to findChild.
// Without a slash the whole path is the root's name and the root itself is returned. No matching
// root gives null; of several with one name the first is taken.
GameObject* at(Engine& e, std::string_view path) {
  size_t slash = path.find('/');
  for (auto& r : e.roots(Realm::Scene))
    if (r->name() == path.substr(0, slash))
      return slash == std::string_view::npos ? r.get() : r->findChild(path.substr(slash + 1));
  return nullptr;
}

// Compares with a small tolerance, since components obtained by dividing by 255 need not match a
// decimal literal exactly.
void expectColor(Color got, Color want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6f) << "component " << i;
}

// gtest builds a new fixture object for each test, so every test starts with its own engine and a
// freshly loaded scene and may change them freely.
class BasicScene : public ::testing::Test {
 protected:
  void SetUp() override {
    lib = ContentLibrary::open(kFixture);
    lib->install(e);
    std::string err;
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the scene's
    // objects without checking first that it loaded.
    ASSERT_TRUE(e.loadSceneNow("Basic", &err)) << err;
  }
  // Null both when the path finds no object and when the object has no ProbeNote.
  ProbeNote* note(std::string_view path) {
    GameObject* g = at(e, path);
    return g ? g->get<ProbeNote>() : nullptr;
  }
  Engine e;
  // Declared after the engine and therefore destroyed before it.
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
  // As decimals these are 0.2, 0.4 and 0.6: 0x33 is 51, and 51 / 255 is 0.2.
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
  // An empty reference keeps its place in the list, which is why the size above is still 4.
  EXPECT_FALSE(n->items[3]);
}

TEST_F(BasicScene, BindingsCarryTargetOpAndArgument) {
  ProbeNote* n = note("World/Player");
  ASSERT_EQ(n->onPress.size(), 4u);
  EXPECT_EQ(n->onPress[0].target.get(), at(e, "Panel"));
  // The operation's name is kept with its class in front, so the binding says which component of
  // the target is meant.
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
  // The argument was stored as a handle and reaches Take as a pointer to the same component.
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
  // One child from the template and one added by the scene, which comes after it at index 1.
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
  // References inside a template are redirected on copying: the clone's target is its own Glow,
  // not the template's.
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
  // No result is compared here; an exception out of this call is what would fail the test.
  lib->validateAllScenes(e);
}

TEST(Content, FailingSceneStagesNothingAndTheCurrentSceneRuns) {
  Engine e;
  auto lib = ContentLibrary::open(kFixture);
  lib->install(e);
  ASSERT_TRUE(e.loadSceneNow("Second"));
  // Kept so that the end of the test can tell the same object still being there from an equal one
  // built again.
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
  // "Early" is correct in itself, yet it must not appear: the fault in "Late" has to keep the
  // whole scene out.
  ASSERT_EQ(e.roots(Realm::Scene).size(), 1u);
  EXPECT_EQ(e.roots(Realm::Scene)[0].get(), lone);
  EXPECT_TRUE(lone->activeInHierarchy());
  // Runs the engine on after the failure, to show that the old scene was left in working order.
  e.frames(3);
  EXPECT_TRUE(lone->get<ProbeNote>()->awoken);
  fs::remove_all(dir);
}

TEST(Content, DefaultFolderFollowsTheEnvironment) {
  // The last argument replaces a value that is already set. The environment belongs to the whole
  // process, so the variable is removed again before the fallback is checked, which here need only
  // be non-empty.
  setenv("RIDGELINE_CONTENT", "/somewhere/else", 1);
  EXPECT_EQ(rl::content::defaultContentDir(), "/somewhere/else");
  unsetenv("RIDGELINE_CONTENT");
  EXPECT_FALSE(rl::content::defaultContentDir().empty());
}

}  // namespace
