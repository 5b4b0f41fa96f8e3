// The built-in scenario commands: setup, time, input and looking. Expectations and `until` are in
// expect.cpp.
#include <charconv>
#include <ostream>

#include "app/errors.h"
#include "app/game_view.h"
#include "app/keys.h"
#include "app/scenario.h"
#include "app/screen.h"
#include "app/targets.h"
#include "app/values.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "kits/racing/race_controller.h"

namespace rl::app {

namespace {

// ---- helpers ----------------------------------------------------------------------------------

std::string hiddenReason(const GameObject* g) {
  // The nearest inactive object wins: when both a panel and its parent are off, the panel is
  // named, and the parent shows up only once the panel is on again.
  for (const GameObject* q = g; q; q = q->parent())
    if (!q->activeSelf()) return q == g ? "it is inactive" : "'" + pathOf(q) + "' is inactive";
  // Reached when g and all its ancestors are active themselves, so no switched-off object can be
  // blamed for it being out of play.
  return "it is not in the scene";
}

// A player can only use a widget they can see and that accepts input. When the game is on its way to
// letting them (the mission text typing, the countdown running), the refusal says so.
void requireUsable(const GameObject* g, const Component* widget, bool interactable, const char* verb) {
  const std::string who = "'" + pathOf(g) + "'";
  // Throws on every path, so the checks below need no else and the first one that fails decides
  // the message. An empty answer from whyNotYet leaves out the hint about waiting.
  auto refuse = [&](std::string why) {
    std::string wait = whyNotYet(widget->engine(), *g);
    throw ScriptError(
        std::string("cannot ") + verb + " " + who + ": " + why +
        (wait.empty() ? "" : "; " + wait + " (until clickable " + pathOf(g) + " waits for it)"));
  };
  // Tested before the widget's own state, so a hidden button that is also unclickable is reported
  // as hidden.
  if (!g->activeInHierarchy()) refuse("it is hidden (" + hiddenReason(g) + ")");
  if (!widget->enabled()) refuse("its " + registry::of(*widget).name + " is disabled");
  if (!interactable) refuse("it is unclickable");
}

// Never returns null: a missing widget ends in a ScriptError, so callers use the result unchecked.
// The hint, when given, follows the message after a semicolon.
template <class W>
W* widgetOn(GameObject* g, const char* what, const char* hint = nullptr) {
  if (W* w = g->get<W>()) return w;
  throw ScriptError("'" + pathOf(g) + "' has no " + what + (hint ? std::string("; ") + hint : ""));
}

// Whether the binding, run now, would call `op` on something of class `cls`: the binding is
// resolved as a click resolves it (the first component of the target that has the operation, of
// the class the binding names if it names one, else the target object's own operation).
bool bindingCalls(const Binding& b, const ClassInfo& cls, std::string_view op) {
  // A binding with no target, or with one already destroyed, calls nothing and so matches no
  // operation.
  GameObject* t = b.target.get();
  if (!t || t->destroyed()) return false;
  std::string_view name = b.op;
  const ClassInfo* want = nullptr;
  // "Menu.Open" splits into the class Menu and the operation Open, while a bare "Open" leaves want
  // null and lets any class answer. The last dot counts, so what follows it is the operation. A
  // class name the registry does not know matches nothing.
  if (size_t dot = name.rfind('.'); dot != std::string_view::npos) {
    want = registry::byName(name.substr(0, dot));
    if (!want) return false;
    name = name.substr(dot + 1);
  }
  if (name != op) return false;
  for (auto& c : t->components()) {
    if (c->destroyed()) continue;
    const ClassInfo& ci = registry::of(*c);
    if (want && !ci.isA(*want)) continue;
    // The first component that has the operation settles the answer, even when it is of another
    // class than cls: a click would run that one, so a later component that does match must not
    // count.
    if (ci.op(name)) return ci.isA(cls);
  }
  // No live component offers the operation, so the object itself is tried, under the same class
  // condition as the components.
  const ClassInfo& self = registry::of(*t);
  return (!want || self.isA(*want)) && self.op(name) && self.isA(cls);
}

// A result is echoed for someone typing commands or asking for detail; an ordinary script run
// stays quiet, and an operation without a result prints nothing in either case.
void reportResult(Scenario& s, const Value& v) {
  if (!v.isNone() && (s.session().interactive() || s.session().verbose()))
    s.out() << "= " << showValue(v) << "\n";
}

// ---- setup ------------------------------------------------------------------------------------

const bool setupCommands = [] {
  // The registrations run while this file's static objects are initialised, before main; the bool
  // exists to give the lambda something to initialise. Nothing in these lambdas may rely on
  // statics of other source files being ready, except through registerCommand itself.
  registerCommand(
      "seed",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 1, 1);
        std::uint64_t seed = 0;
        const std::string& t = a[0].text;
        // from_chars takes no leading blank, plus or minus sign, reports overflow through ec and
        // stops at the first character that is not a digit. "12x" therefore parses as 12 with p on
        // the x, and the comparison with the end of the text below refuses it.
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), seed);
        if (a[0].quoted || ec != std::errc() || p != t.data() + t.size())
          throw UsageError("the seed must be a whole number >= 0, not '" + t + "'");
        s.engine().platform.random.seed(seed);
      },
      "seed N", "seed the random generator");

  registerCommand(
      "device",
      [](Scenario& s, const Args& a) {
        if (a.empty()) s.usageError();
        // The settings are applied to a copy that is stored after the last one succeeds. If the
        // second of two pairs is wrong, the exception leaves the engine's device as it was,
        // without the first pair either.
        DeviceProfile d = s.engine().platform.device;
        for (const Token& t : a) {
          // Split at the first '=', so a value may itself contain one: "os=a=b" gives the key os
          // and the value a=b.
          size_t eq = t.text.find('=');
          if (eq == std::string::npos) throw UsageError("'" + t.text + "' is not KEY=VALUE");
          std::string err;
          if (!d.applyDeviceSetting(t.text.substr(0, eq), t.text.substr(eq + 1), &err))
            throw ScriptError(err);
        }
        s.engine().platform.device = d;
      },
      "device KEY=VALUE ...", "platform=..., os=\"...\", memory=MB, network=on|off");

  registerCommand(
      "clock",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 2, 2);
        Clock& clock = s.engine().platform.clock;
        std::string err;
        if (a[0].text == "set") {
          if (!clock.setFromText(a[1].text, &err)) throw ScriptError("clock set " + a[1].text + ": " + err);
        } else if (a[0].text == "advance") {
          auto d = Clock::parseDuration(a[1].text, &err);
          if (!d) throw ScriptError("clock advance " + a[1].text + ": " + err);
          // The duration can be well formed and still move the clock out of its range; that
          // exception is turned into a ScriptError so that it counts as a mistake in the script.
          try {
            clock.advance(*d);
          } catch (const std::out_of_range& e) {
            throw ScriptError(std::string("clock advance: ") + e.what());
          }
        } else {
          s.usageError();
        }
      },
      "clock set TIME | clock advance DURATION",
      "set the local time (2026-01-01T12:00:00) or move it on (14d1h)");

  registerCommand(
      "pref",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 4, 4);
        if (a[0].text != "set") s.usageError();
        const std::string key = resolveKey(s.engine(), a[1].text);
        ProgressStore& store = s.engine().store();
        const std::string& type = a[2].text;
        // The type word decides how the last argument is read: int and float go through the
        // scenario's number parsing, string is stored as typed. A float is parsed as a double and
        // narrowed here.
        if (type == "int")
          store.setInt(key, s.wholeNumber(a[3], "an int value"));
        else if (type == "float")
          store.setFloat(key, float(s.number(a[3], "a float value")));
        else if (type == "string")
          store.setString(key, a[3].text);
        else
          throw UsageError("the type is int, float or string, not '" + type + "'");
      },
      "pref set KEY int|float|string VALUE", "write the progress store");

  registerCommand(
      "launch",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 0, 0);
        s.session().launch();
      },
      "launch", "start the game at build index 0");

  registerCommand(
      "load",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 1, 1);
        s.session().loadScene(a[0].text);
      },
      "load SCENE", "load a scene by name at once");

  registerCommand(
      "relaunch",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 0, 0);
        s.session().relaunch();
      },
      "relaunch", "quit and start again with the same store, clock and device");
  return true;
}();

