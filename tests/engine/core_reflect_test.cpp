// Engine core: reflected fields and operations, values, transforms.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <stdexcept>

#include "core_support.h"

namespace rl::coretest {
namespace {

enum class Pace { Slow = 0, Fast = 1 };

// One member for each shape of value the tests convert. The members and operations are public
// because the registration below takes pointers to them from outside the class.
class Fields : public Component {
 public:
  int count = 0;
  float speed = 0;
  bool on = false;
  std::string text;
  glm::vec3 where{0};
  Pace pace = Pace::Slow;
  Ref<GameObject> object;
  Ref<Probe> probe;
  std::vector<int> numbers;
  Binding click;

  int Twice(int x) { return 2 * x; }
  std::string Describe() const { return text + "/" + std::to_string(count); }
  void Aim(GameObject* g) { object = Ref<GameObject>(g); }
};

// Runs while statics are initialised, before any test body, so that classInfo() already knows the
// fields and operations when a test asks. The bool is there only to give the lambda something to
// initialise. Naming Component as the base is what the isA check further down relies on.
const bool registered = [] {
  registerEnum<Pace>("Pace", {{"Slow", 0}, {"Fast", 1}});
  Reflect<Fields, Component>("CoreFields")
      .field("count", &Fields::count)
      .field("speed", &Fields::speed)
      .field("on", &Fields::on)
      .field("text", &Fields::text)
      .field("where", &Fields::where)
      .field("pace", &Fields::pace)
      .field("object", &Fields::object)
      .field("probe", &Fields::probe)
      .field("numbers", &Fields::numbers)
      .field("click", &Fields::click)
      .op("Twice", &Fields::Twice)
      .op("Describe", &Fields::Describe)
      .op("Aim", &Fields::Aim);
  return true;
}();

// withProbe and bare are a pair: the first can satisfy a Ref<Probe>, the second cannot. The Fields
// component sits on a third object, so either of the two can be destroyed without losing the
// component under test.
class CoreReflect : public ::testing::Test {
 protected:
  CoreReflect() {
    withProbe = e.create("WithProbe");
    withProbe->add<Probe>();
    bare = e.create("Bare");
    f = e.create("F")->add<Fields>();
  }
  // Sets the field; "" when it took the value, else the error.
  std::string set(const char* field, const Value& v) {
    // A misspelt field name comes back as an error text and fails the caller's comparison. get()
    // and call() have no such check and need a registered name.
    const FieldInfo* fi = f->classInfo().field(field);
    if (!fi) return "no field";
    std::string err;
    return fi->set(*f, v, &err) ? "" : err;
  }
  Value get(const char* field) { return f->classInfo().field(field)->get(*f); }
  Value call(const char* op, std::vector<Value> args) {
    return f->classInfo().op(op)->call(*f, std::span<const Value>(args));
  }

