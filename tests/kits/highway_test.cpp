/*
 * Runs the highway game from start to end in code: traffic, crashes, near misses, missions, the
 * clock, road recycling, guns, pickups and nitro. The fixture wires the gameplay object to player,
 * traffic and road but leaves it inactive; begin() stores the chosen mission and mode, activates
 * it and runs one frame. Tests then place pool cars by lane and z, set speeds on the player,
 * advance frames and read counters back. The end of a run arrives through the playerDied signal,
 * which the fixture collects in deaths.
 */
#include "kits/highway/highway.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/ui.h"

namespace rl::kits {
namespace {

// A highway in code: the kit's handler and properties, the player's car in the third lane
// (x = 1.75), a small traffic pool of one car template, and a road of three 100 m pieces.
class HighwayKit : public ::testing::Test {
 protected:
  void SetUp() override {
    carTemplate = std::make_unique<GameObject>("Car");

    GameObject* kit = e.create("Kit");
    // Inactive until begin(), so a test can still change traffic, clock or texts before the run
    // starts.
    kit->setActive(false);
    gameplay = kit->add<HighwayGameplay>();
    props = kit->add<HighwayProperties>();
    gameplay->properties = props;
    gameplay->waitForStart = false;
    // Goals and targets are paired by index: mission 0 is a distance of 1 km, mission 1 is two
    // near misses.
    gameplay->missionGoals = {HighwayGoal::Distance, HighwayGoal::NearMiss};
    gameplay->missionTargets = {1, 2};

    GameObject* car = e.create("Player");
    car->setPosition({1.75f, 0, 0});
    auto* rb = car->add<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    car->add<BoxCollider>()->size = {1.8f, 1.2f, 4.2f};
    player = car->add<HighwayPlayer>();
    gameplay->player = car;

    GameObject* t = e.create("Traffic");
    traffic = t->add<HighwayTraffic>();
    // The traffic gets a reference; the template itself stays owned by the fixture and has to
    // outlive the pool's use of it.
    traffic->carTemplates = {Ref<GameObject>(carTemplate.get())};
    traffic->carCount = 2;
    gameplay->traffic = traffic;

    GameObject* r = e.create("Road");
    road = r->add<HighwayRoad>();
    for (int i = 0; i < 3; ++i) {
      GameObject* piece = e.create("Piece" + std::to_string(i), r);
      piece->setPosition({0, 0, 100.f * float(i)});
      road->pieces.emplace_back(piece);
    }
    gameplay->road = road;

    // The signal is reached through the class, not through one gameplay object, so the fixture
    // holds the connection as a member for the length of the test.
    died = HighwayGameplay::playerDied().connect([this](HighwayPlayer& p) { deaths.push_back(&p); });
  }

  void begin(int mission = 0, int mode = HighwayGameplay::kTwoWay) {
    // Mission and mode go into the store before activation, because the run picks them up as it
    // starts.
    e.store().setInt("SelectedMissionLevel", mission);
    e.store().setInt("SelectedModeIndex", mode);
    gameplay->gameObject()->setActive(true);
    e.frame();  // starts: the run begins and the traffic builds its pool
    // A failed ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(player->driving);
    ASSERT_EQ(traffic->carsInUse(), 2);
    // Both pool cars far out of the way unless a test puts them somewhere.
    traffic->placeCar(0, 3, 1500);
    traffic->placeCar(1, 3, 1600);
  }

  Engine e;
  std::unique_ptr<GameObject> carTemplate;
  HighwayGameplay* gameplay = nullptr;
  HighwayProperties* props = nullptr;
  HighwayPlayer* player = nullptr;
  HighwayTraffic* traffic = nullptr;
  HighwayRoad* road = nullptr;
  std::vector<HighwayPlayer*> deaths;
  // Declared last, so it is destroyed before deaths, which its handler writes to.
  Connection died;
};

TEST_F(HighwayKit, ACarInThePlayersLaneEndsTheRunOnceAndStopsTime) {
  begin();
  traffic->placeCar(0, 2, 30);  // same lane, 30 m ahead, slower than the car
  // At 150 km/h the player covers about 83 m in the 120 frames, well over the 30 m to the car.
  player->speedKmh = player->cruiseKmh = 150;
  e.frames(120);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0], player);
  EXPECT_TRUE(player->dead);
  EXPECT_FALSE(player->driving);
  EXPECT_FALSE(gameplay->missionWon);
  EXPECT_EQ(e.time.timeScale, 0);
  const float z = player->gameObject()->position().z;
  // The crash stopped time; it has to run again here, or the unchanged position would prove
  // nothing about the car.
  e.time.timeScale = 1;
  e.frames(30);
  EXPECT_EQ(player->gameObject()->position().z, z) << "a dead car does not drive on";
  EXPECT_EQ(deaths.size(), 1u);
}

