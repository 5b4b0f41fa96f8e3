#include "app/web_snapshot.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "app/game_view.h"
#include "app/screen.h"
#include "app/session.h"
#include "app/targets.h"
#include "engine/audio.h"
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

// The reference screen every canvas is laid out on.
constexpr float kRefW = 1920, kRefH = 1080;

struct Rect {
  float x = 0, y = 0, w = kRefW, h = kRefH;  // left, bottom (y up), size
};

// A layout's rectangle inside its parent's `p`.
Rect placed(const RectLayout& l, const Rect& p) {
  const float ax0 = p.x + p.w * l.anchorMin.x, ay0 = p.y + p.h * l.anchorMin.y;
  const float ax1 = p.x + p.w * l.anchorMax.x, ay1 = p.y + p.h * l.anchorMax.y;
  Rect r;
  r.w = ax1 - ax0 + l.size.x;
  r.h = ay1 - ay0 + l.size.y;
  // The pivot sits at the anchors' point (between the two anchors, as far as the pivot is across)
  // moved by the offset.
  const float px = ax0 + (ax1 - ax0) * l.pivot.x + l.offset.x;
  const float py = ay0 + (ay1 - ay0) * l.pivot.y + l.offset.y;
  r.x = px - r.w * l.pivot.x;
  r.y = py - r.h * l.pivot.y;
  return r;
}

// The object's rectangles on screens of each of `screens`' sizes, its parents' layouts applied
// from the canvas down in one walk; an object without a layout fills its parent.
template <size_t N>
std::array<Rect, N> rectsOf(const GameObject& g, const std::array<Rect, N>& screens) {
  if (g.get<Canvas>() || !g.parent()) return screens;
  std::array<Rect, N> r = rectsOf(*g.parent(), screens);
  if (const RectLayout* l = g.get<RectLayout>())
    for (Rect& x : r) x = placed(*l, x);
  return r;
}

double round1(float v) {
  return std::round(double(v) * 10) / 10;
}

void rectInto(json& j, const GameObject& g);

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
  rectInto(j, g);
  return j;
}

void rectInto(json& j, const GameObject& g) {
  if (const RectLayout* l = g.get<RectLayout>()) {
    if (!l->frame.empty()) j["frame"] = l->frame;
    // Top-left origin, as the page places elements. The page's screen is 1080 high but as wide as
    // the screen makes it (and taller than 1080 when narrower than 4:3): every edge moves linearly
    // with the screen's size, so "grow" gives how far x and w move per reference pixel of extra
    // width and y and h per pixel of extra height, and the page anchors the widget to its own size.
    constexpr float kStep = 1000;
    const std::array<Rect, 3> screens{Rect{}, Rect{0, 0, kRefW + kStep, kRefH},
                                      Rect{0, 0, kRefW, kRefH + kStep}};
    std::array<Rect, 3> on = rectsOf(g, screens);
    for (size_t i = 0; i < on.size(); ++i) on[i].y = screens[i].h - on[i].y - on[i].h;
    const Rect &r = on[0], &wide = on[1], &tall = on[2];
    j["rect"] = {round1(r.x), round1(r.y), round1(r.w), round1(r.h)};
    const auto per = [](float a, float b) { return std::round(double(b - a) / kStep * 1000) / 1000; };
    j["grow"] = {per(r.x, wide.x), per(r.y, tall.y), per(r.w, wide.w), per(r.h, tall.h)};
  }
}

constexpr json::error_handler_t kReplace = json::error_handler_t::replace;

std::string dumped(const json& j) {
  return j.dump(-1, ' ', false, kReplace);
}

void headInto(WebFrame& f, Session& s, StatusBoard& board, const LoopFigures& fig) {
  Engine& e = s.engine();
  ProgressStore& store = e.store();
  json& j = f.head;
  j["scene"] = e.activeSceneName();
  j["frame"] = s.framesRun();
  j["fps"] = std::round(fig.fps * 10) / 10;
  j["viewers"] = fig.viewers;
  j["running"] = fig.running;
  j["quit"] = e.platform.quitRequested();
  j["fault"] = fig.fault;
  j["timeScale"] = std::round(double(e.time.timeScale) * 1000) / 1000;
  j["volume"] = std::round(double(e.module<AudioSystem>().masterVolume) * 1000) / 1000;
  j["hud"] = {{"status", board.line(e)},
              {"coins", store.getInt(game::keys::TotalCoins)},
              {"gems", store.getInt(game::keys::TotalGems)}};
}

// A group that draws nothing itself but has a frame (a dialog's holder) is sent before its first
// shown widget, at that widget's depth, so that the page can draw the dialog's panel behind it.
template <class Out>
void framesOf(const GameObject& g, int depth, std::unordered_set<const GameObject*>& sent,
              const std::unordered_set<const GameObject*>& items, Out&& out) {
  std::vector<const GameObject*> up;
  for (const GameObject* p = g.parent(); p && !p->get<Canvas>(); p = p->parent()) up.push_back(p);
  for (auto it = up.rbegin(); it != up.rend(); ++it) {
    const GameObject* p = *it;
    const RectLayout* l = p->get<RectLayout>();
    if (!l || l->frame.empty() || items.count(p) || !sent.insert(p).second) continue;
    json j = {{"kind", "frame"}, {"name", p->name()}, {"path", pathOf(p)}, {"depth", depth}};
    rectInto(j, *p);
    out(std::move(j));
  }
}