// ---- time -------------------------------------------------------------------------------------

const bool timeCommands = [] {
  registerCommand(
      "frames",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 1, 1);
        s.session().frames(s.frameCount(a[0]));
      },
      "frames N", "run N frames");

  registerCommand(
      "wait",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 1, 1);
        // Counted in real time rather than in frames; use the frames command where a script needs
        // an exact number of them.
        s.session().runFor(s.duration(a[0], "the time"));
      },
      "wait SECONDS", "run frames for SECONDS of real time");
  return true;
}();

// ---- input ------------------------------------------------------------------------------------

void press(Scenario& s, const Args& a) {
  s.needArgs(a, 1, 1);
  GameObject* g = resolveTarget(s.engine(), a[0].text, Purpose::Act);
  Button* b = g->get<Button>();
  // The two special cases come first so that the message can name the command that does work on
  // this object.
  if (!b) {
    if (g->get<Toggle>())
      throw ScriptError("'" + pathOf(g) + "' is a toggle, not a button: write toggle " + a[0].text +
                        " on|off");
    if (isHoldable(*g))
      throw ScriptError("'" + pathOf(g) + "' is held, not clicked: write hold " + a[0].text +
                        " (and release " + a[0].text + ")");
    // Button is already known to be missing, so this call throws its "has no Button" error and b
    // is never null below.
    b = widgetOn<Button>(g, "Button");
  }
  requireUsable(g, b, b->interactable, "press");
  b->click();
}

