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

const Text* labelOf(const GameObject& g) {
  Text* t = g.getInChildren<Text>();
  return t && t->enabled() ? t : nullptr;
}

std::string clickableText(const Component& c, bool interactable) {
  return c.enabled() && interactable ? " (clickable)" : " (unclickable)";
}

// One line for the object's most telling widget, or "" when it shows none.
std::string widgetLine(const GameObject& g, std::set<const GameObject*>& labels) {
  const std::string& name = g.name();
  auto labelPart = [&](const GameObject& owner) -> std::string {
    const Text* t = labelOf(owner);
    if (!t) return "";
    if (t->gameObject() != &owner) labels.insert(t->gameObject());
    return " " + quote(t->text);
  };
  if (auto* b = g.get<Button>())
    return "[button] " + name + labelPart(g) + clickableText(*b, b->interactable);
  if (auto* t = g.get<Toggle>())
    return "[toggle] " + name + labelPart(g) + (t->isOn ? " on" : " off") +
           clickableText(*t, t->interactable);
  if (auto* s = g.get<Slider>())
    return "[slider] " + name + " " + formatGeneral(s->value) + (s->interactable ? "" : " (unclickable)");
  if (auto* f = g.get<InputField>())
    return "[input] " + name + " " + quote(f->text) + (f->interactable ? "" : " (unclickable)");
  if (auto* s = g.get<Scrollbar>(); s && s->enabled())
    return "[scrollbar] " + name + " " + formatGeneral(s->value);
  if (auto* t = g.get<Text>(); t && t->enabled()) return "[text] " + name + " " + quote(t->text);
  if (auto* i = g.get<Image>(); i && i->enabled())
    return "[panel] " + name + (i->fillAmount < 1.f ? " fill " + formatGeneral(i->fillAmount) : "");
  return "";
}

void showUnder(const GameObject& g, int depth, std::set<const GameObject*>& labels, std::ostream& out) {
  if (!g.activeInHierarchy() || g.destroyed()) return;
  int childDepth = depth;
  if (!labels.count(&g)) {
    std::string line = widgetLine(g, labels);
    if (!line.empty()) {
      out << std::string(size_t(depth) * 2, ' ') << line << "\n";
      childDepth = depth + 1;
    }
  }
  for (auto& c : g.children()) showUnder(*c, childDepth, labels, out);
}

void findCanvases(const GameObject& g, std::ostream& out, bool& any) {
  if (!g.activeInHierarchy() || g.destroyed()) return;
  if (auto* c = g.get<Canvas>(); c && c->enabled()) {
    // A canvas whose panels are all hidden shows nothing, so it is not listed either.
    std::ostringstream lines;
    std::set<const GameObject*> labels;
    for (auto& ch : g.children()) showUnder(*ch, 1, labels, lines);
    if (lines.tellp() > 0) {
      any = true;
      out << "[canvas] " << g.name() << "\n" << lines.str();
    }
    return;
  }
  for (auto& ch : g.children()) findCanvases(*ch, out, any);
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
  bool any = false;
  for (Realm r : {Realm::Scene, Realm::Persistent})
    for (auto& root : e.roots(r)) findCanvases(*root, out, any);
  if (!any) {
    out << (e.activeSceneName().empty() ? "(no scene loaded)"
                                        : "(scene " + e.activeSceneName() + " shows no UI)")
        << "\n";
  }
}

void printObject(const GameObject& g, std::ostream& out, bool withChildren, int depth) {
  const std::string pad(size_t(depth) * 2, ' ');
  out << pad << objectLine(g) << "\n";
  for (auto& c : g.components()) {
    const ClassInfo& ci = registry::of(*c);
    out << pad << "  - " << ci.name << (c->enabled() ? "" : "  (disabled)") << "\n";
    for (const FieldInfo* f : ci.allFields())
      out << pad << "      " << f->name << " = " << showValue(f->get(*c), &f->type) << "\n";
  }
  if (withChildren) {
    for (auto& ch : g.children()) printObject(*ch, out, true, depth + 1);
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
