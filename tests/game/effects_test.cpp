// The UI tween controller and the small presentation effects.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/effects/imagefiller.h"
#include "game/effects/motion.h"
#include "game/effects/presentation.h"
#include "game/effects/ui_tween_controller.h"
#include "kits/tween/tween.h"
#include "kits/weapons/weapons.h"

namespace {

using game::_mivrenControllerForUi;
using C = _mivrenControllerForUi;

// Length of one engine frame at 60 frames a second; run() divides by it to turn seconds into
// frames.
constexpr float kFrame = 1.f / 60.f;

// gtest builds a new Effects for each TEST_F, so objects, assets, the store and the log in e start
// fresh. The static flags of imagefiller live outside the engine and survive from test to test, so
// the tests that use them reset them by hand.
class Effects : public ::testing::Test {
 protected:
  // Rounds instead of truncating, because a quotient such as 0.1 s over kFrame may land just under
  // 6. The real time can differ a little from the one asked for: 0.28 s is 16.8 frames, so 17 are
  // run, about 0.283 s.
  void run(float seconds) { e.frames(int(std::lround(seconds / kFrame))); }
  // The engine takes ownership through addAsset, so the returned pointer is borrowed and ends with
  // e. The name is what played() looks up, so both strings have to match.
  rl::AudioClip* clip(const char* name) {
    auto c = std::make_unique<rl::AudioClip>();
    c->setName(name);
    return static_cast<rl::AudioClip*>(e.addAsset(std::move(c)));
  }
  bool played(const char* name) { return e.module<rl::AudioSystem>().wasPlayed(name); }
  // An inactive object with a tween controller; showing it starts the tween.
  C* panel(C::type t, C::looptype loop, float time) {
    rl::GameObject* g = e.create("Panel");
    // The object has to stay off until the caller has filled in the target fields, because the
    // tween is built from them at activation.
    g->setActive(false);
    auto* src = g->add<rl::AudioSource>();
    src->clip = clip("Whoosh");
    auto* c = g->add<C>();
    c->_type = t;
    c->_looptype = loop;
    c->speed_time = time;
    return c;
  }
  rl::kits::Tweens& tweens() { return rl::kits::Tweens::current(); }

  rl::Engine e;
};

TEST_F(Effects, AOneShotMoveGoesToTheTargetAsItWasAndPlaysItsSoundAtThreeQuarters) {
  rl::GameObject* target = e.create("Target");
  target->setPosition({0, 5, 0});
  C* c = panel(C::type::MoveTo, C::looptype::none, 0.4f);
  c->_transformType = C::transformType::obj;
  c->_pos = target;
  c->gameObject()->setActive(true);
  target->setPosition({9, 9, 9});  // later moves of the target do not count
  run(0.28f);
  EXPECT_FALSE(played("Whoosh"));
  run(0.04f);
  EXPECT_TRUE(played("Whoosh"));
  run(0.1f);
  EXPECT_NEAR(glm::distance(c->gameObject()->position(), glm::vec3(0, 5, 0)), 0.f, 1e-4f);
}

// Tween and pending sound are read straight after setActive(true), with no frame in between, so
// both have to be set up during the activation itself.
TEST_F(Effects, EachKindStartsOneTweenAndOnlyAOneShotMoveSchedulesItsSound) {
  struct Case {
    C::type type;
    C::looptype loop;
    bool sound;
  } cases[] = {
      {C::type::MoveTo, C::looptype::none, true},      {C::type::MoveTo, C::looptype::loop, false},
      {C::type::MoveTo, C::looptype::pingpong, false}, {C::type::ScaleTo, C::looptype::none, false},
      {C::type::RotateTo, C::looptype::none, false},   {C::type::RotateBy, C::looptype::none, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.type) * 10 + int(k.loop));
    // Each row has its own engine, so no tween or pending call can come from an earlier row. It
    // lives beside the fixture's e, and Tweens::current() has to answer for this newer one.
    rl::Engine fresh;
    rl::GameObject* g = fresh.create("P");
    g->setActive(false);
    g->add<rl::AudioSource>();
    auto* c = g->add<C>();
    c->_type = k.type;
    c->_looptype = k.loop;
    c->_transformType = C::transformType::vector3;
    c->_vec3 = {1, 1, 1};
    c->speed_time = 1;
    g->setActive(true);
    EXPECT_EQ(rl::kits::Tweens::current().count(g), 1u);
    EXPECT_EQ(c->isInvoking("playSound"), k.sound);
  }
}

