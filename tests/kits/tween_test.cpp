/*
 * Checks the tween kit by starting tweens on objects in a small engine, stepping frames and
 * comparing positions, rotations and scales with values worked out by hand. Arguments are
 * collected in a TweenArgs, and a start returns an id, or 0 when the request is refused and a
 * reason logged. The tweens then advance with the engine's frames, so a test must run frames
 * before it looks. The number of live tweens shows whether finished, stopped and orphaned ones are
 * dropped.
 */
#include "kits/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"

namespace rl::kits {
namespace {

// One frame at the 60 frames a second that run() assumes when it turns seconds into frames.
constexpr float kFrame = 1.f / 60.f;

class TweenTest : public ::testing::Test {
 protected:
  GameObject* obj(const char* name = "Widget", GameObject* parent = nullptr) {
    return e.create(name, parent);
  }
  // Runs frames for about `seconds` of real time.
  void run(float seconds) { e.frames(int(std::lround(seconds / kFrame))); }
  bool logged(const char* text) const { return e.platform.log.contains(text); }

  Engine e;
};

// Both curves must start at 0, end at 1 and cross the middle at 0.5; the back ease leaves the 0 to
// 1 range in between.
TEST(Ease, EndsMeetAndTheBackEaseOvershoots) {
  for (EaseType t : {EaseType::Linear, EaseType::EaseInOutBack}) {
    EXPECT_NEAR(ease(t, 0.f), 0.f, 1e-6f);
    EXPECT_NEAR(ease(t, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease(t, 1.f), 1.f, 1e-6f);
  }
  EXPECT_FLOAT_EQ(ease(EaseType::Linear, 0.25f), 0.25f);
  EXPECT_LT(ease(EaseType::EaseInOutBack, 0.1f), 0.f);  // pulls back first
  EXPECT_GT(ease(EaseType::EaseInOutBack, 0.9f), 1.f);  // overshoots before settling
}

TEST_F(TweenTest, MoveToReachesItsTargetInItsTimeInWorldOrParentSpace) {
  GameObject* panel = obj("Panel");
  panel->setPosition({10, 0, 0});
  GameObject* world = obj("World", panel);
  GameObject* local = obj("Local", panel);
  TweenArgs a;
  a.set("position", glm::vec3(0, 4, 0)).set("time", 0.5f);
  ASSERT_NE(Tweens::moveTo(world, a), 0u);
  // The option goes on a copy, so the shared arguments stay in world space. Under a panel at x =
  // 10 the two targets are different places.
  ASSERT_NE(Tweens::moveTo(local, TweenArgs(a).set("islocal", true)), 0u);
  run(0.25f);
  EXPECT_NEAR(world->position().x, 5.f, 0.01f);  // half way from 10 to 0
  EXPECT_NEAR(world->position().y, 2.f, 0.01f);
  run(0.3f);
  EXPECT_NEAR(glm::distance(world->position(), glm::vec3(0, 4, 0)), 0.f, 1e-4f);
  EXPECT_NEAR(glm::distance(local->localPosition, glm::vec3(0, 4, 0)), 0.f, 1e-4f);
  EXPECT_EQ(Tweens::current().count(), 0u);  // both ended
}

// With a start of 4 taken at the end of the delay, half of the one second tween gives 4 + 0.5 * 6
// = 7. Had the start been taken at the call, it would be 5.
TEST_F(TweenTest, DelayWaitsAndTakesTheStartWhenItIsOver) {
  GameObject* g = obj();
  TweenArgs a;
  a.set("x", 10.f).set("time", 1.f).set("delay", 0.5f);
  Tweens::moveTo(g, a);
  run(0.25f);
  g->localPosition.x = 4;  // moved by someone else during the delay: the tween starts from here
  run(0.25f);
  EXPECT_FLOAT_EQ(g->localPosition.x, 4.f);
  run(0.5f);
  EXPECT_NEAR(g->localPosition.x, 7.f, 0.1f);
  run(0.55f);
  EXPECT_FLOAT_EQ(g->localPosition.x, 10.f);
}

TEST_F(TweenTest, GameTimeStopsWhilePausedRealTimeRuns) {
  GameObject* game = obj("Game");
  GameObject* real = obj("Real");
  TweenArgs a;
  a.set("y", 1.f).set("time", 1.f);
  Tweens::moveTo(game, a);
  Tweens::moveTo(real, TweenArgs(a).set("ignoretimescale", true));
  e.time.timeScale = 0;
  run(0.5f);
  EXPECT_FLOAT_EQ(game->localPosition.y, 0.f);
  EXPECT_NEAR(real->localPosition.y, 0.5f, 0.02f);
  // One real second at half speed is half a second of game time, which brings the game tween to
  // 0.5.
  e.time.timeScale = 0.5f;
  run(1.f);
  EXPECT_NEAR(game->localPosition.y, 0.5f, 0.02f);
}

TEST_F(TweenTest, LoopsStartOverPingPongsTurnBackRotateByKeepsTurning) {
  GameObject* loop = obj("Loop");
  GameObject* pong = obj("Pong");
  GameObject* spin = obj("Spin");
  TweenArgs a;
  a.set("x", 1.f).set("time", 1.f);
  Tweens::moveTo(loop, TweenArgs(a).set("looptype", LoopType::Loop));
  Tweens::moveTo(pong, TweenArgs(a).set("looptype", LoopType::PingPong));
  Tweens::rotateBy(spin, TweenArgs().set("y", 90.f).set("time", 1.f).set("looptype", LoopType::Loop));
  // A quarter into the second round the loop has started again at 0.25, while the ping-pong is on
  // its way back from 1 at 0.75.
  run(1.25f);
  EXPECT_NEAR(loop->localPosition.x, 0.25f, 0.02f);
  EXPECT_NEAR(pong->localPosition.x, 0.75f, 0.02f);
  // 1.25 rounds of 90 degrees, on from where each round ended.
  const glm::quat want = glm::quat(glm::radians(glm::vec3(0, 112.5f, 0)));
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_NEAR(std::abs(glm::dot(spin->localRotation, want)), 1.f, 1e-3f);
  EXPECT_EQ(Tweens::current().count(), 3u);
}

// From 350 to 10 degrees the short way is 20 degrees through 0, so half way is 0. Plain
// interpolation of the numbers would pass through 180.
TEST_F(TweenTest, RotateToTakesTheShortWayRound) {
  GameObject* g = obj();
  g->setLocalEulerAngles({0, 350, 0});
  Tweens::rotateTo(g, TweenArgs().set("rotation", glm::vec3(0, 10, 0)).set("time", 1.f).set("islocal", true));
  run(0.5f);
  const glm::quat half = glm::quat(glm::radians(glm::vec3(0, 0, 0)));
  EXPECT_NEAR(std::abs(glm::dot(g->localRotation, half)), 1.f, 1e-3f);
  // A rotation may be given as a rotation rather than angles.
  GameObject* h = obj("H");
  Tweens::rotateTo(
      h, TweenArgs().set("rotation", glm::quat(glm::radians(glm::vec3(0, 0, 90)))).set("time", 0.1f));
  run(0.2f);
  EXPECT_NEAR(h->eulerAngles().z, 90.f, 0.01f);
}

TEST_F(TweenTest, ScaleToOneAxisLeavesTheOthers) {
  GameObject* g = obj();
  g->localScale = {2, 3, 4};
  Tweens::scaleTo(g, TweenArgs().set("y", 1.f).set("time", 0.2f));
  run(0.3f);
  EXPECT_EQ(g->localScale, glm::vec3(2, 1, 4));
}

// A refused tween returns 0, names its reason in the log and leaves nothing running.
TEST_F(TweenTest, BadTweensAreLoggedAndNeverCrash) {
  GameObject* hidden = obj("Hidden");
  hidden->setActive(false);
  GameObject* g = obj("Plain");
  struct Case {
    const char* what;
    GameObject* target;
    TweenArgs args;
    const char* log;
  } cases[] = {
      {"no object", nullptr, TweenArgs().set("x", 1.f).set("time", 1.f), "has no object to act on"},
      {"inactive", hidden, TweenArgs().set("x", 1.f).set("time", 1.f), "is not active in the scene"},
      {"no target", g, TweenArgs().set("time", 1.f), "no target given"},
      {"wrong type", g, TweenArgs().set("position", 2.f).set("time", 1.f), "\"position\" takes a vector"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Tweens::moveTo(c.target, c.args), 0u);
    EXPECT_TRUE(logged(c.log));
  }
  EXPECT_EQ(Tweens::current().count(), 0u);

  // Unknown arguments are named and skipped; the tween still runs.
  EXPECT_NE(Tweens::moveTo(g, TweenArgs().set("x", 1.f).set("time", 0.1f).set("speed", 3.f)), 0u);
  EXPECT_TRUE(logged("unknown argument \"speed\" ignored"));
}

// A zero time must not divide by zero or loop for ever: the object waits out the delay, jumps to 3
// and the tween ends, even though a loop was asked for.
TEST_F(TweenTest, ZeroTimeJumpsToTheEndAfterTheDelay) {
  GameObject* g = obj();
  Tweens::moveTo(
      g, TweenArgs().set("x", 3.f).set("time", 0.f).set("delay", 0.1f).set("looptype", LoopType::Loop));
  EXPECT_TRUE(logged("time 0 is not above 0; it jumps to its end"));
  e.frame();
  EXPECT_FLOAT_EQ(g->localPosition.x, 0.f);
  run(0.15f);
  EXPECT_FLOAT_EQ(g->localPosition.x, 3.f);
  EXPECT_EQ(Tweens::current().count(), 0u);
}

TEST_F(TweenTest, EndsWhenStoppedDeactivatedOrDestroyed) {
  GameObject* a = obj("A");
  GameObject* b = obj("B");
  GameObject* c = obj("C");
  TweenArgs args;
  // Ten seconds and looping, so none of the three can end on its own during the test.
  args.set("x", 1.f).set("time", 10.f).set("looptype", LoopType::Loop);
  const auto ida = Tweens::moveTo(a, args);
  Tweens::moveTo(b, args);
  Tweens::moveTo(c, args);
  e.frame();
  Tweens::current().stop(ida);
  b->setActive(false);
  e.destroy(c);
  // Gives the tweens frames in which to notice that their objects are hidden or gone.
  e.frames(2);
  EXPECT_EQ(Tweens::current().count(), 0u);
  b->setActive(true);
  e.frame();
  EXPECT_EQ(Tweens::current().count(b), 0u);  // showing it again does not bring the tween back
}

}  // namespace
}  // namespace rl::kits
