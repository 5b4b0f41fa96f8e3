/*
 * Runs whole races inside a headless engine and checks the race controller from its stored
 * settings through to the results panel. The fixture builds a circuit, a grid, a car model and the
 * HUD under an inactive root, so a test can still change the store, the hooks or the controller's
 * fields. Activating the root starts the race. From then on the tests step frames, press keys and
 * read the result from the racer list, the HUD texts and the recorder's log of signals. Tests
 * about start-up settings create extra controllers on objects of their own and leave the fixture's
 * race asleep.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "kits/racing/car_controller.h"
#include "kits/racing/race_controller.h"
#include "kits/racing/race_hooks.h"
#include "kits/racing/race_track.h"

namespace rl::kits {
namespace {

namespace fs = std::filesystem;

// What the race told its signals, in order.
struct Recorder {
  // One entry per signal, so the order of the entries is the order in which the race emitted them.
  std::vector<std::string> heard;
  // A negative value leaves the controller's own number alone. Zero is passed on, because a test
  // needs to see how a field of 0 is handled.
  int setRacers = -1, setLaps = -1;
  std::vector<std::string> rivalNames;
  // The entry is written before the fields are changed, so it shows what the controller read from
  // the store and not what the hook made of it.
  void raceCreated(RaceController& r) {
    heard.push_back("created " + r.aiDifficulty + " " + std::to_string(r.opponents));
    if (setRacers >= 0) r.racers = setRacers;
    if (setLaps >= 0) r.laps = setLaps;
    if (!rivalNames.empty()) r.rivalNames = rivalNames;
  }
  void lastLapCompleted(RaceController&, const Racer& x) {
    heard.push_back("last lap " + std::string(x.isPlayer ? "player" : "rival") + " " +
                    std::to_string(x.finishPlace));
  }
  void playerFinished(RaceController&, int rank) { heard.push_back("player " + std::to_string(rank)); }
  void resultsShown(RaceController&) { heard.push_back("results"); }

  // The handlers capture this recorder, so the connections live beside it. Clearing the vector
  // takes the recorder out of a test.
  std::vector<Connection> connections;
  void connect() {
    connections.push_back(RaceEvents::created().connect([this](RaceController& r) { raceCreated(r); }));
    connections.push_back(RaceEvents::lastLapCompleted().connect(
        [this](RaceController& r, const Racer& x) { lastLapCompleted(r, x); }));
    connections.push_back(RaceEvents::playerFinished().connect(
        [this](RaceController& r, int rank) { playerFinished(r, rank); }));
    connections.push_back(RaceEvents::resultsShown().connect([this](RaceController& r) { resultsShown(r); }));
  }
};

// A 400 m square circuit, a grid of four slots in lanes of their own behind the first waypoint, one car
// model, the HUD texts and a results panel with four rows; the race controller is created by run().
class RacingRaceTest : public ::testing::Test {
 protected:
  // Everything hangs under a root that is switched off first, so the race controller does not
  // start while its references are still being filled in.
  void SetUp() override {
    hooks.connect();
    // The process id keeps test processes running at the same time out of each other's directory,
    // which TearDown removes whole.
    dir = fs::temp_directory_path() / ("rl_racing_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    e.platform.setResourceDir(dir.string());
    // The blank line and the padded "  Cedar  " are deliberate: the spawn test accepts just the
    // five bare names, so blanks must be skipped and spaces trimmed.
    writeNames("Ash\nBirch\n\n  Cedar  \nDune\nElm\n");

    root = e.create("Race");
    root->setActive(false);
    auto* line = e.create("Line", root);
    track = line->add<RaceTrack>();
    // Straight lines between these points measure 200, 200, 400, 200 and 200 m, about 1200 m a
    // lap. The start lies in the middle of a long side, which puts the first corner 200 m ahead.
    for (glm::vec3 p : {glm::vec3(0, 1, 0), glm::vec3(0, 1, 200), glm::vec3(200, 1, 200),
                        glm::vec3(200, 1, -200), glm::vec3(0, 1, -200)}) {
      auto* w = e.create("Point", line);
      w->setPosition(p);
      track->waypoints.push_back(w);
    }
    // Flat ground under the whole circuit and well round it: the player's car rides on its wheels.
    auto* ground = e.create("Ground", root);
    // The box is 2 m high and centred at y = -1, so its top face is at y = 0. It covers x from
    // -200 to 400 and z from -400 to 400, at least 200 m beyond the track on each side.
    ground->setPosition({100, -1, 0});
    ground->add<BoxCollider>()->size = {600, 2, 800};
    auto* grid = e.create("Grid", root);
    for (int i = 0; i < 4; ++i) {
      auto* s = e.create("Slot", grid);
      // Slot 0 is at x = -3, z = -4 and slot 3 at x = 3, z = -16: each slot is one lane over and 4
      // m further back, so no two cars start inside each other.
      s->setPosition({-3 + 2 * i, 1, -4 - 4 * i});
      slots.push_back(s);
    }
    auto* model = e.create("CarModel", root);
    // The model is a template for the racers' cars. It stays inactive so that it does not drive or
    // collide itself.
    model->setActive(false);
    auto* body = model->add<Rigidbody>();
    body->useGravity = false;
    body->mass = 300;
    model->add<BoxCollider>()->isTrigger = true;
    model->add<CarController>();
    auto* hud = e.create("Hud", root);
    lap = e.create("Lap", hud)->add<Text>();
    pos = e.create("Pos", hud)->add<Text>();
    panel = e.create("Results", root);
    panel->setActive(false);
    for (int i = 0; i < 4; ++i) rows.push_back(e.create("Row", panel)->add<Text>());

    auto* director = e.create("Director", root);
    race = director->add<RaceController>();
    race->track = track;
    for (auto* s : slots) race->startPositions.push_back(s);
    race->cars.push_back(model);
    race->lapText = lap;
    race->positionText = pos;
    race->resultsPanel = panel;
    for (auto* r : rows) race->resultRows.push_back(r);
    // Tests wait 1.05 s to be just past this delay, and 2.05 s after a finish to be just past the
    // next one.
    race->startDelay = 1;
    race->resultsDelay = 2;

    // Defaults for the tests: three rivals and the player fill the four slots. A test that wants
    // other values must store them before run(), since the controller reads them when it wakes.
    e.store().setString("AiDifficulty", "Medium");
    e.store().setInt("Opponents", 3);
    e.store().setInt("Laps", 1);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary, so the file is closed and its text written out by the end of the
  // statement, before a race can read it.
  void writeNames(const std::string& text) { std::ofstream(dir / "RacerNames.txt") << text; }
  void run() { root->setActive(true); }
  // Counts 60 frames to a second and rounds to the nearest frame: 1.05 s is 63 frames.
  void seconds(float s) { e.frames(int(std::lround(s * 60))); }
  const Racer& player() {
    for (const Racer& r : race->racerList())
      if (r.isPlayer) return r;
    // This failure does not stop the test, so the function still has to return a reference to some
    // racer.
    ADD_FAILURE() << "no player racer";
    return race->racerList().front();
  }

  // Declared first, so it is destroyed last, after the recorder and its connections.
  Engine e;
  Recorder hooks;
  fs::path dir;
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
  RaceTrack* track = nullptr;
  RaceController* race = nullptr;
  Text *lap = nullptr, *pos = nullptr;
  std::vector<GameObject*> slots;
  std::vector<Text*> rows;
};

// Each case stores one set of values, wakes a new controller and compares what it settled on. A
// bad value is replaced on its own: with 12 opponents the difficulty stays Easy and the count
// becomes 7.
TEST_F(RacingRaceTest, SettingsOutsideTheirRangeAreLoggedAndFallBack) {
  struct Case {
    const char* difficulty;
    int opponents, laps, car;
    const char* expectDifficulty;
    int expectOpponents, expectLaps, expectCar;
    const char* logged;  // nullptr: nothing to say
  } cases[] = {
      {"Hard", 2, 3, 0, "Hard", 2, 3, 0, nullptr},
      {"Brutal", 1, 1, 0, "Medium", 1, 1, 0,
       "AiDifficulty \"Brutal\" is not Easy, Medium or Hard; racing at Medium"},
      {"", 1, 1, 0, "Medium", 1, 1, 0, "AiDifficulty \"\" is not Easy"},
      {"Easy", 12, 1, 0, "Easy", 7, 1, 0, "Opponents 12 is outside 0 to 7; racing 7"},
      {"Easy", -2, 1, 0, "Easy", 0, 1, 0, "Opponents -2 is outside 0 to 7; racing 0"},
      {"Easy", 1, 0, 0, "Easy", 1, 1, 0, "Laps 0 is below 1; racing 1 lap"},
      {"Easy", 1, 1, 4, "Easy", 1, 1, 0, "selectedCar 4 names no car of the race; driving car 0"},
  };
  // The recorder takes no part here, so the values checked are the controller's own.
  hooks.connections.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty + std::string(" ") + std::to_string(c.opponents));
    Engine& en = e;
    // Without this, a message from an earlier case could satisfy a later one.
    en.platform.log.clear();
    en.store().setString("AiDifficulty", c.difficulty);
    en.store().setInt("Opponents", c.opponents);
    en.store().setInt("Laps", c.laps);
    en.store().setInt("selectedCar", c.car);
    auto* g = en.create("Another");
    // The controller must be inactive while its cars and slots are assigned, because activation is
    // what makes it read the store.
    g->setActive(false);
    RaceController* r = g->add<RaceController>();
    // The list holds one model, so 0 is the one valid selectedCar and 4 has to fall back to it.
    r->cars = race->cars;
    r->startPositions = race->startPositions;
    g->setActive(true);
    EXPECT_EQ(r->aiDifficulty, c.expectDifficulty);
    EXPECT_EQ(r->opponents, c.expectOpponents);
    EXPECT_EQ(r->laps, c.expectLaps);
    EXPECT_EQ(r->selectedCar, c.expectCar);
    if (c.logged) {
      EXPECT_TRUE(en.platform.log.contains(c.logged));
    } else {
      EXPECT_EQ(en.platform.log.count(LogEntry::Warning), 0u);
    }
    en.destroy(g);
    en.frames(1);
  }
}

// The created signal comes after the settings are read and before the field is built, so a handler
// can still resize it. The stored 3 opponents plus the player give 4 racers; a hook asking for 9
// is cut to the 4 slots, and 0 is raised to 1.
TEST_F(RacingRaceTest, TheHooksSetTheFieldAfterTheSettingsAreRead) {
  struct Case {
    int hookRacers;
    int expect;
    bool clamped;
  } cases[] = {{-1, 4, false}, {2, 2, false}, {1, 1, false}, {9, 4, true}, {0, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hookRacers);
    e.platform.log.clear();
    hooks.heard.clear();
    hooks.setRacers = c.hookRacers;
    auto* g = e.create("Another");
    g->setActive(false);
    RaceController* r = g->add<RaceController>();
    r->startPositions = race->startPositions;
    g->setActive(true);
    ASSERT_FALSE(hooks.heard.empty());
    EXPECT_EQ(hooks.heard.front(), "created Medium 3");
    EXPECT_EQ(r->racerCount(), c.expect);
    EXPECT_EQ(e.platform.log.contains("does not fit the grid of 4"), c.clamped);
    e.destroy(g);
    e.frames(1);
  }
}

// The rivals take the front slots and the player the last one, hence the tag order and "POS 4/4"
// before anyone has moved.
TEST_F(RacingRaceTest, TheFieldIsSpawnedOnTheGridNamedAndTagged) {
  run();
  ASSERT_EQ(race->racerCount(), 4);
  std::set<std::string> names;
  const char* tags[] = {"Opponent", "Opponent1", "Opponent2", "Player"};
  for (int i = 0; i < 4; ++i) {
    const Racer& r = race->racerList()[size_t(i)];
    const CarController* c = r.car.get();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->tag, tags[i]);
    EXPECT_NEAR(glm::distance(c->gameObject()->position(), slots[size_t(i)]->position()), 0, 1e-3);
    EXPECT_FALSE(c->enabled()) << "held on the grid";
    names.insert(r.name);
  }
  EXPECT_EQ(player().name, "You");
  // A set drops duplicates, so four entries prove that no two racers share a name.
  EXPECT_EQ(names.size(), 4u);
  for (const std::string& n : names) {
    if (n != "You") {
      EXPECT_TRUE(n == "Ash" || n == "Birch" || n == "Cedar" || n == "Dune" || n == "Elm") << n;
    }
  }
  EXPECT_EQ(lap->text, "LAP 1/1");
  EXPECT_EQ(pos->text, "POS 4/4");
}

TEST_F(RacingRaceTest, TheGamesRivalNamesGoToTheFrontOfTheGridAndTheRestAreDrawnWithoutRepeats) {
  // "Ash" is given to the second racer, so no drawn name may be "Ash"; the empty entry draws.
  writeNames("Ash\nBirch\n");
  // With "Ash" taken by the game, "Birch" is the one name left to draw, which makes the outcome of
  // a random draw certain.
  hooks.rivalNames = {"Kite", "Ash", ""};
  run();
  ASSERT_EQ(race->racerCount(), 4);
  EXPECT_EQ(race->racerList()[0].name, "Kite");
  EXPECT_EQ(race->racerList()[1].name, "Ash");
  EXPECT_EQ(race->racerList()[2].name, "Birch");
  EXPECT_EQ(player().name, "You");
}

TEST_F(RacingRaceTest, WithoutNamesTheRivalsAreNumberedAndTheStoredRacerNameIsThePlayers) {
  // The casts give both entries the same type, which the braced list needs. The empty string
  // stands for a file with no names and the null pointer for no file at all.
  for (const char* text : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(text ? "empty resource" : "no resource");
    if (text)
      writeNames(text);
    else
      fs::remove(dir / "RacerNames.txt");
    e.platform.log.clear();
    e.store().setString("PlayerName", "Kestrel");
    auto* g = e.create("Another");
    g->setActive(false);
    RaceController* r = g->add<RaceController>();
    r->startPositions = race->startPositions;
    g->setActive(true);
    ASSERT_EQ(r->racerCount(), 4);
    EXPECT_EQ(r->racerList()[0].name, "Racer 1");
    EXPECT_EQ(r->racerList()[2].name, "Racer 3");
    EXPECT_EQ(r->racerList()[3].name, "Kestrel");
    EXPECT_TRUE(e.platform.log.contains("computer racers get numbered names"));
    e.destroy(g);
    e.frames(1);
  }
}

TEST_F(RacingRaceTest, ARaceDrivenToTheEndCountsLapsRanksAndShowsTheResults) {
  // The hook overrides the single lap held in the store, as the "1/2" below shows.
  hooks.setLaps = 2;
  e.store().setString("AiDifficulty", "Easy");
  race->playerSteers = false;  // the player's car held to the line: only the pedals count here
  run();
  EXPECT_EQ(lap->text, "LAP 1/2");
  seconds(1.05f);
  ASSERT_TRUE(race->started());
  // The key is never released in this test, so the car's stop at the end happens with the gas
  // still held.
  e.module<Input>().setKey("up", true);
  // The player at full pace passes the easy rivals and comes round for the second lap.
  seconds(40);
  // A car at 150 km/h covers about 1670 m in 40 s, more than one lap of roughly 1200 m and less
  // than two.
  EXPECT_EQ(pos->text, "POS 1/4");
  EXPECT_EQ(lap->text, "LAP 2/2");
  EXPECT_FALSE(race->playerFinished());
  const float lapLength = track->lapLength();
  // Stepping single frames stops the loop on the very frame of the finish, so the results delay
  // can be timed from there. The limit of 3600 frames keeps a race that never ends from hanging
  // the test.
  for (int i = 0; i < 60 * 60 && !race->playerFinished(); ++i) e.frame();
  ASSERT_TRUE(race->playerFinished());
  EXPECT_GE(player().car->distance(), 2 * lapLength - 1);
  EXPECT_EQ(player().finishPlace, 1);
  EXPECT_EQ(hooks.heard.back(), "player 1");
  // The signal for the last lap comes before the one for the player's finish.
  EXPECT_EQ(hooks.heard[hooks.heard.size() - 2], "last lap player 1");
  EXPECT_FALSE(panel->activeSelf());
  seconds(2.05f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(hooks.heard.back(), "results");
  EXPECT_EQ(rows[0]->text, "1. You");
  // The player's car rolls to a stop past the line.
  seconds(25);
  EXPECT_EQ(player().car->speedKmh(), 0);
}

TEST_F(RacingRaceTest, ASteeredCarThatTakesABendFlatOutRunsWideAndIsPutBackWhereItLeftTheRoad) {
  e.store().setInt("Opponents", 0);
  run();
  seconds(1.05f);
  e.module<Input>().setKey("up", true);
  CarController* car = player().car.get();
  ASSERT_TRUE(car->steers);
  // Full pace into the first corner (a right angle 200 m on), steered right hard from 20 m before
  // it: the tyres cannot pull it round at that speed and it runs wide off the road.
  auto& in = e.module<Input>();
  // Ends at the first recovery or after 30 s. The gas stays down beyond the loop, so the
  // standstill checked below is the hold after a recovery and not a lack of throttle.
  for (int i = 0; i < 60 * 30 && car->recoveries == 0; ++i) {
    in.setKey("right", car->distance() > 180);
    e.frame();
  }
  in.setKey("right", false);
  ASSERT_EQ(car->recoveries, 1);
  EXPECT_NEAR(car->speedKmh(), 0, 0.1);
  // At the corner, where it left the road, not out where it came to.
  EXPECT_NEAR(car->distance(), 200, 8);
  EXPECT_NEAR(car->lane(), 0, 0.01);
  // Held there a moment, then it goes again.
  seconds(1.f);
  EXPECT_NEAR(car->speedKmh(), 0, 0.1);
  // Still at rest after one second and moving after two, so the hold ends somewhere in between.
  seconds(1.f);
  EXPECT_GT(car->speedKmh(), 5);
}

TEST_F(RacingRaceTest, ASteeredCarTurnsNoFasterThanItsGripAllowsAtItsSpeed) {
  e.store().setInt("Opponents", 0);
  run();
  seconds(1.05f);
  CarController* car = player().car.get();
  // Returns the angle in degrees between the headings before and after half a second of full right
  // lock. The clamp matters because rounding can push the dot product of two unit vectors just
  // past 1, where acos gives NaN.
  auto turnedIn = [&](bool gas) {
    e.module<Input>().setKey("up", gas);
    e.module<Input>().setKey("right", true);
    const glm::vec3 before = car->gameObject()->forward();
    seconds(0.5f);
    e.module<Input>().setKey("right", false);
    const glm::vec3 after = car->gameObject()->forward();
    return std::acos(std::clamp(glm::dot(before, after), -1.f, 1.f)) * 57.3f;
  };
  e.module<Input>().setKey("up", true);
  seconds(0.4f);  // rolling at a walking pace: the front wheels at full lock
  EXPECT_GT(turnedIn(false), 12);
  // Puts the car back at the start of the track in the middle lane, undoing the turn just made.
  car->place(track, 0, 0);
  e.module<Input>().setKey("up", true);
  seconds(6.f);  // flat out, 150 km/h: the tyres' pull holds it to grip / speed, 18 degrees a second
  EXPECT_NEAR(car->speedKmh(), 150, 1);
  // Turn rate is grip divided by speed, in radians a second. At 150 km/h, or 41.7 m/s, that is the
  // 18 degrees a second mentioned above, so about 9 degrees in the half second.
  EXPECT_NEAR(turnedIn(true), 0.5f * car->grip / (150 / 3.6f) * 57.3f, 1.5f);
}

// The player's car is a body of the physics world: it stands on its springs and carries the speed
// it has.
TEST_F(RacingRaceTest, ASteeredCarRidesOnItsWheels) {
  e.store().setInt("Opponents", 0);
  run();
  seconds(1.05f);
  CarController* car = player().car.get();
  auto* body = car->gameObject()->get<Rigidbody>();
  // The model's body has gravity off, so this shows that the player's car was switched over to
  // real physics.
  ASSERT_TRUE(body && body->useGravity && !body->isKinematic);
  EXPECT_NEAR(car->gameObject()->position().y, 1, 0.05);
  e.module<Input>().setKey("up", true);
  seconds(3.f);
  e.module<Input>().setKey("up", false);
  const float fast = car->speedKmh();
  EXPECT_GT(fast, 80);
  seconds(1.f);  // off the gas it rolls on, losing a little
  EXPECT_GT(car->speedKmh(), fast - 10);
  EXPECT_LT(car->speedKmh(), fast);
  // Level on its springs all the while, all four wheels on the ground.
  EXPECT_NEAR(car->gameObject()->position().y, 1, 0.05);
  EXPECT_GT(car->gameObject()->up().y, 0.99f);
  std::vector<WheelCollider*> wheels;
  car->gameObject()->getAllInChildren(wheels);
  // The model has no wheels of its own; the four found here were added for the player's car.
  ASSERT_EQ(wheels.size(), 4u);
  for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
}

TEST_F(RacingRaceTest, TheRaceEndsAWindowAfterTheLeaderFinishesAndAStoppedPlayerIsPlacedLast) {
  e.store().setString("AiDifficulty", "Hard");
  // The wait of 4.9 s and then 0.2 s below brackets this window: nothing at 4.9 s, everything over
  // by 5.1 s.
  race->finishWindow = 5;
  run();
  seconds(1.05f);
  // The player never moves; the rivals drive the lap and finish.
  for (int i = 0; i < 60 * 120 && race->racerList().front().finishPlace == 0; ++i) e.frame();
  int finished = 0;
  for (const Racer& r : race->racerList()) finished += r.finishPlace > 0;
  ASSERT_GE(finished, 1);
  EXPECT_FALSE(race->playerFinished());
  seconds(4.9f);
  EXPECT_FALSE(panel->activeSelf());
  seconds(0.2f);
  EXPECT_TRUE(race->playerFinished());
  EXPECT_TRUE(race->over());
  EXPECT_TRUE(panel->activeSelf());
  // A player who runs out of time counts as finished but gets no finishing place; only the rank
  // says fourth. The panel also opens at once, without the usual results delay.
  EXPECT_EQ(player().finishPlace, 0);
  EXPECT_EQ(player().rank, 4);
  EXPECT_EQ(hooks.heard[hooks.heard.size() - 2], "player 4");
  EXPECT_EQ(hooks.heard.back(), "results");
  EXPECT_EQ(rows[3]->text, "4. You");
}

// finishPlayer returns an empty string on success and the reason for a refusal otherwise.
// Finishing third first brings in two rivals as 1 and 2, each with its own signal, and then the
// player.
TEST_F(RacingRaceTest, FinishingAtARankBringsTheRacersAheadInFirst) {
  run();
  seconds(1.05f);
  seconds(3);  // the rivals are away; the player still stands on the grid
  EXPECT_EQ(race->finishPlayer(5), "rank 5 is outside 1 to 4 (the field)");
  EXPECT_EQ(race->finishPlayer(0), "rank 0 is outside 1 to 4 (the field)");
  EXPECT_EQ(race->finishPlayer(3), "");
  EXPECT_EQ(player().finishPlace, 3);
  EXPECT_EQ(e.store().getInt("_mypos"), 0) << "the kit stores nothing of its own";
  // Skips the first entry, which is the created signal.
  const std::vector<std::string> heard(hooks.heard.begin() + 1, hooks.heard.end());
  EXPECT_EQ(heard, (std::vector<std::string>{"last lap rival 1", "last lap rival 2", "last lap player 3",
                                             "player 3"}));
  EXPECT_EQ(pos->text, "POS 3/4");
  EXPECT_EQ(race->finishPlayer(1), "the player's racer has already finished");
  race->showResults();
  race->showResults();
  EXPECT_EQ(rows[2]->text, "3. You");
  EXPECT_TRUE(rows[3]->gameObject()->activeSelf());
  EXPECT_EQ(std::count(hooks.heard.begin(), hooks.heard.end(), "results"), 2);
  // Longer than the results delay of 2 s, so a showing still pending from the finish would turn up
  // as a third entry.
  seconds(3);
  EXPECT_EQ(std::count(hooks.heard.begin(), hooks.heard.end(), "results"), 2)
      << "the pending showing is cancelled";
}

TEST_F(RacingRaceTest, ARankAlreadyTakenCannotBeTheFinish) {
  // One rival and the player, so once the rival is home rank 2 is the only one left.
  hooks.setRacers = 2;
  run();
  seconds(1.05f);
  // Let the rival come round on its own while the player waits on the grid.
  for (int i = 0; i < 60 * 120 && race->racerList()[0].finishPlace == 0; ++i) e.frame();
  ASSERT_EQ(race->racerList()[0].finishPlace, 1);
  EXPECT_EQ(race->finishPlayer(1), "rank 1 is gone: 1 racer(s) are already in");
  EXPECT_EQ(race->finishPlayer(2), "");
}

TEST_F(RacingRaceTest, TheChaseCameraBecomesTheMainCameraAndRidesBehindThePlayersCar) {
  GameObject* ground = e.create("GroundCamera", root);
  ground->tag = "MainCamera";
  Camera* groundCam = ground->add<Camera>();
  GameObject* chase = e.create("Chase", root);
  chase->add<Camera>();
  // The chase camera starts switched off, so the race has to turn it on itself as well as take
  // over from the tagged camera.
  chase->setActive(false);
  race->chaseCamera = chase;
  run();
  seconds(2);
  EXPECT_FALSE(groundCam->enabled()) << "the ground vehicle's camera is switched off";
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->gameObject(), chase);
  const GameObject* car = player().car.get()->gameObject();
  const glm::vec3 toCar = car->position() - chase->position();
  // The dot product is the distance in metres that the camera trails along the car's heading.
  EXPECT_GT(glm::dot(toCar, car->forward()), 5.f) << "behind the car";
  EXPECT_GT(chase->position().y, car->position().y + 2.f) << "above it";
  // A cosine above 0.9 means the camera points within about 26 degrees of the car.
  EXPECT_GT(glm::dot(glm::normalize(toCar), chase->forward()), 0.9f) << "looking at it";
}

}  // namespace
}  // namespace rl::kits
