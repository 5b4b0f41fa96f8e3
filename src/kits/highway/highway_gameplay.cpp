/*
 * Takes one highway run from its saved mission and mode to its reported end. awake() reads the
 * selection, start() prepares the clock and panels, and StartRun() lets the player drive. From
 * then on update() tests the goal and the clock each frame, while crash() can end the run from
 * outside. These ends meet in endRun(), which freezes game time and tells the playerDied()
 * listeners. The started and runOver flags keep a run from beginning or crashing twice.
 */
#include "kits/highway/highway_gameplay.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "kits/highway/highway_camera.h"
#include "kits/highway/highway_player.h"
#include "kits/highway/highway_properties.h"
#include "kits/highway/highway_road.h"
#include "kits/highway/highway_traffic.h"

namespace rl::kits {

rl::Ref<HighwayGameplay> HighwayGameplay::instance;

namespace {
constexpr const char* kMissionKey = "SelectedMissionLevel";
constexpr const char* kModeKey = "SelectedModeIndex";

// Writes a short number text in place: the HUD changes every frame and must not allocate.
void show(const rl::Ref<rl::Text>& t, const char* fmt, double v) {
  rl::Text* text = t.get();
  if (!text) return;
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, v);
  text->text.assign(buf);
}

// Shows the value only when its whole-number form changed since the last time.
void showWhenChanged(const rl::Ref<rl::Text>& t, int& shown, int now, const char* fmt, double v) {
  if (shown == now) return;
  shown = now;
  show(t, fmt, v);
}
}  // namespace

Signal<HighwayPlayer&>& HighwayGameplay::playerDied() {
  // Built on the first call, so it is ready even for code that connects during static
  // initialisation, and shared by every handler, so it outlasts a scene reload.
  static Signal<HighwayPlayer&> s;
  return s;
}

Signal<>& HighwayGameplay::carDestroyed() {
  static Signal<> s;
  return s;
}

Signal<>& HighwayGameplay::nextMissionRequested() {
  static Signal<> s;
  return s;
}

HighwayPlayer* HighwayGameplay::playerHandler() const {
  rl::GameObject* g = player.get();
  return g ? g->get<HighwayPlayer>() : nullptr;
}

bool HighwayGameplay::hasGoal() const {
  // The shorter list sets the limit: 7 goals with 5 targets allow missions 0 to 4.
  return mission >= 0 && size_t(mission) < missionGoals.size() && size_t(mission) < missionTargets.size();
}

bool HighwayGameplay::goalReached(const HighwayPlayer& p) const {
  if (!hasGoal()) return false;
  const float target = missionTargets[size_t(mission)];
  // A new goal needs a case here and in goalDescription(), and a name in the registration at the
  // end; without a case here it is never reached.
  switch (missionGoals[size_t(mission)]) {
    case HighwayGoal::Distance:
      return p.distance >= target;
    case HighwayGoal::NearMiss:
      return float(p.nearMiss) >= target;
    case HighwayGoal::Score:
      return p.score >= target;
    case HighwayGoal::Coins:
      return float(p.coins) >= target;
    case HighwayGoal::HighSpeed:
      return p.highSpeed >= target;
    case HighwayGoal::Opposite:
      return p.opposite >= target;
    case HighwayGoal::Destroy:
      return float(p.destroyed) >= target;
  }
  return false;
}

std::string HighwayGameplay::goalDescription() const {
  if (!hasGoal()) return "FREE RUN";
  const float t = missionTargets[size_t(mission)];
  const std::string n = rl::formatNumber(t, "");
  switch (missionGoals[size_t(mission)]) {
    case HighwayGoal::Distance:
      return "DRIVE " + n + " KM";
    case HighwayGoal::NearMiss:
      return n + " NEAR MISSES";
    case HighwayGoal::Score:
      return "SCORE " + n;
    case HighwayGoal::Coins:
      return "COLLECT " + n + " COINS";
    case HighwayGoal::HighSpeed:
      return n + " S AT HIGH SPEED";
    case HighwayGoal::Opposite:
      return n + " S ON THE WRONG SIDE";
    case HighwayGoal::Destroy:
      return "SHOOT " + n + " CARS";
  }
  return "";
}

