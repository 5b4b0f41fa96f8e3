#pragma once
// The highway kit's game-play handler: starts and ends the run, holds the current mission and its win
// flag, keeps the clock of the timed mode and the HUD, and tells the game when the player died. The
// game hears the kit through the signals below, never the other way round.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/signal.h"

namespace rl {
class Text;
}

namespace rl::kits {

class HighwayPlayer;
class HighwayProperties;
class HighwayTraffic;
class HighwayRoad;
class HighwayCarCamera;

// What a mission asks for; the target is in the statistic's unit (km, count, points, seconds).
enum class HighwayGoal { Distance, NearMiss, Score, Coins, HighSpeed, Opposite, Destroy };

class HighwayGameplay : public rl::Component {
 public:
  static rl::Ref<HighwayGameplay> instance;

  // The modes of the kit's own menu, stored under "SelectedModeIndex".
  static constexpr int kTwoWay = 0, kOneWay = 1, kAgainstTheClock = 2;

  rl::Ref<rl::GameObject> player;  // the car, with its HighwayPlayer
  rl::Ref<HighwayProperties> properties;
  rl::Ref<HighwayTraffic> traffic;
  rl::Ref<HighwayRoad> road;
  rl::Ref<HighwayCarCamera> carCamera;

  // One entry per mission, in the order of "SelectedMissionLevel".
  std::vector<HighwayGoal> missionGoals;
  std::vector<float> missionTargets;

  int mission = 0;  // "SelectedMissionLevel" when the scene started
  int mode = 0;     // "SelectedModeIndex" when the scene started
  bool missionWon = false;
  bool started = false;
  bool runOver = false;
  std::string crashCause;   // what ended a crashed run, in words: "hit an oncoming van"; empty otherwise
  float clockSeconds = 60;  // the timed mode's clock at the start
  float timeLeft = 0;
  bool waitForStart = true;  // the car waits for StartRun (the start panel's button)

  // ---- HUD
  rl::Ref<rl::Text> scoreText, distanceText, speedText, nearMissText, timeText, goalText;
  rl::Ref<rl::GameObject> timePanel;   // shown in the timed mode only
  rl::Ref<rl::GameObject> startPanel;  // shown until the run starts
  rl::Ref<rl::GameObject> controls;    // the driving buttons, hidden when the run is over
  rl::Ref<rl::Text> crashText;         // shown with the crash's cause when a crash ends the run

  // ---- signals to the game
  // Once per end of the run, after the statistics are final, with the player handler.
  static Signal<HighwayPlayer&>& playerDied();
  // Each time the guns destroy a traffic car.
  static Signal<>& carDestroyed();
  // NextMission's work; with no handler connected NextMission reloads the scene.
  static Signal<>& nextMissionRequested();

  void awake() override;
  void start() override;
  void update() override;

  void StartRun();
  // Ends the run now: stops the car and time, hides the controls, logs why, then emits playerDied.
  // Ending a run that is over already emits again (the run is reported as it stands).
  void EndRun() { endRun("ended"); }
  void endRun(const char* why);  // the same, with the reason for the log ("crashed", "time is up", ...)
  // A crash ends the run: the cause ("hit from behind by a van") is kept, logged and shown.
  void crash(const std::string& cause);
  void NextMission();
  void Restart();  // the same mission again
  void Home();     // back to the menu

  HighwayPlayer* playerHandler() const;
  bool twoWay() const { return mode != kOneWay; }
  bool hasGoal() const;
  bool goalReached(const HighwayPlayer& p) const;
  // "DRIVE 2 KM", "10 NEAR MISSES", ...: the current mission's goal for the HUD.
  std::string goalDescription() const;

 private:
  void refreshHud(const HighwayPlayer& p);

  int shownScore_ = -1, shownSpeed_ = -1, shownNearMiss_ = -1, shownTime_ = -1, shownMetres_ = -1;
};

}  // namespace rl::kits