// Finds a button by what it does instead of by where it is, so a script survives a renamed or
// moved button. It clicks only when exactly one usable button matches.
void pressOp(Scenario& s, const Args& a) {
  s.needArgs(a, 1, 1);
  const std::string& word = a[0].text;
  size_t dot = word.find('.');
  // Both halves must be non-empty: "Menu.", ".Open" and "Menu" are all usage errors.
  if (dot == std::string::npos || dot == 0 || dot + 1 == word.size()) s.usageError();
  const ClassInfo& cls = classNamed(word.substr(0, dot));
  const std::string op = word.substr(dot + 1);
  std::vector<Button*> usable, unusable;
  // Both realms are searched, because a button on a persistent object can be clicked as well as
  // one in the scene.
  for (Realm r : {Realm::Scene, Realm::Persistent}) {
    for (auto& root : s.engine().roots(r)) {
      std::vector<Button*> all;
      root->getAllInChildren(all, true);
      for (Button* b : all) {
        // Several bindings of one button may match, yet the button is listed once, so it cannot be
        // mistaken for two rival buttons.
        bool calls = false;
        for (const Binding& bd : b->onClick) calls = calls || bindingCalls(bd, cls, op);
        if (!calls || b->gameObject()->destroyed()) continue;
        bool ok = b->gameObject()->activeInHierarchy() && b->enabled() && b->interactable;
        (ok ? usable : unusable).push_back(b);
      }
    }
  }
  auto names = [](const std::vector<Button*>& v) {
    std::string out;
    for (Button* b : v) out += (out.empty() ? "" : ", ") + pathOf(b->gameObject());
    return out;
  };
  // The matches that cannot be clicked now are listed, which tells a wrong operation name from a
  // button that is merely not ready.
  if (usable.empty())
    throw ScriptError(
        "no active, clickable button calls " + word +
        (unusable.empty() ? std::string() : " (hidden or unclickable: " + names(unusable) + ")"));
  if (usable.size() > 1)
    throw ScriptError(std::to_string(usable.size()) + " buttons call " + word + ": " + names(usable));
  usable[0]->click();
}

void holdOrRelease(Scenario& s, const Args& a, bool down) {
  s.needArgs(a, 1, 1);
  GameObject* g = resolveTarget(s.engine(), a[0].text, Purpose::Act);
  // Only pressing needs a visible object. A release goes through on a hidden one, so a button that
  // vanished while held can still be let go.
  if (down && !g->activeInHierarchy())
    throw ScriptError("cannot hold '" + pathOf(g) + "': it is hidden (" + hiddenReason(g) + ")");
  // A handler may add or destroy components, which would upset a loop over the live list. The loop
  // below walks this snapshot of references and skips those that have become null.
  std::vector<Ref<Component>> comps;
  for (auto& c : g->components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    if (Component* c = ref.get()) {
      if (down)
        c->onPointerDown();
      else
        c->onPointerUp();
    }
  }
}

