// The world as the page's 3D view draws it: which objects are drawn and as what, their poses, the
// camera the game looks through, and the sounds it plays.
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "app/web_snapshot.h"
#include "engine/audio.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace rl::app {

using nlohmann::json;

namespace {

// What a drawn object is, told by the component that gives it its part in the game. Looked up by
// class name once: a class the build leaves out marks nothing.
enum class Role { None, Vehicle, Plane, RaceCar, Car, Coin, Gem, Pickup, Checkpoint, Finish, Ring, Enemy };

// A row of the table that roleOf searches. Only className and role are written out; roleRules
// fills in cls, and a row whose cls stays null matches nothing.
struct RoleRule {
  const char* className;
  Role role;
  const ClassInfo* cls = nullptr;
};

std::vector<RoleRule>& roleRules() {
  static std::vector<RoleRule> rules = [] {
    std::vector<RoleRule> r = {
        {"VehicleController", Role::Vehicle},
        {"AeroplaneController", Role::Plane},
        {"CarController", Role::RaceCar},
        {"HighwayPlayer", Role::Car},
        {"CoinPickup", Role::Coin},
        {"GemsPickUp", Role::Gem},
        {"TZ_Item", Role::Pickup},
        {"HighwayPickup", Role::Pickup},
        {"CheckPoint_Script", Role::Checkpoint},
        {"PositionSaved", Role::Checkpoint},
        {"GamewinTrigger", Role::Finish},
        {"CheckpointHandler", Role::Ring},
    };
    // This runs once, on the first call, and a null result is kept for good, so the game's classes
    // must be registered before the first frame is built.
    for (RoleRule& k : r) k.cls = registry::byName(k.className);
    return r;
  }();
  return rules;
}

const ClassInfo* trafficClass() {
  static const ClassInfo* c = registry::byName("HighwayTraffic");
  return c;
}

// isA also accepts subclasses of cls. A null cls answers false, so a build without the traffic
// class simply describes no traffic.
bool has(const GameObject& g, const ClassInfo* cls) {
  if (!cls) return false;
  for (auto& c : g.components())
    if (!c->destroyed() && registry::of(*c).isA(*cls)) return true;
  return false;
}

// The object's component order decides before the table's order does: the first live component
// that matches any row gives the role. The tag is looked at only when no component matched.
Role roleOf(const GameObject& g) {
  for (auto& c : g.components()) {
    if (c->destroyed()) continue;
    const ClassInfo& ci = registry::of(*c);
    for (const RoleRule& k : roleRules())
      if (k.cls && ci.isA(*k.cls)) return k.role;
  }
  if (g.tag == "Enemy") return Role::Enemy;
  return Role::None;
}

const char* roleName(Role r) {
  switch (r) {
    case Role::Vehicle:
      return "vehicle";
    case Role::Plane:
      return "plane";
    case Role::RaceCar:
      return "racecar";
    case Role::Car:
      return "car";
    case Role::Coin:
      return "coin";
    case Role::Gem:
      return "gem";
    case Role::Pickup:
      return "pickup";
    case Role::Checkpoint:
      return "checkpoint";
    case Role::Finish:
      return "finish";
    case Role::Ring:
      return "ring";
    case Role::Enemy:
      return "enemy";
    case Role::None:
      break;
  }
  return "prop";
}

// These roles are sent as one whole model. Below such an object walk stops looking for roles, and
// makeDesc describes nothing but wheels.
bool isModel(Role r) {
  return r == Role::Vehicle || r == Role::Plane || r == Role::RaceCar || r == Role::Car;
}

std::string hex(const Color& c) {
  // Clamping keeps each channel at two hex digits even for colours brighter than 1. For example
  // 0.5 gives 127.5, which rounds to 128 and prints as 80; 1.7 prints as ff. The fourth channel is
  // not sent.
  auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.x), byte(c.y), byte(c.z));
  return buf;
}

// Rounds to two decimals, so 1.237 becomes 1.24 and the JSON text stays short.
double cm(float v) {
  return std::round(double(v) * 100) / 100;
}