// One crash setup. Lanes count from 0 at the left, and playerX has to be the centre of the lane:
// -1.75 for lane 1, 1.75 for lane 2. A negative z starts the other car behind the player.
struct CrashCase {
  const char* what;
  int lane;
  float playerX, z, laneKmh, playerKmh;
  const char* cause;
};

class HighwayCrash : public HighwayKit, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(HighwayCrash, SaysWhatWasHitAndShowsIt) {
  const CrashCase& c = GetParam();
  Text* shown = e.create("CrashCause")->add<Text>();
  // Hidden at first, so finding it active afterwards shows that the crash turned it on.
  shown->gameObject()->setActive(false);
  gameplay->crashText = shown;
  traffic->laneKmh[size_t(c.lane)] = c.laneKmh;
  begin();
  player->gameObject()->setPosition({c.playerX, 0, 0});
  traffic->placeCar(0, c.lane, c.z);
  // Minimum and cruise speed are set along with the current one, so the player holds the speed the
  // case asks for.
  player->speedKmh = player->cruiseKmh = player->minKmh = c.playerKmh;
  // Four seconds are ample. Closing speeds are 130, 70 and 160 km/h, so the starting distances of
  // 30, 20 and 60 m are used up in about 0.8, 1.0 and 1.4 s.
  e.frames(240);
  ASSERT_TRUE(player->dead);
  EXPECT_EQ(gameplay->crashCause, c.cause);
  EXPECT_TRUE(shown->gameObject()->activeSelf());
  std::string upper = c.cause;
  // toupper() is undefined for negative values, hence the cast through unsigned char.
  for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_EQ(shown->text, upper);
}

// begin() defaults to the two-way road, which is what makes lane 1 oncoming in the last case.
INSTANTIATE_TEST_SUITE_P(
    Causes, HighwayCrash,
    ::testing::Values(CrashCase{"a slower car ahead", 2, 1.75f, 30, 20, 150, "ran into the back of a car"},
                      // a car that crawls is caught by the faster lane it is in
                      CrashCase{"a faster car from behind", 2, 1.75f, -20, 140, 70,
                                "hit from behind by a car"},
                      CrashCase{"an oncoming car", 1, -1.75f, 60, 60, 100, "head-on into an oncoming car"}));

TEST_F(HighwayKit, TheRoadFillsAsTheRunGoesOn) {
  traffic->startCars = 1;
  traffic->carsPerKm = 2;
  begin();
  // begin() has just asserted two cars in use, so this is a different count: how many of the pool
  // are let onto the road so far.
  EXPECT_EQ(traffic->carsOnRoad(), 1);
  e.frame();
  EXPECT_EQ(traffic->carsOnRoad(), 1);
  // One car to start with plus 2 per km over 0.6 km is 2.2, which shows as 2 cars.
  player->distance = 0.6f;  // half a kilometre more: one car more
  e.frame();
  EXPECT_EQ(traffic->carsOnRoad(), 2);
}

TEST_F(HighwayKit, NearMissesCountTheCloseFastPassesOnly) {
  // The cars' sides are 0.9 m (the player's) and 0.95 m (the traffic's) from their centre lines, so
  // a car passing in the lane beside, 3.5 m away, leaves 1.65 m between them.
  struct Pass {
    float gap;  // the near-miss gap allowed
    float kmh;  // the player's speed
    // With 1.65 m between the cars, a gap of 1.66 counts and 1.64 does not. The 2 m pass at 50
    // km/h fails on speed alone, while 60 km/h, exactly the minimum, is fast enough.
    int counted;
  } passes[] = {{1.2f, 120, 0}, {2.f, 120, 1}, {2.f, 50, 0}, {1.66f, 60, 1}, {1.64f, 60, 0}};
  begin();
  props->nearMissMinKmh = 60;
  for (const Pass& p : passes) {
    SCOPED_TRACE(testing::Message() << "gap " << p.gap << " at " << p.kmh << " km/h");
    props->nearMissGap = p.gap;
    // The same player and run serve all the passes, so the counter starts again at each.
    player->nearMiss = 0;
    player->speedKmh = player->cruiseKmh = player->maxKmh = p.kmh;
    // Oncoming, in the lane to the player's left.
    traffic->placeCar(0, 1, player->gameObject()->position().z + 40);
    // In these 2.5 s even the slowest pass, at 50 km/h, takes the player 35 m, and the oncoming
    // car covers the rest of the 40 m. All five passes add up to under 300 m, short of the 1 km
    // goal that would end the run.
    e.frames(150);
    EXPECT_EQ(player->nearMiss, p.counted);
    EXPECT_FALSE(player->dead);
  }
}