void HighwayGameplay::awake() {
  instance = this;
  // Read at creation, so the traffic and the road know the mode before their first frame.
  const rl::ProgressStore& s = engine().store();
  // The saved selection replaces whatever the scene content gave these two fields.
  mission = s.getInt(kMissionKey);
  mode = s.getInt(kModeKey);
  auto& log = engine().platform.log;
  if (!hasGoal())
    log.warning("HighwayGameplay: mission " + std::to_string(mission) + " is not among the " +
                std::to_string(std::min(missionGoals.size(), missionTargets.size())) +
                " missions: this run has no goal and cannot be won");
  // This range check relies on the mode numbers being consecutive, from kTwoWay to
  // kAgainstTheClock.
  if (mode < kTwoWay || mode > kAgainstTheClock) {
    log.warning("HighwayGameplay: mode " + std::to_string(mode) + " (\"" + kModeKey +
                "\") is not a mode of the highway: the two-way road is used");
    mode = kTwoWay;
  }
}

void HighwayGameplay::start() {
  // Undoes the freeze endRun() leaves behind; otherwise a run started after another would stand
  // still.
  engine().time.timeScale = 1;
  timeLeft = clockSeconds;
  if (rl::GameObject* t = timePanel.get()) t->setActive(mode == kAgainstTheClock);
  if (rl::Text* t = goalText.get()) t->text = goalDescription();
  if (!playerHandler())
    engine().platform.log.error("HighwayGameplay: player has no HighwayPlayer: the run cannot start");
  if (waitForStart) {
    if (rl::GameObject* s = startPanel.get()) s->setActive(true);
  } else {
    StartRun();
  }
}

void HighwayGameplay::StartRun() {
  if (started) return;
  HighwayPlayer* p = playerHandler();
  if (!p) return;
  started = true;
  p->driving = true;
  if (rl::GameObject* s = startPanel.get()) s->setActive(false);
  if (rl::GameObject* c = controls.get()) c->setActive(true);
}

void HighwayGameplay::update() {
  HighwayPlayer* p = playerHandler();
  if (!p) return;
  if (started && !runOver) {
    if (mode == kAgainstTheClock) {
      timeLeft -= engine().time.deltaTime;
      if (timeLeft <= 0) timeLeft = 0;
    }
    // The goal is tested before the clock, so a target met on the very frame the time runs out
    // still wins. missionWon is set first because endRun() calls the listeners before it returns.
    if (goalReached(*p)) {
      missionWon = true;
      endRun("mission won");
    } else if (mode == kAgainstTheClock && timeLeft <= 0) {
      endRun("time is up");
    }
  }
  // Runs outside the check above, so the HUD also fills before the start and shows the final
  // values on the frame the run ends.
  refreshHud(*p);
}

void HighwayGameplay::refreshHud(const HighwayPlayer& p) {
  // Rounds down before printing because %.0f would round to nearest: 99.7 shows as 99, matching
  // the whole number used to detect a change.
  showWhenChanged(scoreText, shownScore_, int(p.score), "%.0f", std::floor(p.score));
  // The change test counts hundredths of a kilometre, so the text is rewritten every 10 m: 1.237
  // km gives 123 and shows 1.23 KM.
  showWhenChanged(distanceText, shownMetres_, int(p.distance * 100), "%.2f KM",
                  std::floor(p.distance * 100) / 100);
  showWhenChanged(speedText, shownSpeed_, int(p.speedKmh), "%.0f KM/H", std::floor(p.speedKmh));
  showWhenChanged(nearMissText, shownNearMiss_, p.nearMiss, "%.0f", double(p.nearMiss));
  // Rounds up, so 0.2 s left still shows 1 and 0 appears only when the time is gone.
  if (mode == kAgainstTheClock)
    showWhenChanged(timeText, shownTime_, int(std::ceil(timeLeft)), "%.0f", std::ceil(timeLeft));
}