// One cycle turns 90 degrees in 1 s. The run covers one and a half cycles, so the check falls
// halfway through the second, where turning on and turning back give different angles.
TEST_F(Effects, ASpinSetToPingPongKeepsTurningTheSameWay) {
  C* c = panel(C::type::RotateBy, C::looptype::pingpong, 1.f);
  c->_transformType = C::transformType::val;
  c->_xyz = "z";
  c->_val = 90;
  rl::GameObject* g = c->gameObject();
  g->setActive(true);
  run(1.5f);
  // A ping-pong would be back at 45 degrees; the spin is at 135.
  EXPECT_NEAR(g->eulerAngles().z, 135.f, 0.5f);
}

// Game time stands still at timeScale 0, so the tween can reach its end only by unscaled time. The
// 36 frames (0.6 s) outlast the 0.5 s tween, and the scale must then equal the target exactly.
TEST_F(Effects, IgnoringTheTimeScaleTheTweenRunsWhilePaused) {
  C* c = panel(C::type::ScaleTo, C::looptype::none, 0.5f);
  c->_transformType = C::transformType::vector3;
  c->_vec3 = {2, 2, 2};
  c->ignoretimescale = true;
  e.time.timeScale = 0;
  c->gameObject()->setActive(true);
  run(0.6f);
  EXPECT_EQ(c->gameObject()->localScale, glm::vec3(2, 2, 2));
}

// The sound is scheduled independently of the tween, so it stays pending when the settings are
// rejected. Panels of earlier rows remain in the engine without disturbing later ones, because
// tweens are counted per object and each row looks for its own log text.
TEST_F(Effects, SettingsThatNameNoTweenStartNoneButAOneShotMoveStillSounds) {
  struct Case {
    const char* what;
    C::transformType target;
    C::Easetype ease;
    const char* log;
  } cases[] = {{"no _pos", C::transformType::obj, C::Easetype::linear, "_pos is not set; no tween"},
               {"bad target kind", C::transformType(7), C::Easetype::linear, "is not a target kind"},
               {"bad ease", C::transformType::vector3, C::Easetype(5), "is not an ease"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    C* c = panel(C::type::MoveTo, C::looptype::none, 0.4f);
    c->_transformType = k.target;
    c->_easetype = k.ease;
    c->gameObject()->setActive(true);
    EXPECT_EQ(tweens().count(c->gameObject()), 0u);
    EXPECT_TRUE(e.platform.log.contains(k.log));
    EXPECT_TRUE(c->isInvoking("playSound"));
  }
}

// Three quarters of 0 s is still 0, so the end position and the sound are both due at once; two
// frames are enough for both.
TEST_F(Effects, ZeroTimeJumpsAndSoundsAtOnce) {
  C* c = panel(C::type::MoveTo, C::looptype::none, 0.f);
  c->_transformType = C::transformType::vector3;
  c->_vec3 = {3, 0, 0};
  c->gameObject()->setActive(true);
  e.frames(2);
  EXPECT_EQ(c->gameObject()->position(), glm::vec3(3, 0, 0));
  EXPECT_TRUE(played("Whoosh"));
  EXPECT_TRUE(e.platform.log.contains("is not above 0; it jumps to its end"));
}

// ---- small effects

TEST_F(Effects, DancersEnabledTogetherDanceTheSameDance) {
  auto states = std::make_unique<rl::AnimatorStates>();
  states->states = {"Idle", "Animation1", "Animation2"};
  auto* set = static_cast<rl::AnimatorStates*>(e.addAsset(std::move(states)));
  // There are two dances, so a partner choosing evenly on its own would match the lead half the
  // time. Over six seeds that chance falls to 1 in 64.
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    e.platform.random.seed(uint64_t(seed));
    rl::GameObject* group = e.create("Dancers");
    group->setActive(false);
    rl::GameObject* lead = e.create("Lead", group);
    auto* la = lead->add<rl::Animator>();
    la->controller = set;
    lead->add<game::PlayRandomAnimation>()->anim = la;
    rl::GameObject* partner = e.create("Partner", group);
    auto* pa = partner->add<rl::Animator>();
    pa->controller = set;
    partner->add<game::playanimationondancegirl>()->anim = pa;
    group->setActive(true);
    EXPECT_EQ(pa->currentState(), la->currentState());
    EXPECT_NE(la->currentState(), "Idle");
    e.destroy(group);
    e.frame();
  }
}