// Three decimals, for quaternion parts: rounding those to two could turn the view by about half a
// degree, while 0.70711 sent as 0.707 is off by far less.
double milli(float v) {
  return std::round(double(v) * 1000) / 1000;
}

json vec(glm::vec3 v) {
  return {cm(v.x), cm(v.y), cm(v.z)};
}

const Material* materialOf(const GameObject& g) {
  // A disabled renderer counts as no material, so the object gets no colour from it.
  if (auto* r = g.get<Renderer>(); r && r->enabled()) return r->material();
  return nullptr;
}

// The first material in the object's subtree: a model's paint sits on its body.
const Material* paintOf(const GameObject& g) {
  // Depth first, the object itself before its children. Inactive children are skipped with all
  // that hangs below them, so a hidden part never lends its colour.
  if (const Material* m = materialOf(g)) return m;
  for (auto& ch : g.children())
    if (ch->activeSelf())
      if (const Material* m = paintOf(*ch)) return m;
  return nullptr;
}

void colourInto(json& d, const Material* m) {
  // Without a material both keys are left out, rather than sent as null.
  if (!m) return;
  d["c"] = hex(m->color);
  d["m"] = m->name();  // for the page's look of a surface (water, chequers), never shown
}

std::string stripped(std::string n) {
  const std::string clone = "(Clone)";
  // Copies of copies carry the suffix several times, hence the loop. Spaces are trimmed after it,
  // so "Coin (Clone)(Clone)" becomes "Coin " and then "Coin".
  while (n.size() >= clone.size() && n.compare(n.size() - clone.size(), clone.size(), clone) == 0)
    n.erase(n.size() - clone.size());
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

// Dumps d compactly and cuts off the first and last character, so {"k":"ball"} becomes "k":"ball",
// ready to be joined with other members. d must already be an object. Invalid UTF-8 in a name is
// replaced, where the default handler would throw.
std::string members(const json& d) {
  std::string s = d.dump(-1, ' ', false, json::error_handler_t::replace);
  s.pop_back();
  s.erase(s.begin());
  return s;
}

}  // namespace

struct SnapshotBuilder::Impl {
  uint64_t sceneLoad = ~uint64_t(0);
  // By node id: its description, or none for an object that draws as nothing.
  std::unordered_map<uint64_t, std::shared_ptr<const std::string>> descs;
  std::unordered_set<uint64_t> camerasSeen;  // active last frame
  Ref<Camera> current;                       // the camera the game switched to last

  static uint64_t idOf(const Object& o) {
    // The slot index sits above the low 20 bits of the generation, so a reused slot gets a new id:
    // index 3, generation 5 gives 3 * 1048576 + 5 = 3145733. The index is widened before the shift
    // so that its high bits survive.
    return (uint64_t(o.handle().index) << 20) | (o.handle().gen & 0xFFFFF);
  }

  // Each frame: the nodes of what is drawn, walking the scene.
  struct Walk {
    // Lives for one buildWorld call: it appends to f, fills the shared cache in impl, and gathers
    // the enabled cameras for chooseCamera to pick from afterwards.
    Impl& impl;
    WebFrame& f;
    const GameObject* playerRoot;
    std::vector<Camera*> cameras;

    // The pose and scale are read afresh each frame and kept unrounded here; desc is only shared,
    // not copied.
    void node(const GameObject& g, const std::shared_ptr<const std::string>& desc, float steer = 0) {
      WorldNode n;
      n.id = idOf(g);
      n.desc = desc;
      const glm::vec3 p = g.position();
      const glm::quat q = g.rotation();
      const glm::vec3 s = g.lossyScale();
      n.pose[0] = p.x, n.pose[1] = p.y, n.pose[2] = p.z;
      n.pose[3] = q.x, n.pose[4] = q.y, n.pose[5] = q.z, n.pose[6] = q.w;
      n.scale[0] = s.x, n.scale[1] = s.y, n.scale[2] = s.z;
      n.steer = steer;
      f.nodes.push_back(std::move(n));
    }