void HighwayGameplay::endRun(const char* why) {
  HighwayPlayer* p = playerHandler();
  if (!p) {
    engine().platform.log.error("HighwayGameplay: the run ends without a player: nothing to report");
    return;
  }
  // Set before the listeners run, so a crash() made from one of them returns at once.
  runOver = true;
  p->driving = false;
  // Set after a win or a timeout too; missionWon tells a win from the other endings.
  p->dead = true;
  if (rl::GameObject* c = controls.get()) c->setActive(false);
  engine().time.timeScale = 0;
  engine().platform.log.info(std::string("Highway run over: ") + why + ", score " +
                             rl::formatFixed(std::floor(p->score), 0) + ", distance " +
                             rl::formatFixed(p->distance, 2) + " km");
  // Comes last, so listeners find the flags, the frozen time and the final figures in place.
  playerDied().emit(*p);
}

void HighwayGameplay::crash(const std::string& cause) {
  // The first ending stands: a crash after a win or a timeout changes neither the cause nor the
  // text.
  if (runOver) return;
  crashCause = cause;
  if (rl::Text* t = crashText.get()) {
    std::string shown = cause;
    // toupper() is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    for (char& ch : shown) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    t->text = shown;
    t->gameObject()->setActive(true);
  }
  // The joined string lives until endRun() returns, so the pointer stays valid throughout the
  // call.
  endRun(("crashed: " + cause).c_str());
}

void HighwayGameplay::NextMission() {
  // A connected listener takes over the choice of what comes next; with none, the same scene is
  // loaded again and awake() rereads the saved mission.
  if (!nextMissionRequested().empty()) {
    nextMissionRequested().emit();
    return;
  }
  engine().loadScene(engine().activeSceneName());
}

void HighwayGameplay::Restart() {
  engine().loadScene(engine().activeSceneName());
}

void HighwayGameplay::Home() {
  engine().loadScene("MainMenu");
}

namespace {
// Static initialisers in one file run from top to bottom, so the enum's names exist before the
// class below registers its missionGoals field.
const bool enums = [] {
  rl::registerEnum<HighwayGoal>("HighwayGoal", {{"Distance", 0},
                                                {"NearMiss", 1},
                                                {"Score", 2},
                                                {"Coins", 3},
                                                {"HighSpeed", 4},
                                                {"Opposite", 5},
                                                {"Destroy", 6}});
  return true;
}();

const auto reg = rl::Reflect<HighwayGameplay, rl::Component>("HighwayGameplay")
                     .field("player", &HighwayGameplay::player)
                     .field("properties", &HighwayGameplay::properties)
                     .field("traffic", &HighwayGameplay::traffic)
                     .field("road", &HighwayGameplay::road)
                     .field("carCamera", &HighwayGameplay::carCamera)
                     .field("missionGoals", &HighwayGameplay::missionGoals)
                     .field("missionTargets", &HighwayGameplay::missionTargets)
                     .field("mission", &HighwayGameplay::mission)
                     .field("mode", &HighwayGameplay::mode)
                     .field("missionWon", &HighwayGameplay::missionWon)
                     .field("started", &HighwayGameplay::started)
                     .field("runOver", &HighwayGameplay::runOver)
                     .field("clockSeconds", &HighwayGameplay::clockSeconds)
                     .field("timeLeft", &HighwayGameplay::timeLeft)
                     .field("waitForStart", &HighwayGameplay::waitForStart)
                     .field("scoreText", &HighwayGameplay::scoreText)
                     .field("distanceText", &HighwayGameplay::distanceText)
                     .field("speedText", &HighwayGameplay::speedText)
                     .field("nearMissText", &HighwayGameplay::nearMissText)
                     .field("timeText", &HighwayGameplay::timeText)
                     .field("goalText", &HighwayGameplay::goalText)
                     .field("timePanel", &HighwayGameplay::timePanel)
                     .field("startPanel", &HighwayGameplay::startPanel)
                     .field("controls", &HighwayGameplay::controls)
                     .field("crashText", &HighwayGameplay::crashText)
                     .field("crashCause", &HighwayGameplay::crashCause)
                     .op("StartRun", &HighwayGameplay::StartRun)
                     .op("EndRun", &HighwayGameplay::EndRun)
                     .op("NextMission", &HighwayGameplay::NextMission)
                     .op("Restart", &HighwayGameplay::Restart)
                     .op("Home", &HighwayGameplay::Home);
}  // namespace

}  // namespace rl::kits
