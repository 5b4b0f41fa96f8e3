/*
 * Turns the engine's objects into text: the visible UI, object trees and the progress store. One
 * walk, screenItems, finds the canvases and collects the lines under them; printing and numbering
 * both read its result, so a printed number and the widget it names agree while the game stands
 * still. The items point at live objects, and lineOf reads some values from them again, so use
 * them before the game runs on.
 */
#include "app/screen.h"

#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "app/targets.h"
#include "app/tokens.h"
#include "app/values.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"

namespace rl::app {

namespace {

// Built on first use, so a registration from another file's initialiser adds to the built-in names
// in whatever order the initialisers run.
std::vector<std::string>& holdableClasses() {
  static std::vector<std::string> names = {"EventTrigger", "VehicleButton"};
  return names;
}

const Text* labelOf(const GameObject& g) {
  Text* t = g.getInChildren<Text>();
  return t && t->enabled() ? t : nullptr;
}

bool usable(const Component& c, bool interactable) {
  return c.enabled() && interactable;
}

// The object's most telling widget, or nothing when it shows none.
std::optional<ScreenItem> widgetItem(GameObject& g, std::set<const GameObject*>& labels) {
  // The order of the tests makes the choice: an object with both a Button and an Image is a
  // button. Buttons, toggles, sliders and input fields are listed even when disabled; scrollbars,
  // texts and images only when enabled.
  ScreenItem it;
  it.object = &g;
  auto withLabel = [&](GameObject& owner) {
    const Text* t = labelOf(owner);
    if (!t) return;
    // A label on another object is noted, so that showUnder does not print the same text again on
    // a line of its own.
    if (t->gameObject() != &owner) labels.insert(t->gameObject());
    it.hasLabel = true;
    it.label = t->text;
  };
  auto item = [&](ScreenItem::Kind k, bool takesInput) {
    it.kind = k;
    // Only a mark for now: showUnder puts the running number in place of the 1.
    it.number = takesInput ? 1 : 0;
    return std::optional<ScreenItem>(it);
  };
  const bool held = isHoldable(g);
  if (auto* b = g.get<Button>()) {
    withLabel(g);
    it.held = held;
    return item(ScreenItem::Button, usable(*b, b->interactable));
  }
  if (auto* t = g.get<Toggle>()) {
    withLabel(g);
    return item(ScreenItem::Toggle, usable(*t, t->interactable));
  }
  if (auto* s = g.get<Slider>()) return item(ScreenItem::Slider, usable(*s, s->interactable));
  if (auto* f = g.get<InputField>()) {
    it.hasLabel = true;
    it.label = f->text;
    return item(ScreenItem::Input, usable(*f, f->interactable));
  }
  if (held) {
    withLabel(g);
    return item(ScreenItem::Hold, true);
  }
  if (auto* s = g.get<Scrollbar>(); s && s->enabled()) return item(ScreenItem::Scrollbar, false);
  if (auto* t = g.get<Text>(); t && t->enabled()) {
    it.hasLabel = true;
    it.label = t->text;
    return item(ScreenItem::Text, false);
  }
  if (auto* i = g.get<Image>(); i && i->enabled()) return item(ScreenItem::Panel, false);
  return std::nullopt;
}

// The widgets are fetched without a null check because widgetItem chose the kind from that same
// component. A slider at 0.5 gives "[slider] Volume 0.5"; printScreen adds the indent and number.
std::string lineOf(const ScreenItem& it) {
  const GameObject& g = *it.object;
  std::string s = "[";
  s += kindName(it.kind);
  s += "] ";
  s += g.name();
  if (it.hasLabel) {
    s += ' ';
    s += quote(it.label);
  }
  switch (it.kind) {
    case ScreenItem::Button:
      if (it.held) s += " (hold or press)";
      break;
    case ScreenItem::Toggle:
      s += g.get<Toggle>()->isOn ? " on" : " off";
      break;
    case ScreenItem::Slider:
      s += ' ';
      s += formatGeneral(g.get<Slider>()->value);
      break;
    case ScreenItem::Scrollbar:
      s += ' ';
      s += formatGeneral(g.get<Scrollbar>()->value);
      break;
    case ScreenItem::Panel:
      if (const float fill = g.get<Image>()->fillAmount; fill < 1.f) {
        s += " fill ";
        s += formatGeneral(fill);
      }
      break;
    default:
      break;
  }
  // The widgets that can refuse input say so when they do.
  const bool refusable = it.kind == ScreenItem::Button || it.kind == ScreenItem::Toggle ||
                         it.kind == ScreenItem::Slider || it.kind == ScreenItem::Input;
  // Texts, panels and scrollbars have number 0 as well, so the number alone does not mean a
  // refusal.
  if (refusable && !it.number) s += " (unclickable)";
  return s;
}

// What `show` prints, walked once for printing, numbering and drawing alike.
void showUnder(GameObject& g, int depth, std::set<const GameObject*>& labels, std::vector<ScreenItem>& out,
               int& numbered) {
  if (!g.activeInHierarchy() || g.destroyed()) return;
  // An object without a line of its own does not indent its children: a button in a plain holder
  // inside a panel at depth 1 gets depth 2, not 3.
  int childDepth = depth;
  // This works because a label's owner is visited before the objects below it. The label's own
  // children are still walked.
  if (!labels.count(&g)) {
    if (std::optional<ScreenItem> item = widgetItem(g, labels)) {
      item->depth = depth;
      if (item->number) item->number = ++numbered;
      out.push_back(std::move(*item));
      childDepth = depth + 1;
    }
  }
  for (auto& c : g.children()) showUnder(*c, childDepth, labels, out, numbered);
}

void findCanvases(GameObject& g, std::vector<ScreenItem>& out, int& numbered) {
  if (!g.activeInHierarchy() || g.destroyed()) return;
  // The search ends at the first enabled canvas on the way down; one nested inside it gets no
  // canvas line, and its widgets go under the outer one. A disabled canvas is passed through to
  // look for others below.
  if (auto* c = g.get<Canvas>(); c && c->enabled()) {
    // A canvas whose panels are all hidden shows nothing, so it is not listed either.
    ScreenItem head;
    head.kind = ScreenItem::Canvas;
    head.object = &g;
    out.push_back(head);
    // The size with the header counted: if it is the same after the walk, nothing was shown and
    // the header comes off again.
    const size_t header = out.size();
    std::set<const GameObject*> labels;
    for (auto& ch : g.children()) showUnder(*ch, 1, labels, out, numbered);
    if (out.size() == header) out.pop_back();
    return;
  }
  for (auto& ch : g.children()) findCanvases(*ch, out, numbered);
}

std::string objectLine(const GameObject& g) {
  std::string s = g.name();
  if (!g.activeSelf())
    s += "  (inactive)";
  else if (!g.activeInHierarchy() && g.realm() != Realm::Template)
    s += "  (inactive parent)";
  if (g.tag != "Untagged") s += "  tag " + g.tag;
  if (g.localPosition != glm::vec3(0)) s += "  at " + Value(g.localPosition).toString();
  return s;
}

}  // namespace

std::vector<ScreenItem> screenItems(Engine& e) {
  std::vector<ScreenItem> items;
  // One counter serves both realms, so the numbers run on from the scene's canvases to the
  // persistent ones.
  int numbered = 0;
  for (Realm r : {Realm::Scene, Realm::Persistent})
    for (auto& root : e.roots(r)) findCanvases(*root, items, numbered);
  return items;
}

const char* kindName(ScreenItem::Kind k) {
  switch (k) {
    case ScreenItem::Canvas:
      return "canvas";
    case ScreenItem::Panel:
      return "panel";
    case ScreenItem::Text:
      return "text";
    case ScreenItem::Button:
      return "button";
    case ScreenItem::Toggle:
      return "toggle";
    case ScreenItem::Slider:
      return "slider";
    case ScreenItem::Input:
      return "input";
    case ScreenItem::Hold:
      return "hold";
    case ScreenItem::Scrollbar:
      return "scrollbar";
  }
  return "panel";
}

void printScreen(Engine& e, std::ostream& out) {
  const std::vector<ScreenItem> items = screenItems(e);
  if (items.empty()) {
    out << (e.activeSceneName().empty() ? "(no scene loaded)"
                                        : "(scene " + e.activeSceneName() + " shows no UI)")
        << "\n";
  }
  for (const ScreenItem& it : items) {
    // Two spaces a level: widget 1 at depth 2 prints as four spaces, then [1] [button] Play
    // "PLAY".
    out << std::string(size_t(it.depth) * 2, ' ');
    if (it.number) out << "[" << it.number << "] ";
    out << lineOf(it) << "\n";
  }
}

std::vector<GameObject*> numberedWidgets(Engine& e) {
  std::vector<GameObject*> out;
  for (const ScreenItem& it : screenItems(e))
    if (it.number) out.push_back(it.object);
  return out;
}

bool isHoldable(const GameObject& g) {
  for (auto& c : g.components()) {
    if (c->destroyed()) continue;
    const ClassInfo& ci = registry::of(*c);
    // A name the registry does not know is passed over. Subclasses of a named class count, and a
    // disabled component counts too.
    for (const std::string& name : holdableClasses())
      if (const ClassInfo* h = registry::byName(name); h && ci.isA(*h)) return true;
  }
  return false;
}

bool registerHoldable(std::string className) {
  holdableClasses().push_back(std::move(className));
  return true;
}

// The tests follow widgetItem's order and must stay in step with it, or a widget could carry a
// number and yet be refused. A disabled button is refused even when it is also holdable.
bool acceptsInput(const GameObject& g) {
  if (!g.activeInHierarchy() || g.destroyed()) return false;
  if (auto* b = g.get<Button>()) return usable(*b, b->interactable);
  if (auto* t = g.get<Toggle>()) return usable(*t, t->interactable);
  if (auto* s = g.get<Slider>()) return usable(*s, s->interactable);
  if (auto* f = g.get<InputField>()) return usable(*f, f->interactable);
  return isHoldable(g);
}

void printObject(const GameObject& g, std::ostream& out, bool withChildren, int depth, int maxDepth) {
  const std::string pad(size_t(depth) * 2, ' ');
  out << pad << objectLine(g) << "\n";
  for (auto& c : g.components()) {
    const ClassInfo& ci = registry::of(*c);
    out << pad << "  - " << ci.name << (c->enabled() ? "" : "  (disabled)") << "\n";
    for (const FieldInfo* f : ci.allFields())
      out << pad << "      " << f->name << " = " << showValue(f->get(*c), &f->type) << "\n";
  }
  // maxDepth counts down: with 1, the children are printed with 0 left and name their own children
  // on one line. A negative value is passed on as -1 and never runs out.
  if (withChildren && maxDepth != 0) {
    for (auto& ch : g.children()) printObject(*ch, out, true, depth + 1, maxDepth < 0 ? -1 : maxDepth - 1);
  } else if (g.childCount()) {
    std::string kids;
    for (auto& ch : g.children()) kids += (kids.empty() ? "" : ", ") + ch->name();
    out << pad << "  children: " << kids << "\n";
  }
}

void printScene(Engine& e, std::ostream& out) {
  for (Realm r : {Realm::Scene, Realm::Persistent})
    for (auto& root : e.roots(r)) printObject(*root, out, true);
}

void printPrefs(Engine& e, std::ostream& out) {
  auto entries = e.store().entries();
  if (entries.empty()) out << "(the store is empty)\n";
  for (auto& p : entries) {
    switch (p.type) {
      case PrefType::Int:
        out << p.key << " = " << p.i << "  (int)\n";
        break;
      case PrefType::Float:
        out << p.key << " = " << formatGeneral(p.f) << "  (float)\n";
        break;
      case PrefType::String:
        out << p.key << " = " << quote(p.s) << "  (string)\n";
        break;
    }
  }
}

}  // namespace rl::app
