/*
 * Checks how widget bindings are resolved and run. A Binding names a target object, an operation
 * and its argument; invokeBinding looks the operation up among the registered classes and, on
 * failure, returns false and fills in an error text. The fixture builds one target with two
 * components that share an operation name, so a counter on each shows which of them was reached.
 * Later tests hang the same bindings on widgets and drive these through their player-side calls,
 * then read what arrived in the probe's fields.
 */
#include "engine/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/reflect.h"

namespace rl {
namespace {

// Receivers of bindings, registered like any game component.
class UiProbe : public Component {
 public:
  int hits = 0;
  // No binding here passes -1, so a number still at -1 means takeFloat has not run.
  float number = -1;
  bool flag = false;
  std::string text;
  Slider* slider = nullptr;
  void hit() { ++hits; }
  void takeFloat(float v) { number = v; }
  void takeBool(bool v) { flag = v; }
  void takeText(std::string v) { text = std::move(v); }
  void takeSlider(Slider* s) { slider = s; }
};
// Adds no operations of its own, so anything called on it must be found through its registered
// base class.
class UiProbeDerived : public UiProbe {};
class UiOther : public Component {
 public:
  int hits = 0;
  void hit() { ++hits; }
};

// Has an operation named like the object's own.
class UiShade : public Component {
 public:
  // Starts at -1 so that a call with false (0) can be told from no call at all.
  int last = -1;
  void SetActive(bool on) { last = on; }
};

// Runs as a static initializer, before the tests create their engines and look these classes up by
// name. The returned bool exists only so that there is something to initialize.
const bool registered = [] {
  Reflect<UiProbe, Component>("UiProbe")
      .field("hits", &UiProbe::hits)
      .op("hit", &UiProbe::hit)
      .op("takeFloat", &UiProbe::takeFloat)
      .op("takeBool", &UiProbe::takeBool)
      .op("takeText", &UiProbe::takeText)
      .op("takeSlider", &UiProbe::takeSlider);
  Reflect<UiProbeDerived, UiProbe>("UiProbeDerived");
  Reflect<UiOther, Component>("UiOther").op("hit", &UiOther::hit);
  Reflect<UiShade, Component>("UiShade").op("SetActive", &UiShade::SetActive);
  return true;
}();

class UiTest : public ::testing::Test {
 protected:
  // The order of the two add calls matters: UiOther comes first, so a bare "hit" reaches it and
  // not the probe. The target hangs under the panel, which gives the path "Panel/Target" that the
  // error texts are searched for.
  UiTest() {
    panel = e.create("Panel");
    target = e.create("Target", panel);
    other = target->add<UiOther>();
    probe = target->add<UiProbeDerived>();
  }
  // With dynamic set, the argument is the value of the widget that runs the binding, and arg is
  // left empty.
  Binding bind(std::string op, Value arg = {}, bool dynamic = false) {
    return Binding{Ref<GameObject>(target), std::move(op), std::move(arg), dynamic, {}};
  }
  Engine e;
  GameObject* panel;
  GameObject* target;
  UiOther* other;
  UiProbeDerived* probe;
};

TEST_F(UiTest, PlainOpGoesToFirstComponentWithItAndClassOpToThatClassOrADerivedOne) {
  struct Case {
    const char* op;
    int otherHits, probeHits;
  } cases[] = {
      {"hit", 1, 0},
      {"UiOther.hit", 1, 0},
      {"UiProbe.hit", 0, 1},  // the component is a UiProbeDerived
      {"UiProbeDerived.hit", 0, 1},
  };
  for (const Case& c : cases) {
    // Both counters restart for each row, so a row shows which component was called and also that
    // the other was not.
    other->hits = probe->hits = 0;
    std::string err;
    EXPECT_TRUE(invokeBinding(bind(c.op), nullptr, &err)) << c.op << ": " << err;
    EXPECT_EQ(other->hits, c.otherHits) << c.op;
    EXPECT_EQ(probe->hits, c.probeHits) << c.op;
  }
}

TEST_F(UiTest, StaticArgumentIsConvertedAndComponentArgumentTakenFromAnObject) {
  std::string err;
  ASSERT_TRUE(invokeBinding(bind("takeFloat", 2), nullptr, &err)) << err;  // an int fits a float
  EXPECT_EQ(probe->number, 2.f);
  ASSERT_TRUE(invokeBinding(bind("takeText", "Garage"), nullptr, &err)) << err;
  EXPECT_EQ(probe->text, "Garage");

  // The slider sits on an object other than the target. The argument is that object's handle, and
  // the Slider pointer the operation wants has to be looked up on it.
  GameObject* holder = e.create("VolumeSlider", panel);
  Slider* s = holder->add<Slider>();
  ASSERT_TRUE(invokeBinding(bind("takeSlider", holder->handle()), nullptr, &err)) << err;
  EXPECT_EQ(probe->slider, s);
}

TEST_F(UiTest, ArgumentFromAFieldIsReadWhenTheBindingRuns) {
  // A browse button moves an index, then passes it on: the second binding sees the first's work.
  Button* b = panel->add<Button>();
  Binding fromField = bind("UiProbe.takeFloat");
  // Only UiProbe registers a field "hits". Each click first raises it and then passes it on, so
  // takeFloat gets 1 on the first click and 2 on the second, the int being converted to float.
  fromField.argField = "hits";
  b->onClick = {bind("UiProbe.hit"), fromField};
  b->click();
  EXPECT_EQ(probe->number, 1.f);
  b->click();
  EXPECT_EQ(probe->number, 2.f);

  fromField.argField = "nothing";
  std::string err;
  EXPECT_FALSE(invokeBinding(fromField, nullptr, &err));
  EXPECT_NE(err.find("no field 'nothing'"), std::string::npos) << err;
}

TEST_F(UiTest, SetActiveIsAnOperationOfTheTargetObjectItself) {
  struct Case {
    const char* op;
    bool arg;
  } cases[] = {
      {"GameObject.SetActive", false},
      {"GameObject.SetActive", true},
      {"SetActive", false},  // no component of the target has one
      {"SetActive", true},
  };
  // The rows go off, on, off, on from an active target, so each one has to change the state. The
  // second and fourth also show that a binding still runs on an inactive target.
  for (const Case& c : cases) {
    std::string err;
    ASSERT_TRUE(invokeBinding(bind(c.op, c.arg), nullptr, &err)) << c.op << ": " << err;
    EXPECT_EQ(target->activeSelf(), c.arg) << c.op;
  }
  // A component's operation of the same name comes first; the class name reaches the object's.
  GameObject* shaded = e.create("Shaded", panel);
  UiShade* shade = shaded->add<UiShade>();
  auto hide = [&](const char* op) { return Binding{Ref<GameObject>(shaded), op, false, false, {}}; };
  std::string err;
  ASSERT_TRUE(invokeBinding(hide("SetActive"), nullptr, &err)) << err;
  // 0 rather than -1: the component received the false, and the object itself stayed active.
  EXPECT_EQ(shade->last, 0);
  EXPECT_TRUE(shaded->activeSelf());
  ASSERT_TRUE(invokeBinding(hide("GameObject.SetActive"), nullptr, &err)) << err;
  EXPECT_FALSE(shaded->activeSelf());

  // An int is accepted for a float parameter but not for a bool one.
  EXPECT_FALSE(invokeBinding(bind("GameObject.SetActive", 1), nullptr, &err));
  EXPECT_NE(err.find("expected bool"), std::string::npos) << err;
  // Both components of the target have a "hit", yet the GameObject prefix limits the search to the
  // object's own operations.
  EXPECT_FALSE(invokeBinding(bind("GameObject.hit"), nullptr, &err));
  EXPECT_NE(err.find("GameObject has no operation 'hit'"), std::string::npos) << err;
  EXPECT_EQ(other->hits + probe->hits, 0);
}

TEST_F(UiTest, UnresolvableBindingsAreReportedWithTargetAndOperation) {
  // Each row breaks one step: finding the target, the operation or the class, or fitting the
  // argument. An argument may be of the wrong kind, absent where one is needed, or given to an
  // operation that takes none. The last row asks for a widget's value while invokeBinding is given
  // no widget.
  struct Case {
    Binding b;
    std::vector<std::string> mentions;
  } cases[] = {
      {Binding{nullptr, "hit", {}, false, {}}, {"'hit'", "target object is missing"}},
      {bind("launch"), {"Panel/Target", "launch", "no component"}},
      {bind("Ghost.hit"), {"Panel/Target", "Ghost.hit", "no class named 'Ghost'"}},
      {bind("Button.click"), {"Panel/Target", "no Button component"}},
      {bind("UiOther.takeFloat"), {"Panel/Target", "UiOther has no operation 'takeFloat'"}},
      {bind("takeFloat", "fast"), {"Panel/Target", "takeFloat", "expected float", "fast"}},
      {bind("takeFloat"), {"takeFloat", "expected float"}},
      {bind("hit", 3), {"hit", "argument"}},
      {bind("takeFloat", {}, true), {"takeFloat", "widget's value"}},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(invokeBinding(c.b, nullptr, &err)) << c.b.op;
    for (const std::string& m : c.mentions)
      EXPECT_NE(err.find(m), std::string::npos) << err << " lacks " << m;
  }
  // A refused binding must not call anything, not even "hit" when it is merely given a surplus
  // argument.
  EXPECT_EQ(other->hits + probe->hits, 0);
}

TEST_F(UiTest, ButtonClickRunsEveryBindingAndLogsTheBrokenOnes) {
  GameObject* go = e.create("Play", panel);
  Button* b = go->add<Button>();
  // The broken binding stands first, so the two hits show that a failure does not end the list.
  b->onClick = {bind("launch"), bind("hit"), bind("UiProbe.hit")};
  b->click();
  EXPECT_EQ(other->hits, 1);
  EXPECT_EQ(probe->hits, 1);
  ASSERT_EQ(e.platform.log.count(LogEntry::Error), 1u);
  // The log line names the widget that was clicked and its event, not the target of the binding.
  EXPECT_TRUE(e.platform.log.contains("'Panel/Play' onClick: binding 'launch'"));
}

TEST_F(UiTest, ButtonClicksOnlyWhenInteractableEnabledAndShown) {
  struct Case {
    const char* what;
    bool interactable, enabled, active;
    int hits;
  } cases[] = {
      {"clickable", true, true, true, 1},
      {"not interactable", false, true, true, 0},
      {"disabled", true, false, true, 0},
      {"hidden", true, true, false, 0},
  };
  for (const Case& c : cases) {
    // A new button for each row, so no setting carries over from the row before.
    GameObject* go = e.create(c.what, panel);
    Button* b = go->add<Button>();
    b->onClick = {bind("UiProbe.hit")};
    b->interactable = c.interactable;
    b->setEnabled(c.enabled);
    go->setActive(c.active);
    probe->hits = 0;
    // clickable() and click() have to agree: the first tells whether the second will run the
    // bindings.
    EXPECT_EQ(b->clickable(), c.hits == 1) << c.what;
    b->click();
    EXPECT_EQ(probe->hits, c.hits) << c.what;
  }
}

TEST_F(UiTest, SliderValueIsClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float min, max;
    bool whole;
    float in, out;
  } cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1}, {0, 1, false, -2, 0},
      {0, 10, true, 3.4f, 3},      {0, 10, true, 3.6f, 4}, {0, 1, false, nan, 0},
  };
  Slider* s = e.create("S", panel)->add<Slider>();
  for (const Case& c : cases) {
    // The range is set before the value because the value is clamped as it is set. Whole numbers
    // round to the nearest, 3.4 to 3 and 3.6 to 4. NaN compares false with both bounds, so it
    // needs handling of its own and ends as 0.
    s->minValue = c.min;
    s->maxValue = c.max;
    s->wholeNumbers = c.whole;
    s->setValue(c.in);
    EXPECT_EQ(s->value, c.out) << c.in;
    s->userSet(c.in);
    EXPECT_EQ(s->value, c.out) << c.in;
  }
}

