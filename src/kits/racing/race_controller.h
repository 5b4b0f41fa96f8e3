#pragma once
// The race controller of the circuit kit: created with the race content, it reads the race settings
// from the progress store, lets the game adjust them (RaceEvents), spawns the field on the start grid,
// counts the start down, drives the computer racers at their difficulty's pace, counts laps, ranks
// the racers, and when the player's racer has crossed the line of its last lap runs the end of the
// race: the results are shown `resultsDelay` seconds later.
#include <array>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace rl {
class EventTrigger;
class Text;
}  // namespace rl

namespace rl::kits {

class CarController;
class RaceTrack;

struct Racer {
  rl::Ref<CarController> car;
  std::string name;
  bool isPlayer = false;
  int finishPlace = 0;  // 0 while racing; 1 = first over the line
  int rank = 0;         // place in the race now, 1 = leading
};

class RaceController : public rl::Component {
 public:
  static constexpr int kMaxRacers = 8;

  // ---- content
  rl::Ref<RaceTrack> track;
  std::vector<rl::Ref<rl::GameObject>> startPositions;  // the grid, front first; the player starts last
  std::vector<rl::Ref<rl::GameObject>> cars;            // car models (kept hidden) copied for the racers
  rl::Ref<rl::GameObject> field;                        // where the racers are put; this object if unset
  float startDelay = 3;                                 // seconds of countdown before the cars may go
  float resultsDelay = 3;                               // seconds from the player's finish to the results
  float cruiseSpeed = 150;                              // km/h: the pace of a car driven flat out
  float easyPace = 0.68f, mediumPace = 0.75f, hardPace = 0.88f;  // computer pace, share of cruiseSpeed
  float paceSpread = 0.03f;  // each computer racer's pace differs by up to this share
  rl::Ref<rl::Text> lapText, positionText, countdownText;
  // Holds the texts above; shown when the race is created, so that no other mode shows them.
  rl::Ref<rl::GameObject> hud;
  rl::Ref<rl::EventTrigger> gasPedal, brakePedal;   // the player's on-screen pedals, handed to its car
  rl::Ref<rl::EventTrigger> leftPedal, rightPedal;  // and its steering; the arrow keys steer too
  bool playerSteers = true;  // the player's car goes where it is steered; false: it follows the line
  float roadHalfWidth = 8;   // metres either side of the line that are road
  // Seconds from the first racer over the line to the end of the race for everyone who has not
  // finished by then (the player included); the player's own finish ends it `resultsDelay` later.
  float finishWindow = 30;
  rl::Ref<rl::GameObject> resultsPanel;
  std::vector<rl::Ref<rl::Text>> resultRows;  // one row per place
  // A camera of the race's own, shown behind the player's car while the race runs: it becomes the
  // scene's main camera (the one it replaces is switched off), since the ground vehicle's follow
  // camera has nothing to follow here.
  rl::Ref<rl::GameObject> chaseCamera;

  // ---- race settings, read when the controller is created
  std::string playerVehicle, aiDifficulty, playerName, raceType;
  int opponents = 0, laps = 1, selectedCar = 0;
  int racers = 1;  // the field, the player included; the game may change it
  // The names the game gives its computer racers, front of the grid first (the rivals its screens
  // showed); racers past the list, or at an empty entry, draw theirs from "RacerNames".
  std::vector<std::string> rivalNames;
  bool giveReward = true;  // one race, one reward: the game clears it when it pays

  // ---- the race
  const std::vector<Racer>& racerList() const { return racers_; }
  int racerCount() const { return int(racers_.size()); }
  int lapCount() const { return laps; }
  bool started() const { return started_; }
  bool playerFinished() const { return playerFinished_; }
  int playerRank() const;
  bool over() const { return over_; }
  int lapOf(const Racer& r) const;
  float raceLength() const;
  // The player's racer crosses the line of its last lap now at `rank`: the racers ahead of it in the
  // race now finish first. Returns an empty text, or why it cannot be.
  std::string finishPlayer(int rank);
  void showResults();
  float paceOf(const std::string& difficulty) const;

  void awake() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

 private:
  void readSettings();
  void spawn();
  void finish(Racer& r);
  void rank();
  void endRace();
  void showHud();
  rl::Routine countDown();

  std::vector<Racer> racers_;
  int finished_ = 0;
  bool started_ = false, playerFinished_ = false, over_ = false;
  double leaderFinishedAt_ = -1;  // game time of the first finish, -1 before it
  int shownLap_ = -1, shownRank_ = -1;
};

}  // namespace rl::kits
