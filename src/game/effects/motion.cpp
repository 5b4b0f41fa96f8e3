/*
 * Moves props and cameras by small steps, in update or in a repeating call. Rotator takes its turn
 * rate from an AnimationCurve, and the two texture scrollers reach their material through
 * materialOf, doing nothing to the texture when there is none. The static switches act on all
 * instances of AutoRotate or CamRoate at once.
 */
#include "game/effects/motion.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace game {

bool AutoRotate::AutoRotateScrippt = true;
bool CamRoate::is_customizaion_on = false;

namespace {
// Clamping t keeps a long frame from overshooting: dt * 3 passes 1 once a frame takes over a third
// of a second, and the result is then b.
float lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.f, 1.f);
}
}  // namespace

rl::Material* materialOf(const rl::GameObject& g) {
  auto* r = g.get<rl::Renderer>();
  return r ? r->material() : nullptr;
}

float AnimationCurve::evaluate(float t) const {
  const size_t n = std::min(times.size(), values.size());
  if (n == 0) return 0;
  if (t <= times[0]) return values[0];
  // The first key later than t ends the segment, so t is at or past times[i - 1] inside. With
  // times 0 and 2 and values 10 and 20, t = 0.5 gives 10 + 10 * 0.5 / 2 = 12.5. Two keys at one
  // time make a jump to the later value.
  for (size_t i = 1; i < n; ++i)
    if (t < times[i]) {
      const float span = times[i] - times[i - 1];
      return span > 0 ? values[i - 1] + (values[i] - values[i - 1]) * (t - times[i - 1]) / span : values[i];
    }
  return values[n - 1];
}

void AutoRotate::update() {
  if (!AutoRotateScrippt) return;
  gameObject()->rotate(rotation * rl::engine().time.deltaTime * speed, space == Space::World);
}

void Rotator::update() {
  // The time is not wrapped, so past the last key the curve's last value goes on setting the turn.
  time += rl::engine().time.deltaTime;
  const float k = curve ? curve->evaluate(time) : 0.f;
  gameObject()->setEulerAngles({0, gameObject()->eulerAngles().y + k * speed, 0});
}

void TextureOffsetMoving::start() {
  // speed is the offset added per call, about ten times a second: 0.01 scrolls 0.1 per second.
  invokeRepeating("MoveTexture", 0.1f, 0.1f);
}

void TextureOffsetMoving::MoveTexture() {
  rl::Material* m = materialOf(*gameObject());
  if (!m) return;
  // The horizontal offset goes back to 0 whatever it was: only the vertical one scrolls.
  m->textureOffset = {0, m->textureOffset.y + speed, 0};
}

void WaterMover1::update() {
  x -= rl::engine().time.deltaTime * 0.3f;
  if (rl::Material* m = materialOf(*gameObject())) m->textureOffset = {x, 0, 0};
}

void LookAtCamScript::awake() {
  player = rl::engine().findWithTag("Player");
}

void LookAtCamScript::update() {
  rl::GameObject* p = player.get();
  if (!p) return;
  gameObject()->lookAt(p->position());
  // At 30 degrees a second a full circle takes 12 s of game time.
  gameObject()->rotateAround(p->position(), {0, 1, 0}, 30.f * rl::engine().time.deltaTime);
}

void CamRoate::update() {
  auto& e = rl::engine();
  const float dt = e.time.deltaTime;
  auto& input = e.module<rl::Input>();
  const bool singleTouch = input.touchCount() == 1;
  const bool controlSelected = bool(e.module<rl::UiSystem>().selected);
  rl::Camera* cam = rl::Camera::main();
  // Without a single touch the view idles: x eases to cameraRotateSpeed * 0.05, which is 0.1 at
  // the default 2, and the field of view to 60.
  if (!is_customizaion_on && !singleTouch) {
    x = lerp(x, cameraRotateSpeed * 0.05f, dt * 3.f);
    if (cam) cam->fieldOfView = lerp(cam->fieldOfView, 60.f, dt);
  } else if (singleTouch && !controlSelected) {
    const glm::vec2 d = input.touch(0).deltaPosition;
    if (d != glm::vec2(0)) {
      // A swipe counts for at most 2 either way, so x heads for no more than 4 at the default
      // TouchRotateSpeed. A still finger skips this and leaves x as it was, so the camera keeps
      // turning.
      x = lerp(x, std::clamp(d.x, -2.f, 2.f) * TouchRotateSpeed, dt * 3.f);
      if (cam) cam->fieldOfView = lerp(std::clamp(cam->fieldOfView, 20.f, 60.f), 60.f, dt);
    }
  } else if (is_customizaion_on) {
    return;  // customising: only a free single touch moves the camera
  }
  // Degrees per frame, not scaled by time.
  if (rl::GameObject* root = vehicleRoot.get()) gameObject()->rotateAround(root->position(), {0, 1, 0}, x);
}

namespace {
// Statics in one file are initialised from top to bottom, so Space is registered before AutoRotate
// registers its field of that type.
const bool enums = [] {
  rl::registerEnum<Space>("Space", {{"World", 0}, {"Self", 1}});
  return true;
}();
const auto regCurve = rl::Reflect<AnimationCurve, rl::Asset>("AnimationCurve")
                          .field("times", &AnimationCurve::times)
                          .field("values", &AnimationCurve::values)
                          .op("evaluate", &AnimationCurve::evaluate);
const auto regAuto = rl::Reflect<AutoRotate, rl::Component>("AutoRotate")
                         .field("rotation", &AutoRotate::rotation)
                         .field("space", &AutoRotate::space)
                         .field("speed", &AutoRotate::speed)
                         .staticField("AutoRotateScrippt", &AutoRotate::AutoRotateScrippt);
const auto regRot = rl::Reflect<Rotator, rl::Component>("Rotator")
                        .field("curve", &Rotator::curve)
                        .field("speed", &Rotator::speed)
                        .field("time", &Rotator::time);
const auto regTex = rl::Reflect<TextureOffsetMoving, rl::Component>("TextureOffsetMoving")
                        .field("speed", &TextureOffsetMoving::speed)
                        .op("MoveTexture", &TextureOffsetMoving::MoveTexture);
const auto regWater = rl::Reflect<WaterMover1, rl::Component>("WaterMover1").field("x", &WaterMover1::x);
const auto regLook =
    rl::Reflect<LookAtCamScript, rl::Component>("LookAtCamScript").field("player", &LookAtCamScript::player);
const auto regCam = rl::Reflect<CamRoate, rl::Component>("CamRoate")
                        .field("TouchRotateSpeed", &CamRoate::TouchRotateSpeed)
                        .field("cameraRotateSpeed", &CamRoate::cameraRotateSpeed)
                        .field("vehicleRoot", &CamRoate::vehicleRoot)
                        .field("x", &CamRoate::x)
                        .staticField("is_customizaion_on", &CamRoate::is_customizaion_on);
}  // namespace

}  // namespace game
