// `expect`, `until` and the built-in expectation forms.
#include <cmath>
#include <ostream>

#include "app/errors.h"
#include "app/scenario.h"
#include "app/targets.h"
#include "app/values.h"
#include "engine/audio.h"
#include "engine/format.h"
#include "engine/ui.h"

namespace rl::app {

namespace {

// Only the kind is filled in and the rest of the descriptor keeps its defaults, so this suits
// plain values. Field checks pass the field's own descriptor instead.
TypeDesc typeOfKind(Kind k) {
  TypeDesc t;
  t.kind = k;
  return t;
}

// Builds the "expected" half of a failure message. A token that was quoted in the script gets its
// quotes back, so the string "5" and the number 5 stay distinguishable in the output.
std::string compared(const std::string& what, CmpOp op, const Token& v) {
  return what + " " + opText(op) + " " + (v.quoted ? quote(v.text) : v.text);
}

// Formats what was seen for a failure message. With 15 entries, from is 3, so the text starts with
// "... (15 in all), " and then quotes entries 3 to 14. The separator is skipped at i == from, not
// at 0, because the list may start in the middle.
std::string listed(const std::vector<std::string>& v, const std::string& none) {
  if (v.empty()) return none;
  // The latest ones tell most; a long run can have played hundreds of clips.
  constexpr size_t kShown = 12;
  std::string s;
  const size_t from = v.size() > kShown ? v.size() - kShown : 0;
  if (from) s = "... (" + std::to_string(v.size()) + " in all), ";
  for (size_t i = from; i < v.size(); ++i) s += (i == from ? "" : ", ") + quote(v[i]);
  return s;
}

// Matches whole strings, so part of an event or clip name is not enough. The log forms differ:
// they search for a substring.
bool contains(const std::vector<std::string>& v, const std::string& x) {
  for (auto& e : v)
    if (e == x) return true;
  return false;
}

// ---- forms ------------------------------------------------------------------------------------

Check scene(Scenario& s, const Args& a) {
  s.needArgs(a, 1, 1);
  Engine& e = s.engine();
  const std::string now = e.activeSceneName().empty() ? "no scene" : "scene " + e.activeSceneName();
  // Only an unquoted token is read as a build index, so a scene whose name begins with '#' can
  // still be named in quotes. A lone "#" is compared as a name.
  if (!a[0].quoted && a[0].text.size() > 1 && a[0].text[0] == '#') {
    int n = s.wholeNumber(Token{a[0].text.substr(1)}, "the build index");
    // The name is tested as well as the index, so the check cannot hold while there is no active
    // scene, whatever index the engine reports then.
    return {e.activeSceneIndex() == n && !e.activeSceneName().empty(), "scene #" + std::to_string(n),
            now + " (#" + std::to_string(e.activeSceneIndex()) + ")"};
  }
  return {e.activeSceneName() == a[0].text, "scene " + a[0].text, now};
}

// Judges the state in the hierarchy, not the object's own flag: an object that is switched on
// below an inactive parent counts as inactive.
Check activity(Scenario& s, const Args& a, bool wantActive) {
  s.needArgs(a, 1, 1);
  GameObject* g = resolveTarget(s.engine(), a[0].text);
  const bool active = g->activeInHierarchy();
  std::string got = active ? "active" : "inactive";
  // Looks for a cause only if the object's own flag is on; the walk goes upwards, so the nearest
  // inactive ancestor is named. If the object itself is off, a plain "inactive" says enough.
  if (!active)
    for (const GameObject* q = g->parent(); q; q = q->parent())
      if (!q->activeSelf() && g->activeSelf()) {
        got += " ('" + pathOf(q) + "' is inactive)";
        break;
      }
  return {active == wantActive, std::string(wantActive ? "active " : "inactive ") + a[0].text, got};
}

Check text(Scenario& s, const Args& a) {
  s.needArgs(a, 3, 3);
  GameObject* g = resolveTarget(s.engine(), a[0].text);
  Text* t = g->get<Text>();
  // A plain ScriptError, not a UsageError, so `until` goes on waiting in case the component
  // appears later.
  if (!t) throw ScriptError("'" + pathOf(g) + "' has no Text");
  CmpOp op = parseOp(a[1]);
  return {compareToToken(Value(t->text), typeOfKind(Kind::String), op, a[2]),
          compared("text " + a[0].text, op, a[2]), quote(t->text)};
}

// Has two forms: KEY absent, and KEY OP VALUE. In the second, the way the value is written decides
// which typed getter reads the store, not the type the key was stored with.
Check pref(Scenario& s, const Args& a) {
  ProgressStore& store = s.engine().store();
  // Needs exactly two words with "absent" unquoted. A comparison with the string "absent" has
  // three words and so takes the other path.
  if (a.size() == 2 && a[1].text == "absent" && !a[1].quoted) {
    const std::string key = resolveKey(s.engine(), a[0].text);
    std::string got = "absent";
    // The entries are searched only to describe what is there; hasKey below decides the result.
    for (auto& p : store.entries())
      if (p.key == key)
        got = p.type == PrefType::Int     ? std::to_string(p.i) + " (int)"
              : p.type == PrefType::Float ? formatGeneral(p.f) + " (float)"
                                          : quote(p.s) + " (string)";
    return {!store.hasKey(key), "pref " + a[0].text + " absent", got};
  }
  s.needArgs(a, 3, 3);
  const std::string key = resolveKey(s.engine(), a[0].text);
  CmpOp op = parseOp(a[1]);
  const Token& v = a[2];
  Value actual;
  TypeDesc type;
  PrefType want;
  // The order matters: quotes win over digits, and integers are tried before floats. So "5" in
  // quotes reads a string, 5 an int and 0.5 a float.
  if (v.quoted) {
    actual = Value(store.getString(key)), type = typeOfKind(Kind::String), want = PrefType::String;
  } else if (isIntegerText(v.text)) {
    actual = Value(store.getInt(key)), type = typeOfKind(Kind::Int), want = PrefType::Int;
  } else if (parseFloat(v.text)) {
    actual = Value(store.getFloat(key)), type = typeOfKind(Kind::Float), want = PrefType::Float;
  } else {
    // A UsageError, so `until` stops at once: no amount of waiting makes this word a valid value.
    throw UsageError("the value of a pref is a number or a quoted string, not '" + v.text + "'");
  }
  std::string got = showValue(actual);
  // Reading a key as the wrong type gives the default; say what is really there.
  for (auto& p : store.entries())
    if (p.key == key && p.type != want)
      got += p.type == PrefType::Int     ? " (stored as int " + std::to_string(p.i) + ")"
             : p.type == PrefType::Float ? " (stored as float " + formatGeneral(p.f) + ")"
                                         : " (stored as string " + quote(p.s) + ")";
  // An absent key does not end the check. The getter's result is still compared, and this note
  // tells the reader that the value shown was not stored.
  if (!store.hasKey(key)) got += " (absent)";
  // If the key resolved to another name, both are shown, the script's own word first and the
  // resolved key in brackets.
  std::string expectedKey = a[0].text == key ? key : a[0].text + " (" + key + ")";
  return {compareToToken(actual, type, op, v), compared("pref " + expectedKey, op, v), got};
}

// Finds the host object and its field, reads the value, and for a list narrows both value and type
// to one entry before comparing. Giving an index to a non-list, or none to a list, is a usage
// error that also ends `until`.
Check field(Scenario& s, const Args& a) {
  s.needArgs(a, 3, 3);
  MemberSpec m = parseMember(a[0].text);
  FieldRef ref = fieldFor(s.engine(), m);
  const FieldInfo& f = *ref.field;
  CmpOp op = parseOp(a[1]);
  Value v = f.get(*ref.host);
  TypeDesc type = f.type;
  if (m.index) {
    if (f.type.kind != Kind::List) throw UsageError(m.cls + "." + m.member + " is not a list: drop the [i]");
    const auto& l = v.as<ValueList>();
    // The cast turns a negative index into a huge one, so this single test rejects both ends. It
    // throws a ScriptError, which lets `until` wait for a list that is still growing.
    if (size_t(*m.index) >= l.size())
      throw ScriptError(m.text + ": index " + std::to_string(*m.index) + " is out of range (the list has " +
                        std::to_string(l.size()) + " entries)");
    // The entry is copied out first because l may refer to storage inside v, which the next
    // assignment replaces. Do not read l after that.
    Value entry = l[size_t(*m.index)];
    v = entry;
    type = elementType(f.type);
  } else if (f.type.kind == Kind::List) {
    throw UsageError(m.cls + "." + m.member + " is a list: compare one entry with " + m.text + "[i]");
  }
  return {compareToToken(v, type, op, a[2]), compared("field " + a[0].text, op, a[2]), showValue(v, &type)};
}

// A Button is looked for before a Toggle, and the first one found is judged. The interactable flag
// is copied out because w is only a Component pointer, used for the enabled test.
Check clickable(Scenario& s, const Args& a, bool want) {
  s.needArgs(a, 1, 1);
  GameObject* g = resolveTarget(s.engine(), a[0].text);
  Component* w = nullptr;
  bool interactable = false;
  if (auto* b = g->get<Button>())
    w = b, interactable = b->interactable;
  else if (auto* t = g->get<Toggle>())
    w = t, interactable = t->interactable;
  else
    throw ScriptError("'" + pathOf(g) + "' has no Button or Toggle");
  // The reasons are tried from the outside in: hidden object, disabled component, then the
  // interactable flag. Only the first that applies is reported.
  std::string got;
  if (!g->activeInHierarchy())
    got = "unclickable (hidden)";
  else if (!w->enabled())
    got = "unclickable (its " + registry::of(*w).name + " is disabled)";
  else if (!interactable)
    got = "unclickable";
  else
    got = "clickable";
  // The text doubles as the verdict: the control is clickable only if got is exactly "clickable".
  // Rewording that one string would change the result, not just the message.
  return {(got == "clickable") == want, std::string(want ? "clickable " : "unclickable ") + a[0].text, got};
}

// The first component found in this order supplies the value and its kind. Image comes last, so an
// object with both a Slider and an Image is read by its slider value, not its fill amount.
Check value(Scenario& s, const Args& a) {
  s.needArgs(a, 3, 3);
  GameObject* g = resolveTarget(s.engine(), a[0].text);
  CmpOp op = parseOp(a[1]);
  Value v;
  Kind k;
  if (auto* sl = g->get<Slider>())
    v = Value(sl->value), k = Kind::Float;
  else if (auto* sb = g->get<Scrollbar>())
    v = Value(sb->value), k = Kind::Float;
  else if (auto* t = g->get<Toggle>())
    v = Value(t->isOn), k = Kind::Bool;
  else if (auto* f = g->get<InputField>())
    v = Value(f->text), k = Kind::String;
  else if (auto* i = g->get<Image>())
    v = Value(i->fillAmount), k = Kind::Float;
  else
    throw ScriptError("'" + pathOf(g) + "' has no Slider, Scrollbar, Toggle, InputField or Image");
  std::string got = k == Kind::Bool ? (v.as<bool>() ? "on" : "off") : showValue(v);
  return {compareToToken(v, typeOfKind(k), op, a[2]), compared("value " + a[0].text, op, a[2]), got};
}

// Shared by the forms that have no target: the caller supplies the actual number, so the script
// gives just OP and V.
Check numberForm(Scenario& s, const Args& a, const char* name, double actual) {
  s.needArgs(a, 2, 2);
  CmpOp op = parseOp(a[0]);
  double want = s.number(a[1], name);
  return {compareNumbers(actual, op, want), compared(name, op, a[1]), formatGeneral(float(actual))};
}

Check near(Scenario& s, const Args& a) {
  s.needArgs(a, 3, 3);
  GameObject* g = resolveTarget(s.engine(), a[0].text);
  GameObject* h = resolveTarget(s.engine(), a[1].text);
  double d = s.number(a[2], "the distance");
  double dist = glm::distance(g->position(), h->position());
  // The limit is inclusive, with a small slack for rounding: a distance of 5.00005 still passes
  // for 5.
  return {dist <= d + 0.0001, a[0].text + " within " + a[2].text + " of " + a[1].text,
          "distance " + formatGeneral(float(dist))};
}

// The two directions differ because a failed `no-log` must quote the first line that contains the
// text, while a failed `log` has nothing to quote.
Check log(Scenario& s, const Args& a, bool want) {
  s.needArgs(a, 1, 1);
  const std::string& t = a[0].text;
  if (want) return {s.session().logContains(t), "a log line containing " + quote(t), "none"};
  for (auto& e : s.session().log())
    if (e.text.find(t) != std::string::npos)
      return {false, "no log line containing " + quote(t), quote(e.text)};
  // The texts can stay empty because they are read only when a check has failed.
  return {true, "", ""};
}

// Shares its name with the formatter above; the argument list picks the overload. The test covers
// the whole list, though a failure message shows at most its last 12 entries.
Check listed(Scenario& s, const Args& a, const char* what, const std::vector<std::string>& have,
             const char* none) {
  s.needArgs(a, 1, 1);
  return {contains(have, a[0].text), std::string(what) + " " + quote(a[0].text), listed(have, none)};
}

// ---- expect and until -------------------------------------------------------------------------

void expect(Scenario& s, const Args& a) {
  // Evaluates once, without running any frames. Script errors from the form pass through
  // unchanged, so they stay distinct from a failed expectation.
  Check c = s.evaluate(a);
  if (!c.held) throw ExpectationFailure(c.expected, c.got);
}

void until(Scenario& s, const Args& a) {
  Args cond = a;
  double within = 60;
  std::string withinText = "60";
  // At least three words are needed, so that cutting the last two leaves a condition. `until
  // active Door within 5` finds "within" second from the end and keeps `active Door`. A quoted
  // "within" is left as part of the condition.
  if (cond.size() >= 3 && !cond[cond.size() - 2].quoted && cond[cond.size() - 2].text == "within") {
    within = s.duration(cond.back(), "the time limit");
    withinText = cond.back().text;
    cond.resize(cond.size() - 2);
  }
  if (cond.empty()) s.usageError();
  // While waiting, a target that does not resolve yet (an object still to come) only means "not yet";
  // a malformed condition is reported at once. When the time is up, what did not hold is the
  // expectation, even if its object never came.
  Check last;
  // The lambda writes to last by reference, so the outcome of the latest evaluation is still there
  // for the message when the time runs out.
  auto holds = [&] {
    try {
      last = s.evaluate(cond);
      return last.held;
    } catch (const UsageError&) {
      // This handler must stay ahead of the next one: UsageError derives from ScriptError and
      // would otherwise be taken for "not yet" until the limit.
      throw;
    } catch (const ScriptError& e) {
      // evaluate threw before last was assigned, so it may hold an earlier attempt's texts. The
      // expectation is rebuilt from the script's words, and the error message stands in for the
      // observed value.
      last.expected.clear();
      for (const Token& t : cond)
        last.expected += (last.expected.empty() ? "" : " ") + (t.quoted ? quote(t.text) : t.text);
      last.got = e.what();
      return false;
    }
  };
  if (s.session().runFor(within, holds)) return;
  throw ExpectationFailure(last.expected + " within " + withinText + " s", last.got);
}

// Registration happens as a side effect of initialising this constant, so nothing has to call it.
// The returned true merely gives the constant a value.
const bool registered = [] {
  registerCommand("expect", expect, "expect FORM ...", "check what the game shows (see the forms below)");
  registerCommand("until", until, "until FORM ... [within SECONDS]", "run frames until an expectation holds");

  registerExpectation("scene", scene, "scene NAME | scene #N");
  // The lambdas fix the wanted state, so opposite forms share one function and cannot drift apart.
  registerExpectation(
      "active", [](Scenario& s, const Args& a) { return activity(s, a, true); }, "active TARGET");
  registerExpectation(
      "inactive", [](Scenario& s, const Args& a) { return activity(s, a, false); }, "inactive TARGET");
  registerExpectation("text", text, "text TARGET OP \"STRING\"");
  registerExpectation("pref", pref, "pref KEY OP VALUE | pref KEY absent");
  registerExpectation("field", field, "field [TARGET:]Class.field[i] OP VALUE");
  registerExpectation(
      "clickable", [](Scenario& s, const Args& a) { return clickable(s, a, true); }, "clickable TARGET");
  registerExpectation(
      "unclickable", [](Scenario& s, const Args& a) { return clickable(s, a, false); }, "unclickable TARGET");
  registerExpectation("value", value, "value TARGET OP V");
  registerExpectation(
      "volume",
      [](Scenario& s, const Args& a) {
        // The engine is asked inside the lambda, so the value is the one at the moment of the
        // check, not at registration.
        return numberForm(s, a, "volume", s.engine().module<AudioSystem>().masterVolume);
      },
      "volume OP V");
  registerExpectation("near", near, "near TARGET TARGET2 DISTANCE");
  registerExpectation(
      "timescale",
      [](Scenario& s, const Args& a) { return numberForm(s, a, "timescale", s.engine().time.timeScale); },
      "timescale OP V");
  registerExpectation(
      "log", [](Scenario& s, const Args& a) { return log(s, a, true); }, "log \"TEXT\"");
  registerExpectation(
      "no-log", [](Scenario& s, const Args& a) { return log(s, a, false); }, "no-log \"TEXT\"");
  registerExpectation(
      "event",
      [](Scenario& s, const Args& a) { return listed(s, a, "event", s.session().events(), "no events"); },
      "event \"TEXT\"");
  registerExpectation(
      "url",
      [](Scenario& s, const Args& a) {
        return listed(s, a, "url", s.session().openedUrls(), "no address opened");
      },
      "url \"ADDRESS\"");
  registerExpectation(
      "played",
      [](Scenario& s, const Args& a) {
        return listed(s, a, "played", s.session().played(), "no clip played");
      },
      "played CLIP");
  return true;
}();

}  // namespace

}  // namespace rl::app