TEST_F(HighwayKit, OncomingLanesCountTheOppositeTotalOnATwoWayRoadOnly) {
  begin();
  player->gameObject()->setPosition({-1.75f, 0, player->gameObject()->position().z});
  player->speedKmh = player->cruiseKmh = 100;
  e.frames(60);
  // 60 frames give about 1, so the total is counted in seconds.
  EXPECT_NEAR(player->opposite, 1.0f, 0.05f);
  // The mode is switched in the middle of the run and takes effect without a restart.
  gameplay->mode = HighwayGameplay::kOneWay;
  player->opposite = 0;
  e.frames(60);
  EXPECT_EQ(player->opposite, 0);
}

TEST_F(HighwayKit, TheLeftLanesComeTowardsThePlayerOnATwoWayRoadOnly) {
  for (int mode : {HighwayGameplay::kTwoWay, HighwayGameplay::kOneWay}) {
    SCOPED_TRACE(mode);
    gameplay->mode = mode;
    // The first round starts the run with begin()'s default, the two-way mode the round wants. In
    // the second the car is still driving, so the mode assigned above stands and begin() does not
    // overwrite it.
    if (!player->driving) begin();
    GameObject* car = traffic->gameObject()->child(0);
    const float z = player->gameObject()->position().z + 500;
    // 500 m ahead in the far left lane, the car cannot meet the player within the second measured.
    traffic->placeCar(0, 0, z);
    e.frames(60);
    // Metres moved in one second times 3.6 give km/h; a negative result means the car came towards
    // the player.
    const float kmh = (car->localPosition.z - z) * 3.6f;  // one second
    EXPECT_NEAR(kmh, mode == HighwayGameplay::kTwoWay ? -traffic->laneKmh[0] : traffic->laneKmh[0], 0.5f);
  }
}

TEST_F(HighwayKit, TheGoalReachedWinsAndEndsTheRun) {
  begin(1);  // two near misses
  EXPECT_EQ(gameplay->goalDescription(), "2 NEAR MISSES");
  player->nearMiss = 1;
  e.frame();
  EXPECT_TRUE(deaths.empty());
  player->nearMiss = 2;
  e.frame();
  // A win raises the same playerDied signal as a crash; missionWon is what tells the two apart.
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_TRUE(gameplay->missionWon);
}

TEST_F(HighwayKit, AMissionPastTheListHasNoGoal) {
  begin(7);
  EXPECT_FALSE(gameplay->hasGoal());
  EXPECT_EQ(gameplay->goalDescription(), "FREE RUN");
  EXPECT_TRUE(e.platform.log.contains("mission 7 is not among the 2 missions"));
  // 100 km would have met the distance goal of mission 0, so a fallback to a listed mission would
  // end the run here.
  player->distance = 100;
  e.frame();
  EXPECT_TRUE(deaths.empty());
}

TEST_F(HighwayKit, TheClockModeEndsTheRunWhenTheTimeIsUp) {
  gameplay->clockSeconds = 1;
  // Mission 5 is past the list, which leaves the clock as the goal-free way for this run to end.
  begin(5, HighwayGameplay::kAgainstTheClock);
  // With the frame in begin() this makes 51 frames, 0.85 s of the one second; the next 20 bring it
  // to about 1.18 s. The time left stops at exactly 0 instead of going negative.
  e.frames(50);
  EXPECT_TRUE(deaths.empty());
  e.frames(20);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(gameplay->timeLeft, 0);
}

TEST_F(HighwayKit, RoadPiecesLeftBehindMoveAheadAndAreEnabledAgain) {
  begin();
  GameObject* first = road->pieces[0].get();
  // Nothing moves at 129 and the first piece moves at 131, so the limit lies some 30 m past a
  // piece's 100 m length.
  player->gameObject()->setPosition({1.75f, 0, 129});
  e.frame();
  EXPECT_EQ(road->piecesMoved, 0);
  player->gameObject()->setPosition({1.75f, 0, 131});
  e.frame();
  EXPECT_EQ(road->piecesMoved, 1);
  // The foremost piece stood at 200, so the next free place is one length further, at 300.
  EXPECT_EQ(first->position().z, 300);
  EXPECT_TRUE(first->activeSelf());
  player->gameObject()->setPosition({1.75f, 0, 240});
  // At 240 the piece at 100 is due and goes to 400, while the one at 200 is not; extra frames show
  // that no further piece follows.
  e.frames(3);
  EXPECT_EQ(road->piecesMoved, 2) << "the next rearmost piece, once passed";
  EXPECT_EQ(road->pieces[1]->position().z, 400);
}

