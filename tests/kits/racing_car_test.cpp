/*
 * Drives a car round a square circuit and checks the track's geometry and the controller's speed,
 * position and controls. The track turns waypoints into a line that can be asked for a point and
 * heading at any distance, and the car moves along it by distance plus a sideways offset. The
 * fixture builds the line before placing the car on it; tests then change speeds, the body or the
 * pedals, run frames and compare the car with the line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "kits/racing/car_controller.h"
#include "kits/racing/race_track.h"

namespace rl::kits {
namespace {

// A square circuit of 400 m a side in the xz plane, and one car on it with a trigger body.
class RacingCarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* line = e.create("Line");
    track = line->add<RaceTrack>();
    for (glm::vec3 p :
         {glm::vec3(0, 1, 0), glm::vec3(0, 1, 400), glm::vec3(400, 1, 400), glm::vec3(400, 1, 0)}) {
      auto* w = e.create("Waypoint", line);
      w->setPosition(p);
      track->waypoints.push_back(w);
    }
    // The line is worked out from the waypoints here, so this follows any change to them and comes
    // before the car is placed.
    track->rebuild();
    auto* g = e.create("Car");
    body = g->add<Rigidbody>();
    body->useGravity = false;
    g->add<BoxCollider>()->isTrigger = true;
    car = g->add<CarController>();
    car->place(track, 0, 0);
  }
  void run(float seconds) { e.frames(int(std::lround(seconds * 60))); }

  Engine e;
  RaceTrack* track = nullptr;
  Rigidbody* body = nullptr;
  CarController* car = nullptr;
};

TEST_F(RacingCarTest, TrackWrapsRoundTheCircuitWithHeadings) {
  EXPECT_FLOAT_EQ(track->lapLength(), 1600);
  // Distances outside one lap wrap round: 1700 is 100 into the second lap, and -100 is 1500, which
  // lies 300 m along the last side at x = 100.
  struct Case {
    float d;
    glm::vec3 point, heading;
  } cases[] = {
      {0, {0, 1, 0}, {0, 0, 1}},       {200, {0, 1, 200}, {0, 0, 1}},  {500, {100, 1, 400}, {1, 0, 0}},
      {1300, {300, 1, 0}, {-1, 0, 0}}, {1700, {0, 1, 100}, {0, 0, 1}}, {-100, {100, 1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    glm::vec3 h;
    const glm::vec3 p = track->pointAt(c.d, &h);
    EXPECT_NEAR(glm::distance(p, c.point), 0, 1e-3) << "at " << c.d;
    EXPECT_NEAR(glm::distance(h, c.heading), 0, 1e-4) << "at " << c.d;
  }
  // Without the closing side three sides of 400 m remain, and a distance past the end stays at the
  // last waypoint instead of wrapping.
  track->closed = false;
  track->rebuild();
  EXPECT_FLOAT_EQ(track->lapLength(), 1200);
  EXPECT_NEAR(glm::distance(track->pointAt(5000), glm::vec3(400, 1, 0)), 0, 1e-3);
}

TEST_F(RacingCarTest, DriverHoldsItsPaceUnderTheCapAndFollowsTheLine) {
  struct Case {
    // The expected speed is the lower of cruise and top speed; a cap of 0 keeps the car standing.
    float cruise, top, expectKmh;
  } cases[] = {{150, 300, 150}, {150, 40, 40}, {90, 300, 90}, {150, 0, 0}};
  for (const Case& c : cases) {
    car->place(track, 0, 2);
    car->cruiseSpeed = c.cruise;
    car->topSpeed = c.top;
    run(12);
    EXPECT_NEAR(car->speedKmh(), c.expectKmh, 0.01) << c.cruise << " under " << c.top;
    glm::vec3 h;
    const glm::vec3 onLine = track->pointAt(car->distance(), &h);
    // Up crossed with the heading gives the right-hand side, +x when heading along +z, matching
    // the offset of 2 m passed to place().
    const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), h);
    EXPECT_NEAR(glm::distance(car->gameObject()->position(), onLine + right * 2.f), 0, 0.5f);
    if (c.expectKmh > 0) {
      EXPECT_GT(glm::dot(car->gameObject()->forward(), h), 0.99f);
    }
  }
}

TEST_F(RacingCarTest, ACapLoweredWhileDrivingSlowsTheCarAndRaisingItLetsItGo) {
  car->cruiseSpeed = 150;
  run(10);
  car->topSpeed = 40;
  run(3);
  EXPECT_NEAR(car->speedKmh(), 40, 0.01);
  car->topSpeed = 300;
  run(10);
  EXPECT_NEAR(car->speedKmh(), 150, 0.01);
}

TEST_F(RacingCarTest, AKinematicBodyOrADisabledControllerHoldsTheCar) {
  car->cruiseSpeed = 150;
  run(3);
  body->isKinematic = true;
  // The car gets half a second to come to rest before its position is taken, since the checks
  // after it are exact.
  run(0.5f);
  const glm::vec3 held = car->gameObject()->position();
  const float d = car->distance();
  run(2);
  EXPECT_EQ(car->gameObject()->position(), held);
  EXPECT_EQ(car->distance(), d);
  EXPECT_EQ(car->speedKmh(), 0);

  // The body is freed first, so that the disabled controller is the one thing left holding the
  // car.
  body->isKinematic = false;
  car->setEnabled(false);
  run(2);
  EXPECT_EQ(car->distance(), d);
}

TEST_F(RacingCarTest, ThePlayersCarGoesOnTheGasAndStopsOnTheBrake) {
  car->isPlayer = true;
  car->cruiseSpeed = 160;
  car->gasPedal = e.create("GasPedal")->add<EventTrigger>();
  car->brakePedal = e.create("BrakePedal")->add<EventTrigger>();
  auto& in = e.module<Input>();
  struct Control {
    // Keys and on-screen pedals go through identical steps, which shows that either one alone
    // drives the car.
    const char* name;
    std::function<void(bool)> gas, brake;
  } controls[] = {
      {"keys", [&](bool on) { in.setKey("up", on); }, [&](bool on) { in.setKey("down", on); }},
      {"pedals", [&](bool on) { on ? car->gasPedal->onPointerDown() : car->gasPedal->onPointerUp(); },
       [&](bool on) { on ? car->brakePedal->onPointerDown() : car->brakePedal->onPointerUp(); }},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    car->place(track, 0, 0);
    // Three seconds without input: the player's car waits for the gas, where a driver's car would
    // set off by itself.
    run(3);
    EXPECT_EQ(car->distance(), 0);
    c.gas(true);
    run(8);
    EXPECT_NEAR(car->speedKmh(), 160, 0.01);
    c.gas(false);
    c.brake(true);
    run(4);
    EXPECT_EQ(car->speedKmh(), 0);
    // Released so that the next control starts with nothing held down.
    c.brake(false);
  }
}

}  // namespace
}  // namespace rl::kits