  Engine e;
  GameObject* withProbe = nullptr;
  GameObject* bare = nullptr;
  Fields* f = nullptr;
};

TEST_F(CoreReflect, FieldsTakeFittingValuesAndNameWhatDoesNotFit) {
  struct Case {
    const char* field;
    Value in;
    const char* error;  // "" when accepted
    Value stored;       // read back when accepted
  };
  // Conversion to int goes by value, not by type: 2.f is a whole number and is stored as 2, while
  // 2.5f has a fraction and 1e20f is far beyond the range of int, so both are refused. An
  // enumeration takes a name or a number but reads back as the number, so "Fast" gives 1. List
  // errors count from zero: in {1, 2.5f} the bad one is entry 1.
  const Case cases[] = {
      {"count", Value(3), "", Value(3)},
      {"count", Value(2.f), "", Value(2)},
      {"count", Value(2.5f), "expected int, got float 2.5", {}},
      {"count", Value(1e20f), "expected int, got float 1E+20", {}},
      {"count", Value("3"), "expected int, got string \"3\"", {}},
      {"count", Value(), "expected int, got nothing", {}},
      {"speed", Value(2), "", Value(2.f)},
      {"on", Value(1), "expected bool, got int 1", {}},
      {"text", Value("hi"), "", Value("hi")},
      {"where", Value(glm::vec3(1, 2, 3)), "", Value(glm::vec3(1, 2, 3))},
      {"where", Value(glm::vec4(1)), "expected vector, got colour rgba(1, 1, 1, 1)", {}},
      {"pace", Value("Fast"), "", Value(1)},
      {"pace", Value(0), "", Value(0)},
      {"pace", Value("Brisk"), "expected enumeration Pace, got string \"Brisk\"", {}},
      {"numbers", Value(ValueList{1, 2}), "", Value(ValueList{1, 2})},
      {"numbers", Value(ValueList{1, 2.5f}), "entry 1: expected int, got float 2.5", {}},
      {"numbers", Value(4), "expected list of int, got int 4", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.in.toString());
    EXPECT_EQ(set(c.field, c.in), c.error);
    // Rows with an error text carry no stored value, so only accepted rows are read back. The
    // comparison is by text, which keeps one check for values of every kind.
    if (!*c.error) {
      EXPECT_EQ(get(c.field).toString(), c.stored.toString());
    }
  }
}

TEST_F(CoreReflect, ReferencesCheckTheClassAndReadGoneTargetsAsNone) {
  Probe* p = withProbe->get<Probe>();
  EXPECT_EQ(set("probe", Value(p->handle())), "");
  EXPECT_EQ(f->probe.get(), p);
  // An object where a component is wanted stands for its first component of that class.
  f->probe.reset();
  // The reference was cleared first, so this check cannot pass on what the previous set left
  // behind.
  EXPECT_EQ(set("probe", Value(withProbe->handle())), "");
  EXPECT_EQ(f->probe.get(), p);
  EXPECT_EQ(set("probe", Value(bare->handle())), "expected a reference to CoreProbe, got GameObject 'Bare'");
  // A component where an object is wanted stands for its object.
  EXPECT_EQ(set("object", Value(p->handle())), "");
  EXPECT_EQ(f->object.get(), withProbe);
  // Objects are not looked up by name here: a string is refused even though an object called Bare
  // exists at this point.
  EXPECT_EQ(set("object", Value("Bare")), "expected a reference to GameObject, got \"Bare\"");

  // The handle is taken while the object lives, and the frame then carries out the destroy, so the
  // handle names a target that is gone. Setting it is accepted rather than refused. The field
  // pointed at withProbe before, so reading it as empty shows that the set took effect.
  Handle gone = bare->handle();
  e.destroy(bare);
  e.frame();
  EXPECT_EQ(set("object", Value(gone)), "");
  EXPECT_FALSE(f->object);
  EXPECT_TRUE(get("object").is<Handle>());
  EXPECT_EQ(get("object").toString(), "none");
}

TEST_F(CoreReflect, BindingsRoundTrip) {
  Binding b{Ref<GameObject>(withProbe), "CoreProbe.PingWith", Value(4), false, {}};
  // The binding is read out, the field emptied and the value written back, so the checks below see
  // only what set() rebuilt from the value.
  f->click = b;
  Value v = get("click");
  f->click = {};
  EXPECT_EQ(set("click", v), "");
  EXPECT_EQ(f->click.target.get(), withProbe);
  EXPECT_EQ(f->click.op, "CoreProbe.PingWith");
  EXPECT_EQ(f->click.arg.toString(), "4");
  EXPECT_FALSE(f->click.dynamic);
  // A list that starts with a target but has an int in second place is no binding. Only the
  // refusal is checked, not its wording.
  EXPECT_NE(set("click", Value(ValueList{Value(withProbe->handle()), Value(3)})), "");
}

TEST_F(CoreReflect, OperationsCheckTheirArguments) {
  EXPECT_EQ(call("Twice", {Value(21)}).toString(), "42");
  f->text = "x";
  f->count = 2;
  EXPECT_EQ(call("Describe", {}).toString(), "\"x/2\"");
  // Aim returns nothing, so its effect is read from the field it sets.
  call("Aim", {Value(bare->handle())});
  EXPECT_EQ(f->object.get(), bare);

  struct Bad {
    const char* op;
    std::vector<Value> args;
    const char* error;
  };
  // The first two rows fail on the number of arguments, the last two have the right number and
  // fail on the conversion of the argument itself.
  const Bad bad[] = {
      {"Twice", {}, "Twice takes 1 argument(s), got 0"},
      {"Twice", {Value(1), Value(2)}, "Twice takes 1 argument(s), got 2"},
      {"Twice", {Value("a")}, "expected int, got string \"a\""},
      {"Aim", {Value(7)}, "expected a reference to GameObject, got 7"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.op);
    try {
      call(b.op, b.args);
      // Reached only when the call returns normally. An exception of another type is not caught
      // here and fails the test through gtest.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& ex) {
      EXPECT_STREQ(ex.what(), b.error);
    }
  }
  EXPECT_EQ(f->classInfo().op("Twice")->args.size(), 1u);
  EXPECT_EQ(f->classInfo().op("Twice")->args[0].kind, Kind::Int);
  EXPECT_TRUE(f->classInfo().isA(*registry::byName("Component")));
  EXPECT_NE(f->classInfo().field("count"), nullptr);
  EXPECT_EQ(f->classInfo().field("nothing"), nullptr);
}

// ------------------------------------------------------------------------------------ transforms

bool near(glm::vec3 a, glm::vec3 b) {
  // Compares each component on its own with an absolute tolerance, since turns built from sines
  // and cosines do not land exactly on 0 or 1.
  return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST(CoreTransform, EulerAnglesTurnZThenXThenY) {
  Engine e;
  GameObject* g = e.create("G");
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 up;
  };
  // The first four rows turn about one axis at most, so the last one tells the order of X and Y.
  // Forward (0, 0, 1) turned 30 about X is (0, -0.5, 0.866), and 90 about Y then makes it (0.866,
  // -0.5, 0). With Y first it would become (1, 0, 0), which the X turn leaves alone.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {{60, 0, 0}, {0, -0.8660254f, 0.5f}, {0, 0.5f, 0.8660254f}},
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
      {{30, 90, 0}, {0.8660254f, -0.5f, 0}, {0.5f, 0.8660254f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    g->setEulerAngles(c.euler);
    EXPECT_TRUE(near(g->forward(), c.forward));
    EXPECT_TRUE(near(g->up(), c.up));
    EXPECT_TRUE(near(g->eulerAngles(), c.euler));
  }
  // -30 + 360 gives 330 and 400 - 360 gives 40.
  g->setEulerAngles({-30, 400, 0});
  EXPECT_TRUE(near(g->eulerAngles(), {330, 40, 0})) << "read back in 0..360";
}

TEST(CoreTransform, ChildrenFollowParentsAndReparentingKeepsTheWorldPose) {
  Engine e;
  GameObject* parent = e.create("P");
  parent->localPosition = {10, 0, 0};
  parent->setEulerAngles({0, 90, 0});
  parent->localScale = {2, 2, 2};
  GameObject* child = e.create("C", parent);
  child->localPosition = {0, 0, 1};
  // The parent's scale applies first, then its turn, then its position: (0, 0, 1) becomes (0, 0,
  // 2), then (2, 0, 0), then (12, 0, 0).
  EXPECT_TRUE(near(child->position(), {12, 0, 0}));
  EXPECT_TRUE(near(child->forward(), {1, 0, 0}));
  EXPECT_TRUE(near(child->lossyScale(), {2, 2, 2}));
  EXPECT_TRUE(near(parent->inverseTransformPoint(child->position()), {0, 0, 1}));
  // Setting the world position works back through the parent: (10, 4, 0) is (0, 4, 0) away from
  // it, the turn about Y leaves that alone, and the scale of 2 halves it to (0, 2, 0).
  child->setPosition({10, 4, 0});
  EXPECT_TRUE(near(child->localPosition, {0, 2, 0}));

  GameObject* other = e.create("O");
  other->localPosition = {0, 0, -5};
  // Read before the move, as the new parent has another position and neither the turn nor the
  // scale of the old one. The child's local pose has to take up the difference: its local position
  // becomes (10, 4, 5).
  const glm::vec3 world = child->position();
  child->setParent(other);
  EXPECT_EQ(child->parent(), other);
  EXPECT_TRUE(near(child->position(), world));
  EXPECT_TRUE(near(child->forward(), {1, 0, 0}));
  EXPECT_TRUE(near(child->lossyScale(), {2, 2, 2}));
  EXPECT_EQ(parent->childCount(), 0u);

  // With false the local pose stays and the world pose changes instead: the child jumps from (10,
  // 4, 0) to (10, 4, 5). It joins the end of the list of roots.
  child->setParent(nullptr, false);
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_TRUE(near(child->position(), child->localPosition)) << "local pose kept as the world pose";
  EXPECT_EQ(e.roots(Realm::Scene).back().get(), child);

  // Moving under an inactive parent takes it out of the scene.
  GameObject* off = e.create("Off");
  child->add<Probe>()->label = "c";
  off->setActive(false);
  // Drops the awake and enable that adding the probe wrote, so the line read below holds only what
  // the move caused.
  takeJournal();
  child->setParent(off);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(takeJournal(), "c:disable");
}

TEST(CoreTransform, LookAtAndRotateAround) {
  Engine e;
  GameObject* g = e.create("G");
  g->localPosition = {1, 0, 0};
  g->lookAt({1, 0, 5});
  EXPECT_TRUE(near(g->forward(), {0, 0, 1}));
  g->lookAt({-3, 0, 0});
  EXPECT_TRUE(near(g->forward(), {-1, 0, 0}));
  // A quarter turn about Y through the origin takes +x to -z, so the position (1, 0, 0) goes to
  // (0, 0, -1). The facing turns along with it, from -x to +z.
  g->rotateAround({0, 0, 0}, {0, 1, 0}, 90);
  EXPECT_TRUE(near(g->position(), {0, 0, -1}));
  EXPECT_TRUE(near(g->forward(), {0, 0, 1}));
  g->translate({0, 0, 2});
  EXPECT_TRUE(near(g->position(), {0, 0, 1})) << "along its own forward";
  g->translate({1, 0, 0}, true);
  EXPECT_TRUE(near(g->position(), {1, 0, 1}));
}

}  // namespace
}  // namespace rl::coretest