// The UI as the page receives it: every shown widget, each framed holder before its parts.
template <class Out>
void uiEach(Engine& e, Out&& out) {
  const std::vector<ScreenItem> items = screenItems(e);
  std::unordered_set<const GameObject*> shown, sent;
  for (const ScreenItem& it : items) shown.insert(it.object);
  for (const ScreenItem& it : items) {
    if (it.kind != ScreenItem::Canvas) framesOf(*it.object, it.depth, sent, shown, out);
    out(itemJson(it));
  }
}

void uiInto(WebFrame& f, Engine& e) {
  uiEach(e, [&](json&& j) {
    std::string path = j["path"].get<std::string>();
    f.ui.emplace_back(std::move(path), dumped(j));
  });
}

// Rounded so that a pose's change is one the page could see, and the text stays short.
std::array<int32_t, 11> rounded(const WorldNode& n) {
  std::array<int32_t, 11> r{};
  for (int i = 0; i < 3; ++i) r[size_t(i)] = int32_t(std::lround(n.pose[i] * 100));
  for (int i = 3; i < 7; ++i) r[size_t(i)] = int32_t(std::lround(n.pose[i] * 1000));
  for (int i = 0; i < 3; ++i) r[size_t(7 + i)] = int32_t(std::lround(n.scale[i] * 100));
  r[10] = int32_t(std::lround(n.steer));
  return r;
}

void appendPose(std::string& out, const std::array<int32_t, 11>& r) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "[%g,%g,%g],\"q\":[%g,%g,%g,%g],\"s\":[%g,%g,%g]", r[0] / 100.0,
                r[1] / 100.0, r[2] / 100.0, r[3] / 1000.0, r[4] / 1000.0, r[5] / 1000.0, r[6] / 1000.0,
                r[7] / 100.0, r[8] / 100.0, r[9] / 100.0);
  out += buf;
  if (r[10]) out += ",\"steer\":" + std::to_string(r[10]);
}

void appendNode(std::string& out, const WorldNode& n, const std::array<int32_t, 11>& r) {
  out += "{\"id\":";
  out += std::to_string(n.id);
  out += ',';
  out += *n.desc;
  out += ",\"p\":";
  appendPose(out, r);
  out += '}';
}

// A move: [id, x, y, z] when only the position changed, else [id, x, y, z, qx, qy, qz, qw] and
// then sx, sy, sz, steer too when the scale or steer changed.
void appendMove(std::string& out, uint64_t id, const std::array<int32_t, 11>& r, bool withRotation,
                bool withScale) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "[%llu,%g,%g,%g", static_cast<unsigned long long>(id), r[0] / 100.0,
                r[1] / 100.0, r[2] / 100.0);
  out += buf;
  if (withRotation || withScale) {
    std::snprintf(buf, sizeof buf, ",%g,%g,%g,%g", r[3] / 1000.0, r[4] / 1000.0, r[5] / 1000.0,
                  r[6] / 1000.0);
    out += buf;
  }
  if (withScale) {
    std::snprintf(buf, sizeof buf, ",%g,%g,%g,%d", r[7] / 100.0, r[8] / 100.0, r[9] / 100.0, r[10]);
    out += buf;
  }
  out += ']';
}

}  // namespace

json uiJson(Engine& e) {
  json ui = json::array();
  uiEach(e, [&](json&& j) { ui.push_back(std::move(j)); });
  return ui;
}