// Runs the operation directly on the component, without the checks that press makes: a hidden or
// unclickable button does not stand in the way.
void call(Scenario& s, const Args& a) {
  if (a.empty()) s.usageError();
  MemberSpec m = parseMember(a[0].text);
  if (m.index) throw UsageError("an operation takes no [i]: " + a[0].text);
  Component* c = componentFor(s.engine(), m);
  const OpInfo& op = opOf(*c, m);
  // The first word is the member and the rest are arguments; the empty check above keeps this
  // subtraction from wrapping around.
  const size_t given = a.size() - 1;
  if (given != op.args.size()) {
    std::string types;
    for (auto& t : op.args) types += (types.empty() ? "" : ", ") + t.describe();
    throw ScriptError(m.cls + "." + m.member + " takes " + std::to_string(op.args.size()) + " argument(s)" +
                      (types.empty() ? "" : " (" + types + ")") + ", got " + std::to_string(given));
  }
  std::vector<Value> args;
  // Each word is converted by the declared type of its parameter. Argument i sits in a[i + 1], and
  // messages count from 1, so i = 0 is reported as "argument 1".
  for (size_t i = 0; i < given; ++i)
    args.push_back(valueFromToken(s.engine(), op.args[i], a[i + 1],
                                  "argument " + std::to_string(i + 1) + " of " + m.member));
  Value result;
  // Only invalid_argument is translated. It is a logic_error, so a ScriptError or ContentFault
  // raised inside the operation, being runtime_errors, passes through with its own type.
  try {
    result = op.call(*c, args);
  } catch (const std::invalid_argument& e) {
    throw ScriptError(m.cls + "." + m.member + ": " + e.what());
  }
  reportResult(s, result);
}

void setField(Scenario& s, const Args& a) {
  s.needArgs(a, 2, 2);
  MemberSpec m = parseMember(a[0].text);
  FieldRef ref = fieldFor(s.engine(), m);
  Object& host = *ref.host;
  const FieldInfo& f = *ref.field;
  std::string err;
  Value v;
  if (m.index) {
    if (f.type.kind != Kind::List) throw ScriptError(m.cls + "." + m.member + " is not a list: drop the [i]");
    // One entry is changed by reading the whole list, replacing the entry and writing the list
    // back through the field's own set, so a refusal there is reported like that of a plain field.
    ValueList l = f.get(host).as<ValueList>();
    // Indices start at 0: a list of 3 entries takes [0] to [2], and [3] is refused. The list never
    // grows here.
    if (size_t(*m.index) >= l.size())
      throw ScriptError(m.text + ": index " + std::to_string(*m.index) + " is out of range (the list has " +
                        std::to_string(l.size()) + " entries)");
    l[size_t(*m.index)] = valueFromToken(s.engine(), elementType(f.type), a[1], m.text);
    v = Value(std::move(l));
  } else {
    v = valueFromToken(s.engine(), f.type, a[1], m.text);
  }
  if (!f.set(host, v, &err)) throw ScriptError(m.text + ": " + err);
}

void slide(Scenario& s, const Args& a) {
  s.needArgs(a, 2, 2);
  GameObject* g = resolveTarget(s.engine(), a[0].text, Purpose::Act);
  Slider* sl = widgetOn<Slider>(g, "Slider");
  requireUsable(g, sl, sl->interactable, "slide");
  sl->userSet(float(s.number(a[1], "the slider value")));
}

void typeText(Scenario& s, const Args& a) {
  s.needArgs(a, 2, 2);
  GameObject* g = resolveTarget(s.engine(), a[0].text, Purpose::Act);
  InputField* f = widgetOn<InputField>(g, "InputField");
  requireUsable(g, f, f->interactable, "type into");
  f->userEndEdit(a[1].text);
}

