#include "app/screen.h"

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

struct WidgetLine {
  std::string text;  // "" when the object shows no widget
  bool numbered = false;
};

// One line for the object's most telling widget.
WidgetLine widgetLine(const GameObject& g, std::set<const GameObject*>& labels) {
  const std::string& name = g.name();
  auto labelPart = [&](const GameObject& owner) -> std::string {
    const Text* t = labelOf(owner);
    if (!t) return "";
    if (t->gameObject() != &owner) labels.insert(t->gameObject());
    return " " + quote(t->text);
  };
  const bool held = isHoldable(g);
  auto line = [&](std::string text, bool ok) -> WidgetLine {
    if (!ok) text += " (unclickable)";
    return {std::move(text), ok};
  };
  if (auto* b = g.get<Button>())
    return line("[button] " + name + labelPart(g) + (held ? " (hold or press)" : ""), usable(*b, b->interactable));
  if (auto* t = g.get<Toggle>())
    return line("[toggle] " + name + labelPart(g) + (t->isOn ? " on" : " off"), usable(*t, t->interactable));
  if (auto* s = g.get<Slider>())
    return line("[slider] " + name + " " + formatGeneral(s->value), usable(*s, s->interactable));
  if (auto* f = g.get<InputField>())
    return line("[input] " + name + " " + quote(f->text), usable(*f, f->interactable));
  if (held) return {"[hold] " + name + labelPart(g), true};
  if (auto* s = g.get<Scrollbar>(); s && s->enabled())
    return {"[scrollbar] " + name + " " + formatGeneral(s->value)};
  if (auto* t = g.get<Text>(); t && t->enabled()) return {"[text] " + name + " " + quote(t->text)};
  if (auto* i = g.get<Image>(); i && i->enabled())
    return {"[panel] " + name + (i->fillAmount < 1.f ? " fill " + formatGeneral(i->fillAmount) : "")};
  return {};
}

// What `show` prints, walked once for printing and numbering alike.
struct Screen {
  std::string text;
  std::vector<GameObject*> numbered;
};

void showUnder(GameObject& g, int depth, std::set<const GameObject*>& labels, Screen& out) {
  if (!g.activeInHierarchy() || g.destroyed()) return;
  int childDepth = depth;
  if (!labels.count(&g)) {
    WidgetLine line = widgetLine(g, labels);
    if (!line.text.empty()) {
      out.text += std::string(size_t(depth) * 2, ' ');
      if (line.numbered) {
        out.numbered.push_back(&g);
        out.text += "[" + std::to_string(out.numbered.size()) + "] ";
      }
      out.text += line.text + "\n";
      childDepth = depth + 1;
    }
  }
  for (auto& c : g.children()) showUnder(*c, childDepth, labels, out);
}

void findCanvases(GameObject& g, Screen& out) {
  if (!g.activeInHierarchy() || g.destroyed()) return;
  if (auto* c = g.get<Canvas>(); c && c->enabled()) {
    // A canvas whose panels are all hidden shows nothing, so it is not listed either.
    const size_t start = out.text.size();
    out.text += "[canvas] " + g.name() + "\n";
    const size_t header = out.text.size();
    std::set<const GameObject*> labels;
    for (auto& ch : g.children()) showUnder(*ch, 1, labels, out);
    if (out.text.size() == header) out.text.resize(start);
    return;
  }
  for (auto& ch : g.children()) findCanvases(*ch, out);
}

Screen screenOf(Engine& e) {
  Screen s;
  for (Realm r : {Realm::Scene, Realm::Persistent})
    for (auto& root : e.roots(r)) findCanvases(*root, s);
  return s;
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

void printScreen(Engine& e, std::ostream& out) {
  Screen s = screenOf(e);
  if (s.text.empty()) {
    out << (e.activeSceneName().empty() ? "(no scene loaded)"
                                        : "(scene " + e.activeSceneName() + " shows no UI)")
        << "\n";
  }
  out << s.text;
}

std::vector<GameObject*> numberedWidgets(Engine& e) {
  return screenOf(e).numbered;
}

bool isHoldable(const GameObject& g) {
  for (auto& c : g.components()) {
    if (c->destroyed()) continue;
    const ClassInfo& ci = registry::of(*c);
    for (const std::string& name : holdableClasses())
      if (const ClassInfo* h = registry::byName(name); h && ci.isA(*h)) return true;
  }
  return false;
}

bool registerHoldable(std::string className) {
  holdableClasses().push_back(std::move(className));
  return true;
}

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