std::string encodeFrame(const WebFrame& f, StreamCursor& c) {
  const bool full = c.sceneLoad != f.sceneLoad;
  std::string out;
  out.reserve(full ? 16384 : 1024);
  out += "{\"type\":\"";
  out += full ? "full" : "delta";
  out += '"';
  if (f.head.is_object() && !f.head.empty()) {
    std::string head = dumped(f.head);
    head.back() = ',';  // its members, the brace that closes them dropped
    out += ',';
    out.append(head.data() + 1, head.size() - 2);
  }

  if (full) {
    c = StreamCursor{};
    c.sceneLoad = f.sceneLoad;
  }
  // The UI: every item in full; then only those that changed, and the order when it did.
  std::vector<std::string> order;
  order.reserve(f.ui.size());
  out += ",\"ui\":[";
  bool first = true;
  std::unordered_map<std::string, std::string> seen;
  for (const auto& [path, text] : f.ui) {
    order.push_back(path);
    auto it = c.ui.find(path);
    if (full || it == c.ui.end() || it->second != text) {
      if (!first) out += ',';
      out += text;
      first = false;
    }
    seen.emplace(path, text);
  }
  out += ']';
  if (!full && order != c.uiOrder) {
    out += ",\"uiOrder\":";
    out += dumped(order);
  }
  c.ui = std::move(seen);
  c.uiOrder = std::move(order);

  // The world: new nodes whole, moved ones as moves, and the ids of those gone.
  std::unordered_map<uint64_t, std::array<int32_t, 11>> poses;
  poses.reserve(f.nodes.size());
  std::string added, moved;
  for (const WorldNode& n : f.nodes) {
    const std::array<int32_t, 11> r = rounded(n);
    auto it = c.poses.find(n.id);
    if (it == c.poses.end()) {
      if (!added.empty()) added += ',';
      appendNode(added, n, r);
    } else if (it->second != r) {
      if (!moved.empty()) moved += ',';
      const bool scaleToo = !std::equal(r.begin() + 7, r.end(), it->second.begin() + 7);
      const bool turned = !std::equal(r.begin() + 3, r.begin() + 7, it->second.begin() + 3);
      appendMove(moved, n.id, r, turned, scaleToo);
    }
    poses.emplace(n.id, r);
  }
  std::string gone;
  for (const auto& [id, pose] : c.poses)
    if (!poses.count(id)) {
      if (!gone.empty()) gone += ',';
      gone += std::to_string(id);
    }
  c.poses = std::move(poses);
  out += full ? ",\"nodes\":[" : ",\"add\":[";
  out += added;
  out += ']';
  if (!full) {
    out += ",\"move\":[" + moved + "]";
    if (!gone.empty()) out += ",\"gone\":[" + gone + "]";
  }

  // Looping sounds as they stand (when they changed), and the starts this page has not had.
  std::unordered_map<uint64_t, std::string> loops;
  for (const auto& [id, text] : f.loops) loops.emplace(id, text);
  if (full || loops != c.loops) {
    out += ",\"loops\":[";
    bool firstLoop = true;
    for (const auto& [id, text] : f.loops) {
      if (!firstLoop) out += ',';
      out += text;
      firstLoop = false;
    }
    out += ']';
  }
  c.loops = std::move(loops);
  out += ",\"sounds\":[";
  bool firstSound = true;
  // A fresh page hears from now on: what played before it came is not replayed.
  if (!full)
    for (const auto& [serial, text] : f.sounds)
      if (serial > c.soundSerial) {
        if (!firstSound) out += ',';
        out += text;
        firstSound = false;
      }
  out += ']';
  c.soundSerial = f.soundSerial;
  out += '}';
  return out;
}

std::string wholeFrame(const WebFrame& f) {
  StreamCursor c;
  return encodeFrame(f, c);
}

void applyDelta(json& whole, const json& d) {
  if (d.value("type", "") == "full") {
    whole = d;
    return;
  }
  for (auto it = d.begin(); it != d.end(); ++it)
    if (it.key() != "ui" && it.key() != "uiOrder" && it.key() != "add" && it.key() != "move" &&
        it.key() != "gone" && it.key() != "type" && it.key() != "sounds")
      whole[it.key()] = it.value();
  std::vector<std::string> order;
  std::unordered_map<std::string, json> items;
  for (const json& i : whole["ui"]) {
    const std::string path = i.at("path").get<std::string>();
    order.push_back(path);
    items[path] = i;
  }
  if (d.contains("uiOrder")) order = d.at("uiOrder").get<std::vector<std::string>>();
  for (const json& i : d.at("ui")) items[i.at("path").get<std::string>()] = i;
  json ui = json::array();
  for (const std::string& p : order)
    if (auto it = items.find(p); it != items.end()) ui.push_back(it->second);
  whole["ui"] = std::move(ui);
  std::unordered_set<uint64_t> gone;
  if (d.contains("gone"))
    for (const json& id : d["gone"]) gone.insert(id.get<uint64_t>());
  json nodes = json::array();
  std::unordered_map<uint64_t, size_t> at;
  for (json& n : whole["nodes"]) {
    const uint64_t id = n["id"].get<uint64_t>();
    if (gone.count(id)) continue;
    at[id] = nodes.size();
    nodes.push_back(std::move(n));
  }
  for (const json& m : d.value("move", json::array())) {
    auto it = at.find(m[0].get<uint64_t>());
    if (it == at.end()) continue;
    json& n = nodes[it->second];
    n["p"] = {m[1], m[2], m[3]};
    if (m.size() > 4) n["q"] = {m[4], m[5], m[6], m[7]};
    if (m.size() > 8) {
      n["s"] = {m[8], m[9], m[10]};
      n["steer"] = m[11];
    }
  }
  for (const json& n : d.value("add", json::array())) nodes.push_back(n);
  whole["nodes"] = std::move(nodes);
  whole["sounds"] = d.value("sounds", json::array());
}

std::shared_ptr<const WebFrame> SnapshotBuilder::build(Session& s, StatusBoard& board,
                                                       const LoopFigures& fig) {
  auto f = std::make_shared<WebFrame>();
  Engine& e = s.engine();
  f->sceneLoad = e.sceneLoads();
  headInto(*f, s, board, fig);
  uiInto(*f, e);
  buildWorld(e, *f);
  return f;
}

std::string buildSnapshot(Session& s, StatusBoard& board, const LoopFigures& figures) {
  SnapshotBuilder b;
  return wholeFrame(*b.build(s, board, figures));
}

}  // namespace rl::app