TEST_F(UiTest, GameSettingAWidgetRunsNoBindingsThePlayerDoes) {
  Slider* s = e.create("Volume", panel)->add<Slider>();
  s->maxValue = 10;
  s->onValueChanged = {bind("takeFloat", {}, true)};
  s->setValue(3);
  EXPECT_EQ(probe->number, -1);
  s->userSet(12);  // clamped before it is passed on
  EXPECT_EQ(s->value, 10);
  EXPECT_EQ(probe->number, 10);
  probe->number = -1;
  s->userSet(10);  // the same value still runs what it drives
  EXPECT_EQ(probe->number, 10);

  Toggle* t = e.create("Music", panel)->add<Toggle>();
  t->onValueChanged = {bind("takeBool", {}, true), bind("hit")};
  // Set by the game, the toggle is now on without having run anything. The player's true is then
  // no change, and off followed by on gives the two hits, the last passing true to the flag.
  t->setIsOn(true);
  EXPECT_EQ(other->hits, 0);
  t->userSet(true);  // no change, nothing runs
  EXPECT_EQ(other->hits, 0);
  t->userSet(false);
  t->userSet(true);
  EXPECT_EQ(other->hits, 2);
  EXPECT_TRUE(probe->flag);

  InputField* f = e.create("Name", panel)->add<InputField>();
  f->onEndEdit = {bind("takeText", {}, true)};
  f->setText("Player123");
  EXPECT_EQ(probe->text, "");
  f->userEndEdit("Rider");
  EXPECT_EQ(f->text, "Rider");
  EXPECT_EQ(probe->text, "Rider");
}

TEST_F(UiTest, EventTriggerIsPressedBetweenDownAndUpAndReleasedWhenHidden) {
  GameObject* go = e.create("Gas", panel);
  auto* t = go->add<EventTrigger>();
  t->pointerDownBindings = {bind("UiProbe.hit")};
  t->pointerUpBindings = {bind("UiOther.hit")};
  t->onPointerDown();
  EXPECT_TRUE(t->pressed);
  EXPECT_EQ(probe->hits, 1);
  t->onPointerUp();
  EXPECT_FALSE(t->pressed);
  EXPECT_EQ(other->hits, 1);
  // Pressed again and hidden before any release arrives. Without the reset on hiding, the trigger
  // would stay pressed with no finger on it.
  t->onPointerDown();
  go->setActive(false);
  EXPECT_FALSE(t->pressed);
}

}  // namespace
}  // namespace rl