    std::shared_ptr<const std::string> describe(const GameObject& g, Role role, bool inModel,
                                                uint64_t modelId) {
      const uint64_t id = idOf(g);
      // The first sight of an object settles its description. A later change of colour, size or
      // role does not show until a scene load clears the cache.
      if (auto it = impl.descs.find(id); it != impl.descs.end()) return it->second;
      std::shared_ptr<const std::string> d = makeDesc(g, role, inModel, modelId);
      impl.descs.emplace(id, d);
      return d;
    }

    // The cases run from most to least specific and the first that fits wins, so their order
    // matters: a coin with a solid box must be caught as a coin before the box test makes it
    // ground.
    std::shared_ptr<const std::string> makeDesc(const GameObject& g, Role role, bool inModel,
                                                uint64_t modelId) {
      json d;
      if (inModel) {
        // Inside a model only enabled wheels get a node of their own. "of" names the model they
        // belong to, and "front" comes from the wheel's place relative to its parent.
        if (auto* w = g.get<WheelCollider>(); w && w->enabled()) {
          d = {{"k", "wheel"}, {"r", cm(w->radius)}, {"of", modelId}};
          d["front"] = g.localPosition.z > 0;
          return std::make_shared<const std::string>(members(d));
        }
        return nullptr;
      }
      if (isModel(role)) {
        d = {{"k", roleName(role)}, {"model", stripped(g.name())}};
        if (auto* box = g.get<BoxCollider>()) d["size"] = vec(box->size);
        colourInto(d, paintOf(g));
        if (&g == playerRoot || g.tag == "Player") d["player"] = true;
        // For a race car the component's own isPlayer flag has the last word: it overwrites what
        // the root and tag test set, even with false.
        if (role == Role::RaceCar)
          for (auto& c : g.components())
            if (const FieldInfo* fi = registry::of(*c).field("isPlayer")) {
              const Value v = fi->get(*c);
              if (v.is<bool>()) d["player"] = v.as<bool>();
            }
        return std::make_shared<const std::string>(members(d));
      }
      // Traffic is told by the parent, which carries the traffic component; the cars themselves
      // need no role.
      if (g.parent() && has(*g.parent(), trafficClass())) {
        d = {{"k", "traffic"}, {"model", stripped(g.name())}};
        colourInto(d, paintOf(g));
        return std::make_shared<const std::string>(members(d));
      }
      if (role != Role::None) {
        d = {{"k", roleName(role)}};
        // Unlike the plain boxes further down, triggers and disabled boxes count here, since the
        // size only tells the page how large to draw the thing.
        if (auto* box = g.get<BoxCollider>()) {
          d["size"] = vec(box->size);
          d["center"] = vec(box->center);
        }
        if (role == Role::Pickup) d["tag"] = g.tag;
        if (role == Role::Ring)
          for (auto& c : g.components()) {
            const ClassInfo& ci = registry::of(*c);
            if (const FieldInfo* fi = ci.field("num"); fi && fi->get(*c).is<int>())
              d["num"] = fi->get(*c).as<int>();
            if (const FieldInfo* fi = ci.field("isOuterBound");
                fi && fi->get(*c).is<bool>() && fi->get(*c).as<bool>())
              d["bound"] = true;
          }
        colourInto(d, paintOf(g));
        return std::make_shared<const std::string>(members(d));
      }
      // A solid box is drawn from its collider even when it has no material; it then just lacks a
      // colour. Triggers fall through to the cases below.
      if (auto* box = g.get<BoxCollider>(); box && box->enabled() && !box->isTrigger) {
        d = {{"k", box->attachedRigidbody() ? "prop" : "ground"},
             {"size", vec(box->size)},
             {"center", vec(box->center)}};
        // Only the object's own material is used here, because its children are walked and
        // described as nodes themselves.
        colourInto(d, materialOf(g));
        return std::make_shared<const std::string>(members(d));
      }
      if (auto* s = g.get<SphereCollider>(); s && s->enabled() && !s->isTrigger) {
        d = {{"k", "ball"}, {"r", cm(s->radius)}, {"center", vec(s->center)}};
        colourInto(d, materialOf(g));
        return std::make_shared<const std::string>(members(d));
      }
      if (const Material* m = materialOf(g)) {
        // A shape with no collider: drawn as its scaled unit, as the scene lays it out.
        d = {{"k", "mesh"}};
        colourInto(d, m);
        d["n"] = stripped(g.name());
        return std::make_shared<const std::string>(members(d));
      }
      if (g.get<ParticleSystem>()) {
        d = {{"k", "fx"}, {"n", stripped(g.name())}};
        return std::make_shared<const std::string>(members(d));
      }
      return nullptr;
    }