void toggle(Scenario& s, const Args& a) {
  s.needArgs(a, 2, 2);
  GameObject* g = resolveTarget(s.engine(), a[0].text, Purpose::Act);
  Toggle* t = widgetOn<Toggle>(g, "Toggle");
  // The words are checked before the widget's state, so a malformed command is reported as such
  // even on a hidden toggle. A quoted "on" is refused too.
  if (a[1].quoted || (a[1].text != "on" && a[1].text != "off")) s.usageError();
  requireUsable(g, t, t->interactable, "toggle");
  t->userSet(a[1].text == "on");
}

void key(Scenario& s, const Args& a) {
  s.needArgs(a, 2, 2);
  if (a[1].text != "down" && a[1].text != "up") s.usageError();
  if (!isKeyName(a[0].text))
    throw UsageError("no key is named '" + a[0].text + "' (keys: " + keyNameList() + ")");
  // The second word was limited to down or up above, so testing for down is enough.
  s.engine().module<Input>().setKey(a[0].text, a[1].text == "down");
}

void touch(Scenario& s, const Args& a) {
  // An unquoted none on its own lifts the finger, passed on as an empty optional; any other form
  // must be two numbers.
  if (a.size() == 1 && a[0].text == "none" && !a[0].quoted) {
    s.engine().module<Input>().setTouch(std::nullopt);
    return;
  }
  s.needArgs(a, 2, 2);
  glm::vec2 d(float(s.number(a[0], "DX")), float(s.number(a[1], "DY")));
  s.engine().module<Input>().setTouch(d);
}

void axis(Scenario& s, const Args& a) {
  s.needArgs(a, 2, 2);
  s.engine().module<Input>().setAxis(a[0].text, float(s.number(a[1], "the axis value")));
}

void teleport(Scenario& s, const Args& a) {
  s.needArgs(a, 2, 2);
  GameObject* g = resolveTarget(s.engine(), a[0].text);
  GameObject* to = resolveTarget(s.engine(), a[1].text);
  GameObject* root = g->root();
  // The root moves by the distance between the two objects, so it is g, not its root, that
  // arrives. With the root at x = 0, g at 2 and the destination at 10, the root goes to 8 and g,
  // its child, to 10. Rotation is left alone.
  root->setPosition(root->position() + (to->position() - g->position()));
  // A body arriving with its old speed would fly on past the spot it was put on.
  std::vector<Rigidbody*> bodies;
  root->getAllInChildren(bodies, true);
  for (Rigidbody* b : bodies) {
    b->velocity = glm::vec3(0);
    b->angularVelocity = glm::vec3(0);
  }
}

// Longer than the four-step countdown.
constexpr double kCountdownWait = 10;