// Calling awake by hand lets one component run again for each stored value. With two textures the
// valid indices are 0 and 1; a stored 2 keeps the texture set before, t1, and logs the mismatch.
TEST_F(Effects, ChangeMaterialPicksTheTextureOfTheStoredMode) {
  auto mat = static_cast<rl::Material*>(e.addAsset(std::make_unique<rl::Material>()));
  auto t0 = static_cast<rl::Texture*>(e.addAsset(std::make_unique<rl::Texture>()));
  auto t1 = static_cast<rl::Texture*>(e.addAsset(std::make_unique<rl::Texture>()));
  auto* c = e.create("Sign")->add<game::ChangeMaterial>();
  c->mats = mat;
  c->_sp = {t0, t1};
  c->awake();  // "selectedMode" absent: the first texture
  EXPECT_EQ(mat->mainTexture.get(), t0);
  e.store().setInt("selectedMode", 1);
  c->awake();
  EXPECT_EQ(mat->mainTexture.get(), t1);
  e.store().setInt("selectedMode", 2);
  c->awake();
  EXPECT_EQ(mat->mainTexture.get(), t1);
  EXPECT_TRUE(e.platform.log.contains("but _sp has 2 textures"));
}

TEST_F(Effects, SwitchesHideTheirObjectsOnEnableAndOnlyInTheirScene) {
  rl::GameObject* a = e.create("A");
  rl::GameObject* b = e.create("B");
  rl::GameObject* host = e.create("Host");
  host->setActive(false);
  auto* onScene = host->add<game::DisableObjectOnScene>();
  onScene->sceneName = "GamePlay";
  onScene->gameObjects = {a};
  host->add<game::Turnoff_script>()->Objs_To_OFF = {b};
  host->setActive(true);
  EXPECT_TRUE(a->activeSelf());  // the active scene has another name
  EXPECT_FALSE(b->activeSelf());
}

// The belt moves in ticks of 0.1 s: none after 3 frames, one after 9, two after 15. A tick puts x
// at 0 and adds the speed to y, so 0.2 becomes 0.7 and then 1.2, which is not wrapped at 1.
TEST_F(Effects, ScrollingTexturesKeepTheirAxes) {
  auto* mat = static_cast<rl::Material*>(e.addAsset(std::make_unique<rl::Material>()));
  mat->textureOffset = {0.7f, 0.2f, 0};
  rl::GameObject* belt = e.create("Belt");
  belt->add<rl::MeshRenderer>()->materials = {mat};
  belt->add<game::TextureOffsetMoving>()->speed = 0.5f;
  run(0.05f);
  EXPECT_FLOAT_EQ(mat->textureOffset.x, 0.7f);  // nothing before the first 0.1 s
  run(0.1f);
  EXPECT_FLOAT_EQ(mat->textureOffset.x, 0.f);
  EXPECT_FLOAT_EQ(mat->textureOffset.y, 0.7f);
  run(0.1f);
  EXPECT_FLOAT_EQ(mat->textureOffset.y, 1.2f);

  auto* water = static_cast<rl::Material*>(e.addAsset(std::make_unique<rl::Material>()));
  rl::GameObject* lake = e.create("Lake");
  lake->add<rl::MeshRenderer>()->materials = {water};
  lake->add<game::WaterMover1>();
  run(1.f);
  EXPECT_NEAR(water->textureOffset.x, -0.3f, 0.01f);
  EXPECT_FLOAT_EQ(water->textureOffset.y, 0.f);
}

TEST_F(Effects, TheIdleShowroomCameraSettlesAtATenthOfADegreeAFrame) {
  rl::GameObject* cam = e.create("Cam");
  cam->tag = "MainCamera";
  auto* camera = cam->add<rl::Camera>();
  camera->fieldOfView = 40;
  rl::GameObject* root = e.create("Vehicles");
  cam->setPosition({0, 0, -5});
  auto* c = cam->add<game::CamRoate>();
  c->vehicleRoot = root;
  run(10.f);
  EXPECT_NEAR(c->x, 0.1f, 1e-3f);
  EXPECT_NEAR(camera->fieldOfView, 60.f, 0.01f);
  EXPECT_NEAR(glm::length(cam->position()), 5.f, 1e-3f);  // circling, not drifting
  // A finger dragged to the left turns it the other way, at most twice the touch speed.
  e.module<rl::Input>().setTouch(glm::vec2(-50, 0));
  for (int i = 0; i < 120; ++i) {
    // The touch is renewed before each frame so that the drag lasts for all 120. A drag of -50
    // still levels out near -4, which shows the limit at work.
    e.module<rl::Input>().setTouch(glm::vec2(-50, 0));
    e.frame();
  }
  EXPECT_NEAR(c->x, -4.f, 0.05f);
}