    void walk(const GameObject& g, bool inUi, bool inModel, uint64_t modelId) {
      // Returning here drops the whole subtree, its cameras and looping sounds included.
      if (!g.activeSelf() || g.destroyed()) return;
      inUi = inUi || g.get<Canvas>();
      if (!inUi) {
        for (auto& c : g.components())
          if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && cam->enabled()) cameras.push_back(cam);
        // A role component deeper inside a model is ignored, so one model never starts within
        // another.
        const Role role = inModel ? Role::None : roleOf(g);
        std::shared_ptr<const std::string> d = describe(g, role, inModel, modelId);
        if (d) {
          const ParticleSystem* ps = g.get<ParticleSystem>();
          // An object that has particles but no renderer or collider shows only through its
          // effect, so it gets a node just while the effect plays. An effect on a solid or
          // rendered object does not hide that object when it stops.
          const bool fx = !isModel(role) && ps && !g.get<Renderer>() && !g.get<Collider>();
          if (!fx || ps->isPlaying()) {
            const WheelCollider* w = inModel ? g.get<WheelCollider>() : nullptr;
            node(g, d, w ? w->steerAngle : 0);
          }
        }
        // This must follow describe: the model itself has to be described as a model, and only its
        // children as parts of one.
        if (isModel(role)) {
          inModel = true;
          modelId = idOf(g);
        }
      }
      // Runs for a canvas object too, before the return below. Ids belong to the source, not the
      // object, so two loops on one object stay apart. A muted loop stays listed with volume 0.
      for (auto& c : g.components()) {
        auto* src = dynamic_cast<AudioSource*>(c.get());
        if (!src || !src->enabled() || !src->loop || !src->clip || !src->isPlaying()) continue;
        json l = {{"id", idOf(*src)},
                  {"clip", src->clip->name()},
                  {"volume", src->mute ? 0.0 : std::round(double(src->volume) * 100) / 100},
                  {"pitch", std::round(double(src->pitch) * 100) / 100}};
        f.loops.emplace_back(idOf(*src), l.dump(-1, ' ', false, json::error_handler_t::replace));
      }
      // The interface is drawn by the page's widgets, and what it plays are one-shots.
      if (inUi) return;
      for (auto& ch : g.children()) walk(*ch, inUi, inModel, modelId);
    }
  };

  // The camera the player looks through: the one the game turned on last (an intro shot, the slow
  // motion view, a crash view), else the main camera, else any.
  Camera* chooseCamera(const std::vector<Camera*>& cameras) {
    std::unordered_set<uint64_t> now;
    Camera* fresh = nullptr;
    for (Camera* c : cameras) {
      const uint64_t id = idOf(*c);
      now.insert(id);
      // Nothing counts as fresh when no camera was on last frame, or every camera would on the
      // first look. If several come on together, the last one walked wins.
      if (!camerasSeen.count(id) && !camerasSeen.empty()) fresh = c;
    }
    // Must be read before camerasSeen is overwritten on the next line.
    const bool firstLook = camerasSeen.empty();
    camerasSeen = std::move(now);
    if (fresh) current = fresh;
    Camera* cur = current.get();
    // The choice holds while its camera stays on. Say main is on alone, then an intro camera
    // joins: the intro is fresh and is kept on later frames too. Once it goes off, the view falls
    // back to main.
    if (cur && (!cur->isActiveAndEnabled() || firstLook)) cur = nullptr;
    if (!cur) {
      cur = Camera::main();
      if (!cur && !cameras.empty()) cur = cameras.front();
      current = cur;
    }
    return cur;
  }
};