TEST_F(HighwayKit, TheGunsShootTheNearestCarAheadInTheLaneWhileShown) {
  GameObject* guns = e.create("Guns", player->gameObject());
  player->guns = guns;
  int destroyedEvents = 0;
  const Connection sub = HighwayGameplay::carDestroyed().connect([&] { ++destroyedEvents; });
  begin();
  const float z = player->gameObject()->position().z;
  traffic->placeCar(0, 2, z + 60);
  traffic->placeCar(1, 2, z + 80);
  player->Fire();
  EXPECT_EQ(player->destroyed, 1);
  // No frame has passed since the cars were placed, and the gap is the full difference in z, with
  // no car lengths taken off.
  EXPECT_NEAR(traffic->gapAhead(*player), 80, 0.01f) << "the nearer car went; the farther one is next";
  player->Fire();
  EXPECT_EQ(player->destroyed, 1) << "the guns need their interval between shots";
  e.frames(30);
  guns->setActive(false);
  player->Fire();
  EXPECT_EQ(player->destroyed, 1) << "hidden guns do not fire";
  EXPECT_EQ(destroyedEvents, 1);
}

// A pickup the car drives through: what the kit does with each kind.
class Pickup : public Component, public HighwayItem {
 public:
  HighwayItemKind kind = HighwayItemKind::Coin;
  int amount = 1, consumed = 0;
  HighwayItemKind highwayItemKind() const override { return kind; }
  int highwayItemAmount() const override { return amount; }
  void highwayItemConsumed() override { ++consumed; }
};

TEST_F(HighwayKit, ItemsTouchedAreAppliedByKindAndToldTheyWereConsumed) {
  // The clock mode is needed for the last kind, which adds to the time left.
  begin(0, HighwayGameplay::kAgainstTheClock);
  player->maxNitro = 5;
  player->magnetSeconds = 4;
  auto item = [&](HighwayItemKind k, int amount) {
    GameObject* g = e.create("Item");
    auto* p = g->add<Pickup>();
    p->kind = k;
    p->amount = amount;
    // Calling consume() directly leaves physics out, so the single consumed notice comes from this
    // call.
    player->consume(*p);
    EXPECT_EQ(p->consumed, 1);
  };
  item(HighwayItemKind::Coin, 3);
  item(HighwayItemKind::Coin, 2);
  EXPECT_EQ(player->coins, 5);
  item(HighwayItemKind::Nitro, 3);
  item(HighwayItemKind::Nitro, 3);
  EXPECT_EQ(player->nitro, 5) << "the tank holds maxNitro";
  item(HighwayItemKind::Magnet, 1);
  EXPECT_TRUE(player->magnet);
  EXPECT_EQ(player->magnetTime, 4);
  player->magnetTime = 1;
  item(HighwayItemKind::Magnet, 1);
  EXPECT_EQ(player->magnetTime, 1) << "a magnet already on is not refilled";
  const float before = gameplay->timeLeft;
  item(HighwayItemKind::Clock, 10);
  EXPECT_EQ(gameplay->timeLeft, before + 10);
  // 70 frames outlast the one second left on the magnet; had the second magnet refilled it to 4 s,
  // it would still be on.
  e.frames(70);
  EXPECT_FALSE(player->magnet);
}

TEST_F(HighwayKit, NitroHeldRaisesTheSpeedWhileTheTankLasts) {
  begin();
  auto* button = e.create("NitroButton")->add<VehicleButton>();
  player->nitroButton = button;
  player->nitro = 0.5f;
  button->onPointerDown();
  e.frames(20);
  EXPECT_GT(player->speedKmh, player->maxKmh - 100);
  EXPECT_LT(player->nitro, 0.5f);
  e.frames(60);
  // The button is still held down here, so it is the empty tank that switches nitro off, and the
  // tank ends at exactly 0.
  EXPECT_EQ(player->nitro, 0);
  EXPECT_FALSE(player->nitroOn());
}

}  // namespace
}  // namespace rl::kits