// The first frame lets the component start with its rate of 3 before FadeIn(0) has to return to
// it. Easing slows down near the target, hence a bound of 0.99 instead of equality with 1.
TEST_F(Effects, AFadeEasesTheAlphaTowardsItsTarget) {
  rl::GameObject* g = e.create("Fade");
  auto* img = g->add<rl::Image>();
  img->color.w = 0;
  auto* f = g->add<game::my_fade_manger>();
  f->FadeRate = 3;
  e.frame();
  f->FadeIn(0);  // 0: back to the authored rate
  EXPECT_EQ(f->FadeRate, 3.f);
  run(3.f);
  EXPECT_GT(img->color.w, 0.99f);
  rl::GameObject* bare = e.create("Bare");
  bare->add<game::my_fade_manger>();
  e.frame();
  EXPECT_TRUE(e.platform.log.contains("Error: No image on Bare"));
}

// The launch takes 0.02 from a charge of 0.01, and the result must stop at 0, not go negative.
// During the refill the stored charge stays 0; it jumps to 10 when the refill ends, between 6.6 s
// and 6.75 s.
TEST_F(Effects, TheFireGaugeEmptiesWarnsAndRefillsInAboutSixPointSevenSeconds) {
  game::imagefiller::_ref = false;
  game::imagefiller::_fire = false;
  rl::GameObject* g = e.create("Gauge");
  g->setActive(false);
  auto* img = g->add<rl::Image>();
  auto* warn = g->add<rl::AudioSource>();
  warn->clip = clip("Warning");
  g->add<game::imagefiller>()->_warning = warn;
  g->setActive(true);
  e.store().setFloat("_counter", 0.01f);
  e.time.deltaTime = 0.02f;  // a launch frame of 0.02 s
  game::imagefiller::Launch(img);
  EXPECT_EQ(img->fillAmount, 0.f);
  EXPECT_TRUE(played("Warning"));
  EXPECT_EQ(e.store().getFloat("_counter"), 0.f);
  EXPECT_TRUE(game::imagefiller::_ref);
  run(6.6f);
  EXPECT_TRUE(game::imagefiller::_fire);
  EXPECT_EQ(e.store().getFloat("_counter"), 0.f);
  run(0.15f);
  EXPECT_FALSE(game::imagefiller::_fire);
  EXPECT_FALSE(game::imagefiller::_ref);
  EXPECT_EQ(e.store().getFloat("_counter"), 10.f);
  EXPECT_TRUE(e.platform.log.contains("yes"));
}

// A launch costs the current deltaTime, here 0.5, which stays as set because no frame is run. The
// first launch leaves 9.5 and the 19 after it use up exactly that, so the gauge ends empty with
// _ref raised. The flag is lowered again at the end because it is static.
TEST_F(Effects, ALauncherWithAGaugeDrainsItOnEveryLaunch) {
  game::imagefiller::_ref = false;
  rl::GameObject* gun = e.create("Gun");
  auto* w = gun->add<rl::kits::WeaponLauncher>();
  auto* unmetered = e.create("Other")->add<rl::kits::WeaponLauncher>();
  w->gauge = e.create("Gauge")->add<rl::Image>();
  e.store().setFloat("_counter", 10.f);
  e.time.deltaTime = 0.5f;
  w->launch();
  EXPECT_FLOAT_EQ(e.store().getFloat("_counter"), 9.5f);
  unmetered->launch();  // no gauge: the charge is left alone
  EXPECT_FLOAT_EQ(e.store().getFloat("_counter"), 9.5f);
  for (int i = 0; i < 19; ++i) w->launch();
  EXPECT_EQ(e.store().getFloat("_counter"), 0.f);
  EXPECT_EQ(w->gauge->fillAmount, 0.f);
  EXPECT_TRUE(game::imagefiller::_ref);
  game::imagefiller::_ref = false;
}

}  // namespace
