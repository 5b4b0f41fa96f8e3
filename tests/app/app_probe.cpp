/*
 * Implements a component that test scripts drive and read back, and makes it known to the
 * reflection registry. While it lives, update copies the input state into plain fields, so a
 * script can let frames pass and then compare what was seen. The operations store their arguments
 * in fields or forward them to the engine's platform, scene and time services and to the analytics
 * kit. The initializer at the end ties names to members, and scripts reach the fields and
 * operations through those names.
 */
#include "app/app_probe.h"

#include "engine/input.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "kits/analytics/analytics.h"

namespace rl::apptest {

Ref<AppProbe> AppProbe::instance;

void AppProbe::awake() {
  // The first probe to wake keeps the instance; a later one leaves it alone.
  if (!instance) instance = this;
}

void AppProbe::onDestroy() {
  // The check keeps a second probe from clearing an instance it does not hold.
  if (instance.get() == this) instance.reset();
}

void AppProbe::update() {
  ++updates;
  if (gas && gas->pressed) ++gasFrames;
  Input& in = engine().module<Input>();
  keySeen = in.getKey("space");
  axisSeen = in.getAxis("Mouse X");
  touches = in.touchCount();
  // Touch 0 is read only when there is a touch; otherwise the delta falls back to 0.
  touchDx = touches ? in.touch(0).deltaPosition.x : 0;
}

void AppProbe::Configure(float s, bool f, std::string l, Mood m) {
  speed = s;
  flag = f;
  label = std::move(l);
  mood = m;
}

void AppProbe::Roll() {
  roll = engine().platform.random.range(0, 1000);
}

void AppProbe::ReadPlatform() {
  const Platform& p = engine().platform;
  const Clock& c = p.clock;
  // Numbers are not zero-padded, so scripts compare with text such as "2030-5-7 8:8:9".
  label = p.device.os + "|" + std::to_string(p.device.memoryMb) + "|" + (p.device.network ? "on" : "off") +
          "|" + std::to_string(c.year()) + "-" + std::to_string(c.month()) + "-" + std::to_string(c.day()) +
          " " + std::to_string(c.hour()) + ":" + std::to_string(c.minute()) + ":" +
          std::to_string(c.second());
}

void AppProbe::Go(std::string scene) {
  engine().loadScene(scene);
}
void AppProbe::Say(std::string text) {
  engine().platform.log.info(text);
}
void AppProbe::Mark(std::string text) {
  kits::progressionEvent(kits::ProgressionStatus::Start, text);
}
void AppProbe::Visit(std::string url) {
  engine().platform.openUrl(url);
}
void AppProbe::Slow(float scale) {
  engine().time.timeScale = scale;
}

Routine AppProbe::Later() {
  // The routine suspends here, so the label changes on resumption and not within the call.
  co_await seconds(1);
  label = "later";
}

namespace {
// The lambda runs as this constant's initializer, so registration needs no call from elsewhere.
const bool registered = [] {
  // The numbers follow the declaration order of Mood and have to change with it.
  registerEnum<Mood>("Mood", {{"Calm", 0}, {"Wild", 1}});
  Reflect<AppProbe, Component>("AppProbe")
      .staticField("instance", &AppProbe::instance)
      .field("count", &AppProbe::count)
      .field("speed", &AppProbe::speed)
      .field("flag", &AppProbe::flag)
      .field("label", &AppProbe::label)
      .field("spot", &AppProbe::spot)
      .field("tint", &AppProbe::tint)
      .field("mood", &AppProbe::mood)
      .field("other", &AppProbe::other)
      .field("caption", &AppProbe::caption)
      .field("items", &AppProbe::items)
      .field("numbers", &AppProbe::numbers)
      .field("gas", &AppProbe::gas)
      .field("clip", &AppProbe::clip)
      .field("roll", &AppProbe::roll)
      .field("updates", &AppProbe::updates)
      .field("gasFrames", &AppProbe::gasFrames)
      .field("keySeen", &AppProbe::keySeen)
      .field("axisSeen", &AppProbe::axisSeen)
      .field("touchDx", &AppProbe::touchDx)
      .field("touches", &AppProbe::touches)
      .op("Add", &AppProbe::Add)
      .op("SetSpeed", &AppProbe::SetSpeed)
      .op("SetFlag", &AppProbe::SetFlag)
      .op("SetLabel", &AppProbe::SetLabel)
      .op("Configure", &AppProbe::Configure)
      .op("Point", &AppProbe::Point)
      .op("Roll", &AppProbe::Roll)
      .op("ReadPlatform", &AppProbe::ReadPlatform)
      .op("Go", &AppProbe::Go)
      .op("Say", &AppProbe::Say)
      .op("Mark", &AppProbe::Mark)
      .op("Visit", &AppProbe::Visit)
      .op("Slow", &AppProbe::Slow)
      .op("Later", &AppProbe::Later);
  return true;
}();
}  // namespace

}  // namespace rl::apptest