// Holds every active gas button found, runs the game, then lets go. The buttons may not exist
// until the intro is over, so the search is made again after a countdown; time spent waiting there
// is not taken from the requested seconds.
void drive(Scenario& s, const Args& a) {
  s.needArgs(a, 1, 1);
  double secs = s.duration(a[0], "the time");
  const ClassInfo* cls = registry::byName("VehicleButton");
  if (!cls) throw ScriptError("drive: there is no VehicleButton class (no vehicle controller is built in)");
  // A missing role field, a role that is not an enum and an enum without Gas all leave gas null
  // and share the one error below.
  const FieldInfo* role = cls->field("role");
  const int* gas = role && role->type.enumInfo ? role->type.enumInfo->valueOf("Gas") : nullptr;
  if (!gas) throw ScriptError("drive: VehicleButton has no role Gas");
  // Collected as references rather than raw pointers because frames run between pressing and
  // releasing, and a button may be destroyed meanwhile.
  auto gasButtons = [&] {
    std::vector<Ref<Component>> found;
    s.engine().forEachObject([&](GameObject* g) {
      for (auto& c : g->components())
        if (c->enabled() && registry::of(*c).isA(*cls)) {
          Value v = role->get(*c);
          if (v.is<int>() && v.as<int>() == *gas) found.emplace_back(c.get());
        }
      return true;
    });
    return found;
  };
  std::vector<Ref<Component>> buttons = gasButtons();
  // The mission box waits for a press, so running frames would not bring the buttons; the script
  // is told to press OK instead.
  if (buttons.empty() && introPhase(s.engine()) == IntroPhase::Mission)
    throw ScriptError("drive: the mission box is open; press its OK button first (press MissionOK)");
  if (buttons.empty() && introPhase(s.engine()) == IntroPhase::Countdown) {
    // The controls come with GO; a player holding the gas through the countdown rides off then.
    if (s.session().interactive() || s.session().verbose()) s.out() << "(waiting for the countdown to end)\n";
    // Stops as soon as the countdown phase ends, or after 10 seconds at the latest. If there is
    // still no button, the checks below go on to the race pedal and then to the error.
    s.session().runFor(kCountdownWait, [&] { return introPhase(s.engine()) != IntroPhase::Countdown; });
    buttons = gasButtons();
  }
  // The race's car has pedals of its own rather than the vehicle's buttons.
  if (buttons.empty())
    if (const kits::RaceController* race = s.engine().findObjectOfType<kits::RaceController>())
      if (EventTrigger* pedal = race->gasPedal.get(); pedal && pedal->gameObject()->activeInHierarchy())
        buttons.emplace_back(pedal);
  if (buttons.empty())
    throw ScriptError("drive: no active gas button (VehicleButton with role Gas) in " +
                      (s.engine().activeSceneName().empty() ? std::string("the game")
                                                            : "scene " + s.engine().activeSceneName()));
  for (auto& b : buttons) b->onPointerDown();
  s.session().runFor(secs);
  // The same components that were pressed are released, without a new search, so one that has
  // since been hidden still gets its pointer up. Those destroyed during the run are skipped.
  for (auto& b : buttons)
    if (Component* c = b.get()) c->onPointerUp();
}

const bool inputCommands = [] {
  registerCommand("press", press, "press TARGET", "click a button");
  registerCommand("press-op", pressOp, "press-op Class.Operation",
                  "click the one clickable button that calls the operation");
  registerCommand(
      "hold", [](Scenario& s, const Args& a) { holdOrRelease(s, a, true); }, "hold TARGET",
      "pointer down on an on-screen button");
  registerCommand(
      "release", [](Scenario& s, const Args& a) { holdOrRelease(s, a, false); }, "release TARGET",
      "pointer up");
  registerCommand("call", call, "call [TARGET:]Class.Operation [ARG...]", "call an operation directly");
  registerCommand("set", setField, "set [TARGET:]Class.field[i] VALUE", "write a component field");
  registerCommand("slide", slide, "slide TARGET VALUE", "move a slider");
  registerCommand("type", typeText, "type TARGET TEXT", "type into an input field and end the edit");
  registerCommand("toggle", toggle, "toggle TARGET on|off", "set a toggle");
  registerCommand("key", key, "key KEYNAME down|up", "hold or release a keyboard key");
  registerCommand("touch", touch, "touch DX DY | touch none", "move one finger on the screen, or lift it");
  registerCommand("axis", axis, "axis NAME VALUE", "set a named input axis");
  registerCommand("teleport", teleport, "teleport TARGET TARGET2",
                  "move an object (its whole root) to another's position");
  registerCommand("drive", drive, "drive SECONDS", "hold the gas button for SECONDS of real time");
  return true;
}();

// ---- looking ----------------------------------------------------------------------------------

const bool lookCommands = [] {
  registerCommand(
      "show",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 0, 0);
        printView(s.session(), s.out());
      },
      "show", "print the visible UI");
  registerCommand(
      "inspect",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 1, 1);
        // Resolved without Purpose::Act, which press, hold, slide, type and toggle pass, since
        // nothing is operated here.
        printObject(*resolveTarget(s.engine(), a[0].text), s.out(), false);
      },
      "inspect TARGET", "print an object's components and fields");
  // Differs by one letter from pref, which writes a single entry; this one takes no words and
  // prints the store.
  registerCommand(
      "prefs",
      [](Scenario& s, const Args& a) {
        s.needArgs(a, 0, 0);
        printPrefs(s.engine(), s.out());
      },
      "prefs", "print the progress store");
  return true;
}();

}  // namespace

}  // namespace rl::app