SnapshotBuilder::SnapshotBuilder() : impl_(std::make_unique<Impl>()) {}
SnapshotBuilder::~SnapshotBuilder() = default;

void SnapshotBuilder::buildWorld(Engine& e, WebFrame& f) {
  Impl& im = *impl_;
  // Must come before the walk, so that no description or camera choice from the old scene is used
  // in the new one. The starting value of all ones makes the first call reset as well.
  if (im.sceneLoad != e.sceneLoads()) {
    im.sceneLoad = e.sceneLoads();
    im.descs.clear();
    im.camerasSeen.clear();
    im.current = nullptr;
  }
  f.sceneLoad = e.sceneLoads();
  GameObject* tagged = e.findWithTag("Player");
  // An inactive player counts as none, and then neither "player" nor "speed" is put in the head.
  const GameObject* playerRoot = tagged && tagged->activeInHierarchy() ? tagged->root() : nullptr;
  Impl::Walk w{im, f, playerRoot, {}};
  // Both realms go through the same Walk, so cameras from either can be chosen once the loop is
  // done.
  for (Realm r : {Realm::Scene, Realm::Persistent})
    for (auto& root : e.roots(r)) w.walk(*root, false, false, 0);

  // Stays null when there is no camera at all, so the key is present either way.
  json cam = nullptr;
  if (Camera* c = im.chooseCamera(w.cameras)) {
    const GameObject& g = *c->gameObject();
    const glm::quat q = g.rotation();
    cam = {{"p", vec(g.position())},
           {"q", {milli(q.x), milli(q.y), milli(q.z), milli(q.w)}},
           {"fov", std::round(double(c->fieldOfView) * 10) / 10}};
  }
  f.head["camera"] = std::move(cam);
  json env = json::object();
  if (const Material* sky = e.module<RenderSettings>().skybox.get()) {
    env["sky"] = sky->name();
    env["skyColour"] = hex(sky->color);
  }
  f.head["env"] = std::move(env);
  if (playerRoot) {
    // The player is the body the tag is on or under (the race tags its car below a root that
    // draws nothing and does not move): its id finds the drawn model, its speed drives the
    // engine's note and the wheels.
    const GameObject* body = tagged;
    while (body && !body->get<Rigidbody>()) body = body->parent();
    // No Rigidbody on the tagged object or above it: the root stands in, and no speed is sent.
    if (!body) body = playerRoot;
    f.head["player"] = Impl::idOf(*body);
    if (auto* rb = body->get<Rigidbody>())
      f.head["speed"] = std::round(double(glm::length(rb->velocity)) * 10) / 10;
  }

  const AudioSystem& audio = e.module<AudioSystem>();
  // The list is only read here, so a start may appear in several frames; its serial tells a repeat
  // from a new sound.
  for (const SoundStart& s : audio.recent) {
    json j = {{"serial", s.serial},
              {"clip", s.clip},
              {"volume", std::round(double(s.volume) * 100) / 100},
              {"pitch", std::round(double(s.pitch) * 100) / 100}};
    if (s.loop) j["loop"] = true;
    f.sounds.emplace_back(s.serial, j.dump(-1, ' ', false, json::error_handler_t::replace));
  }
  f.soundSerial = audio.starts;
}

json worldJson(Engine& e) {
  SnapshotBuilder b;
  WebFrame f;
  b.buildWorld(e, f);
  // Going through wholeFrame gives the nodes the same form a page receives. The builder is new, so
  // every description is made afresh and the camera is picked as on a first look.
  json nodes = json::parse(wholeFrame(f))["nodes"];
  return {{"camera", f.head["camera"]}, {"nodes", std::move(nodes)}};
}

}  // namespace rl::app
