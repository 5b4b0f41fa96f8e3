#include "app/web_snapshot.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/game_view.h"
#include "app/screen.h"
#include "app/session.h"
#include "app/targets.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/progress/keys.h"

namespace rl::app {

using nlohmann::json;

namespace {

std::string colourText(const Color& c) {
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  char buf[32];
  std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3g)", byte(c.x), byte(c.y), byte(c.z),
                std::clamp(c.w, 0.f, 1.f));
  return buf;
}

// Rounded to centimetres: the page needs no more, and the document stays small.
double cm(float v) {
  return std::round(double(v) * 100) / 100;
}

// Whether a held control is down now, by the pressed flag its class keeps.
bool isDown(const GameObject& g) {
  for (auto& c : g.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (const FieldInfo* f = registry::of(*c).field("pressed")) {
      const Value v = f->get(*c);
      if (v.is<bool>() && v.as<bool>()) return true;
    }
  }
  return false;
}

json itemJson(const ScreenItem& it) {
  const GameObject& g = *it.object;
  json j = {{"kind", kindName(it.kind)}, {"name", g.name()}, {"path", pathOf(&g)}, {"depth", it.depth}};
  if (it.number) j["number"] = it.number;
  if (it.hasLabel) j["label"] = it.label;
  switch (it.kind) {
    case ScreenItem::Button:
      j["clickable"] = it.number != 0;
      if (it.held) {
        j["held"] = true;
        j["down"] = isDown(g);
      }
      break;
    case ScreenItem::Hold:
      j["down"] = isDown(g);
      break;
    case ScreenItem::Toggle:
      j["clickable"] = it.number != 0;
      j["on"] = g.get<Toggle>()->isOn;
      break;
    case ScreenItem::Slider: {
      const Slider& s = *g.get<Slider>();
      j["clickable"] = it.number != 0;
      j["value"] = s.value;
      j["min"] = s.minValue;
      j["max"] = s.maxValue;
      j["whole"] = s.wholeNumbers;
      break;
    }
    case ScreenItem::Input:
      j["clickable"] = it.number != 0;
      break;
    case ScreenItem::Scrollbar:
      j["value"] = g.get<Scrollbar>()->value;
      break;
    case ScreenItem::Text:
      j["color"] = colourText(g.get<Text>()->color);
      break;
    default:
      break;
  }
  if (const Image* img = g.get<Image>(); img && img->enabled()) {
    j["fill"] = img->fillAmount;
    j["color"] = colourText(img->color);
    if (const Sprite* sp = img->sprite.get()) j["sprite"] = sp->name();
  }
  return j;
}

// ---- the world as a side view --------------------------------------------------------------------

// What a shape in the side view stands for, told by the component that gives the object its part
// in the game. Looked up by class name once: a class the build leaves out marks nothing.
struct KindRule {
  const char* className;
  const char* kind;
  const ClassInfo* cls = nullptr;
};

std::vector<KindRule>& kindRules() {
  static std::vector<KindRule> rules = [] {
    std::vector<KindRule> r = {
        {"CoinPickup", "coin"},          {"GemsPickUp", "gem"},        {"CheckPoint_Script", "checkpoint"},
        {"PositionSaved", "checkpoint"}, {"GamewinTrigger", "finish"}, {"LevelFailure_Script", "hazard"},
        {"Stunts_Script", "stunt"},      {"TZ_Item", "pickup"},
    };
    for (KindRule& k : r) k.cls = registry::byName(k.className);
    return r;
  }();
  return rules;
}

const char* ruleKind(const GameObject& g) {
  for (auto& c : g.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    const ClassInfo& ci = registry::of(*c);
    for (const KindRule& k : kindRules())
      if (k.cls && ci.isA(*k.cls)) return k.kind;
  }
  return nullptr;
}

struct View {
  float z0, z1, y0, y1;
  bool overlaps(float za, float zb, float ya, float yb) const {
    return zb >= z0 && za <= z1 && yb >= y0 && ya <= y1;
  }
};

struct Walker {
  const View& view;
  const GameObject* player;
  json& objects;

  void shape(const GameObject& g, const char* kind, bool inVehicle) {
    // Pickups are drawn as what they are, not as the reach of their trigger.
    if (kind && (std::string_view(kind) == "coin" || std::string_view(kind) == "gem" ||
                 std::string_view(kind) == "pickup")) {
      addCircle(g, g.position(), 0.6f, kind);
      return;
    }
    bool drew = false;
    for (auto& c : g.components()) {
      if (c->destroyed() || !c->enabled()) continue;
      if (auto* box = dynamic_cast<const BoxCollider*>(c.get())) {
        drew = addBox(g, *box, kind ? kind : boxKind(*box, inVehicle)) || drew;
      } else if (auto* wheel = dynamic_cast<const WheelCollider*>(c.get())) {
        const glm::vec3 s = g.lossyScale();
        drew = addCircle(g, g.position(), wheel->radius * std::max(std::abs(s.y), std::abs(s.z)), "wheel") ||
               drew;
      } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c.get())) {
        const glm::vec3 s = g.lossyScale();
        const float r = sphere->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        drew = addCircle(g, g.position() + g.rotation() * (sphere->center * s), r,
                         kind        ? kind
                         : inVehicle ? "vehicle"
                                     : "prop") ||
               drew;
      }
    }
    // A marked object without a collider still shows where it is.
    if (!drew && kind) addCircle(g, g.position(), 0.5f, kind);
  }

  static const char* boxKind(const BoxCollider& box, bool inVehicle) {
    if (inVehicle) return "vehicle";
    if (box.isTrigger) return "prop";
    return box.attachedRigidbody() ? "prop" : "ground";
  }

  // The box's cut through its centre along the side view's plane: exact for ramps tilted about the
  // cross axis, which is how the tracks are built.
  bool addBox(const GameObject& g, const BoxCollider& box, const char* kind) {
    const glm::vec3 s = g.lossyScale();
    const glm::quat q = g.rotation();
    const glm::vec3 centre = g.position() + q * (box.center * s);
    const glm::vec3 half = box.size * s * 0.5f;
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    json poly = json::array();
    float za = 1e30f, zb = -1e30f, ya = 1e30f, yb = -1e30f;
    glm::vec2 pts[4];
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 p = centre + q * glm::vec3(0, corners[i][1] * half.y, corners[i][0] * half.z);
      pts[i] = {p.z, p.y};
      za = std::min(za, p.z), zb = std::max(zb, p.z), ya = std::min(ya, p.y), yb = std::max(yb, p.y);
    }
    if (!view.overlaps(za, zb, ya, yb)) return true;  // out of view, but drawn had it been in
    for (const glm::vec2& p : pts) poly.push_back({cm(p.x), cm(p.y)});
    objects.push_back({{"kind", kind}, {"name", g.name()}, {"poly", std::move(poly)}});
    return true;
  }

  bool addCircle(const GameObject& g, glm::vec3 at, float r, const char* kind) {
    if (!view.overlaps(at.z - r, at.z + r, at.y - r, at.y + r)) return true;
    objects.push_back({{"kind", kind}, {"name", g.name()}, {"x", cm(at.z)}, {"y", cm(at.y)}, {"r", cm(r)}});
    return true;
  }

  void walk(const GameObject& g, bool inVehicle) {
    if (!g.activeSelf() || g.destroyed()) return;
    if (g.get<Canvas>()) return;  // the UI is drawn by the page's widgets
    inVehicle = inVehicle || &g == player;
    const char* kind = inVehicle ? nullptr : ruleKind(g);
    if (!kind && !inVehicle && g.tag == "Enemy") kind = "enemy";
    shape(g, kind, inVehicle);
    for (auto& c : g.children()) walk(*c, inVehicle);
  }
};

}  // namespace

json uiJson(Engine& e) {
  json ui = json::array();
  for (const ScreenItem& it : screenItems(e)) ui.push_back(itemJson(it));
  return ui;
}

json worldJson(Engine& e) {
  GameObject* tagged = e.findWithTag("Player");
  if (!tagged || !tagged->activeInHierarchy()) return nullptr;
  // The vehicle is the whole object the tag sits in: its body and wheels are drawn as one.
  const GameObject* player = tagged->root();
  const glm::vec3 at = tagged->position();
  const View view{at.z - kViewBehind, at.z + kViewAhead, at.y - kViewBelow, at.y + kViewAbove};
  json objects = json::array();
  Walker w{view, player, objects};
  for (Realm r : {Realm::Scene, Realm::Persistent})
    for (auto& root : e.roots(r)) w.walk(*root, false);
  json focus = {{"x", cm(at.z)}, {"y", cm(at.y)}};
  // Nose up is positive: the angle of the vehicle's forward in the side view's plane.
  const glm::vec3 fwd = tagged->forward();
  const double pitch = std::atan2(double(fwd.y), double(fwd.z));
  return {{"focus", std::move(focus)},
          {"player", player->name()},
          {"pitch", std::round(pitch * 1000) / 1000},
          {"objects", std::move(objects)}};
}

std::string buildSnapshot(Session& s, StatusBoard& board, const LoopFigures& f) {
  Engine& e = s.engine();
  ProgressStore& store = e.store();
  json j;
  j["scene"] = e.activeSceneName();
  j["frame"] = s.framesRun();
  j["fps"] = std::round(f.fps * 10) / 10;
  j["viewers"] = f.viewers;
  j["running"] = f.running;
  j["quit"] = e.platform.quitRequested();
  j["fault"] = f.fault;
  j["hud"] = {{"status", board.line(e)},
              {"coins", store.getInt(game::keys::TotalCoins)},
              {"gems", store.getInt(game::keys::TotalGems)}};
  j["ui"] = uiJson(e);
  j["world"] = worldJson(e);
  return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace rl::app
