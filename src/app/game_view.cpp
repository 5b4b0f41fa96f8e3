/*
 * Builds the prompt's one-line account of the game from its live objects. StatusBoard::line takes
 * the first source that applies, in the order level manager, flying manager, highway and menu
 * garage, then adds the wallet and joins the parts with bars. introPhase and whyNotYet read the
 * same level manager to tell why input must wait, and share the visibility tests with the status
 * line. The board keeps only the last coin and gem totals, so each line it makes moves the
 * baseline for the next one.
 */
#include "app/game_view.h"

#include <cmath>
#include <ostream>

#include "app/screen.h"
#include "app/session.h"
#include "engine/format.h"
#include "engine/ui.h"
#include "game/flying/flying_mode_manager.h"
#include "game/frontend/main_menu_script.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/keys.h"
#include "game/progress/play_mode.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_player.h"
#include "kits/racing/race_controller.h"
#include "kits/vehicle/vehicle_dashboard.h"

namespace rl::app {

namespace {

// An unset reference, a destroyed object and an inactive one all count as not shown, so callers
// pass any panel field without testing it first.
bool shown(const Ref<GameObject>& r) {
  const GameObject* g = r.get();
  return g && !g->destroyed() && g->activeInHierarchy();
}

// The walk starts at the object itself, so a panel counts as under itself. An unset panel matches
// nothing, because the loop ends before q becomes null.
bool under(const GameObject& g, const Ref<GameObject>& panel) {
  for (const GameObject* q = &g; q; q = q->parent())
    if (q == panel.get()) return true;
  return false;
}

// StatusBoard::line compares its head with the text "Race" to leave the lives out, so that word
// must stay the same in both places.
std::string modeName(game::PlayMode mode) {
  switch (mode) {
    case game::PlayMode::Race:
      return "Race";
    case game::PlayMode::TimeTrial:
      return "Time trial level";
    case game::PlayMode::Ramp:
      return "Ramp level";
    case game::PlayMode::Hurdle:
      return "Hurdle level";
    case game::PlayMode::FreeRide:
      return "Free ride level";
    case game::PlayMode::Career:
    case game::PlayMode::None:
      break;
  }
  // Career, None and a value outside the enum all end here.
  return "Career level";
}

// The change since the last line: 500 then 520 gives " (+20)", 520 then 500 gives " (-20)", the
// minus coming from to_string. A negative earlier total means there was no earlier line, so
// nothing is shown.
std::string signedDelta(int now, int before) {
  if (before < 0 || now == before) return "";
  return now > before ? " (+" + std::to_string(now - before) + ")"
                      : " (" + std::to_string(now - before) + ")";
}

// Rounds down and stops at zero: 118.9 gives "1:58", 65 gives "1:05", and a clock that ran below
// zero gives "0:00".
std::string clockText(float seconds) {
  const int whole = std::max(0, int(std::floor(seconds)));
  const int s = whole % 60;
  return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

// The countdown step on screen: 3, 2, 1, GO.
int countdownStep(const game::GameManager& gm) {
  // The first shown image in list order wins. The index is the step itself, so the third image
  // gives 2, which gameplayTimer words as "1".
  for (size_t k = 0; k < gm.BigImages.size(); ++k)
    if (shown(gm.BigImages[k])) return int(k);
  return -1;
}

bool resultOnItsWay(const game::GameManager& gm) {
  // The finish (or a loss) hides the driving controls and starts the result routine; its panels come
  // after a delay.
  if (!gm.StartTheGame || shown(gm.vhcCanvaslevel) || !gm.vhcCanvaslevel.get()) return false;
  const game::UIManager* ui = game::UIManager::instance.get();
  if (!ui) return false;
  // The pause panel is in the list so that a paused ride is not reported as finished.
  for (const auto* p : {&ui->WinDialouge, &ui->WinDialougett, &ui->WinDialougerm, &ui->WinDialougeHm,
                        &ui->LoseDialouge, &ui->PauseDialouge})
    if (shown(*p)) return false;
  return !shown(gm.LevelFail_Panel);
}

bool paused(const game::GameManager& gm) {
  const game::UIManager* ui = game::UIManager::instance.get();
  return ui && shown(ui->PauseDialouge);
}

// The tests go from the most final state to the least: an open result panel, pause, the wait for a
// result, the intro, then the clock. The first that holds is the answer, so the clock is read only
// when none of the others applies.
std::string gameplayTimer(const game::GameManager& gm, game::PlayMode mode) {
  if (const game::UIManager* ui = game::UIManager::instance.get()) {
    for (const auto* p : {&ui->WinDialouge, &ui->WinDialougett, &ui->WinDialougerm, &ui->WinDialougeHm})
      if (shown(*p)) return "won";
    if (shown(ui->LoseDialouge) || shown(gm.LevelFail_Panel)) return "lost";
  }
  if (paused(gm)) return "paused";
  if (resultOnItsWay(gm)) return "finished: the result is on its way";
  // The free ride has no intro: it is ridden from the first frame.
  if (!gm.StartTheGame && mode != game::PlayMode::FreeRide) {
    if (shown(gm.missionInstructionBox)) return "mission";
    static const char* const steps[] = {"3", "2", "1", "GO"};
    const int k = countdownStep(gm);
    // The bound on k keeps the lookup inside the four words; a fifth image or a later one reads
    // "...".
    if (k >= 0) return std::string("countdown ") + (k < 4 ? steps[k] : "...");
    return "intro";
  }
  // The time trial shows the game's own clock text instead of the Timer. When that text object is
  // unset the result is empty, and the caller then adds no part at all.
  if (mode == game::PlayMode::TimeTrial) {
    if (const Text* t = gm.countdownTimeText.get()) return t->text + " s left";
    return "";
  }
  const game::Timer* timer = gm.timerRef.get();
  if (!timer || timer->totalTime <= 0) return "no time limit";
  // Tested before the time left, so a stopped timer is told in words and not as a number.
  if (timer->stop) return "time is up (riding on)";
  return clockText(timer->timeLeft) + " left";
}

// The race runs without the level's intro, clock or lives: its own countdown, lap and place.
void raceParts(Engine& e, const game::GameManager& gm, std::vector<std::string>& parts) {
  const kits::RaceController* race = e.findObjectOfType<kits::RaceController>();
  // Comes before the null test, so a pause is told even where no race controller is found.
  if (paused(gm)) parts.push_back("paused");
  if (!race) return;
  const std::string field = std::to_string(race->racerCount());
  // The finish is tested before the start, so a finished player gets the final rank whatever
  // started() says.
  if (race->playerFinished()) {
    parts.push_back("finished " + std::to_string(race->playerRank()) + " of " + field);
  } else if (!race->started()) {
    const Text* t = race->countdownText.get();
    parts.push_back(t && !t->text.empty() ? "countdown " + t->text : "countdown");
  } else {
    // Stays at 1 when no racer is marked as the player.
    int lap = 1;
    for (const kits::Racer& r : race->racerList())
      if (r.isPlayer) lap = race->lapOf(r);
    parts.push_back("lap " + std::to_string(lap) + "/" + std::to_string(race->lapCount()));
    parts.push_back("place " + std::to_string(race->playerRank()) + " of " + field);
  }
}

// Tries the description, then the model's name, then the number, and stops at the first that is
// not empty. Index counts from 0 and is shown from 1; the total is the number of models, not of
// descriptions.
std::string garageName(const game::MainMenuScript& m, int index, const std::vector<Ref<GameObject>>& models,
                       const std::vector<std::string>* descriptions) {
  std::string name;
  if (descriptions && index >= 0 && size_t(index) < descriptions->size()) {
    const std::string& d = (*descriptions)[size_t(index)];
    // Takes the text before the first colon. Without a colon, find gives npos and the whole
    // description becomes the name.
    name = d.substr(0, d.find(':'));
  }
  if (name.empty() && index >= 0 && size_t(index) < models.size())
    if (const GameObject* g = models[size_t(index)].get()) {
      name = g->name();
      // The showroom's display models are named after the vehicle: "LarkspurModel".
      if (name.size() > 5 && name.ends_with("Model")) name.resize(name.size() - 5);
    }
  if (name.empty()) name = "#" + std::to_string(index + 1);
  (void)m;
  return name + " (" + std::to_string(index + 1) + " of " + std::to_string(models.size()) + ")";
}

}  // namespace

std::string StatusBoard::line(Engine& e) {
  std::string head;
  std::vector<std::string> parts;
  const game::GameManager* gm = game::GameManager::instance.get();
  const game::MainMenuScript* menu = game::MainMenuScript::instance.get();
  // A manager that exists but is inactive does not claim the line, so the branches below still get
  // their turn.
  if (gm && !gm->destroyed() && gm->gameObject()->activeInHierarchy()) {
    const game::PlayMode mode = game::currentPlayMode();
    std::string level = modeName(mode);
    // The free ride hides its level number and does not write it: its stored level tells, from 0.
    if (mode == game::PlayMode::FreeRide)
      level += " " + std::to_string(game::storedFreeRideLevel() + 1);
    else if (const Text* t = gm->levelnotxt.get(); t && mode != game::PlayMode::Race)
      level += " " + t->text;
    head = level;
    if (mode == game::PlayMode::Race)
      raceParts(e, *gm, parts);
    else if (std::string timer = gameplayTimer(*gm, mode); !timer.empty())
      parts.push_back(timer);
    // Stands outside the choice of mode, so a race shows its speed as well.
    if (const auto* dash = e.findObjectOfType<kits::VehicleDashboard>())
      if (const Text* t = dash->speedText.get()) parts.push_back(t->text + " km/h");
  } else if (const game::FlyingModeManager* fly = game::FlyingModeManager::inst.get();
             fly && !fly->destroyed() && fly->gameObject()->activeInHierarchy()) {
    head = "Flying level";
    // The level label reads "Level: 3".
    if (const Text* t = fly->levelNo.get(); t && !t->text.empty()) {
      const std::string& n = t->text;
      // In "Level: 3" the colon is at 5, so the search starts at 6, skips the blank and finds the
      // 3 at 7. Without a colon it starts at 0, and a label with nothing but blanks after the
      // colon adds nothing.
      const size_t at = n.find_first_not_of(' ', n.find(':') == std::string::npos ? 0 : n.find(':') + 1);
      if (at != std::string::npos) head += " " + n.substr(at);
    }
    if (shown(fly->PauseDialouge)) parts.push_back("paused");
    if (const Text* t = fly->Timer.get(); t && !t->text.empty()) parts.push_back(t->text + " left");
    const Text* passed = fly->CurrentCheckpoints.get();
    const Text* total = fly->TotalCheckpoints.get();
    if (passed && total) parts.push_back("rings " + passed->text + "/" + total->text);
  } else if (const kits::HighwayGameplay* road = kits::HighwayGameplay::instance.get();
             road && !road->destroyed() && road->gameObject()->activeInHierarchy()) {
    head = "Highway mission " + std::to_string(road->mission + 1);
    if (!road->started) parts.push_back("at the start");
    if (road->runOver) parts.push_back("run over");
    if (road->mode == kits::HighwayGameplay::kAgainstTheClock && road->started && !road->runOver)
      parts.push_back(clockText(road->timeLeft) + " left");
    if (const kits::HighwayPlayer* p = road->playerHandler()) {
      // Rounds to the nearest whole number: 59.6 reads as 60 km/h.
      parts.push_back(std::to_string(int(std::lround(p->speedKmh))) + " km/h");
      parts.push_back(formatFixed(p->distance, 2) + " km");
    }
    if (std::string goal = road->goalDescription(); !goal.empty()) parts.push_back("goal: " + goal);
  } else if (menu && !menu->destroyed()) {
    if (shown(menu->BikeSelection))
      head = "Garage: " + garageName(*menu, menu->counter, menu->_guns, &menu->_description);
    else if (shown(menu->FlyBikeSelection))
      head = "Hangar: " + garageName(*menu, menu->counter1, menu->FlyingCars, nullptr);
  }
  // Forgetting the totals here means that coins earned while there was no line do not show up as a
  // change on the next one.
  if (head.empty()) {
    forget();
    return "";
  }
  const int coins = e.store().getInt(game::keys::TotalCoins), gems = e.store().getInt(game::keys::TotalGems);
  parts.push_back("coins " + std::to_string(coins) + signedDelta(coins, coins_));
  parts.push_back("gems " + std::to_string(gems) + signedDelta(gems, gems_));
  // Stored only after the changes are worded; any earlier and each change would come out as zero.
  coins_ = coins;
  gems_ = gems;
  if (gm && !gm->destroyed() && head != "Race") {
    int lives = 0;
    // Lives are counted from the heart icons on screen, one for each that is shown, not read from
    // a stored number.
    for (const auto* icon : {&gm->healthImage1, &gm->healthImage2, &gm->healthImage3}) lives += shown(*icon);
    parts.push_back("lives " + std::to_string(lives));
  }
  std::string s = head;
  for (auto& p : parts) s += " | " + p;
  return s;
}

IntroPhase introPhase(Engine& e) {
  (void)e;
  const game::GameManager* gm = game::GameManager::instance.get();
  if (!gm || gm->destroyed() || gm->StartTheGame) return IntroPhase::None;
  if (shown(gm->missionInstructionBox)) return IntroPhase::Mission;
  // The intro camera alone counts as the countdown, so the gap between the closed mission box and
  // the first image is covered too.
  if (countdownStep(*gm) >= 0 || shown(gm->IntroCamera)) return IntroPhase::Countdown;
  return IntroPhase::None;
}

std::string whyNotYet(Engine& e, const GameObject& g) {
  const game::GameManager* gm = game::GameManager::instance.get();
  if (!gm || gm->destroyed()) return "";
  // Must come before the StartTheGame test: a result can be on its way only in a started game, and
  // the next line would return first.
  if (resultOnItsWay(*gm)) return "the result screen is on its way";
  if (gm->StartTheGame) return "";
  if (under(g, gm->missionInstructionBox)) {
    const game::LevelStats* stats = gm->levelStats.get();
    const Text* typed = gm->missionText.get();
    // Compares lengths only: 12 characters typed of 40 means the typing goes on. Once the lengths
    // match, the camera shots are given as the reason.
    if (stats && typed && typed->text.size() < stats->missionText.size())
      return "the mission text is still typing";
    return "the intro's camera shots are still playing";
  }
  if (introPhase(e) == IntroPhase::Countdown) return "the countdown is running";
  return "";
}

bool isDebugLine(const std::string& text) {
  // rfind from position 0 can match only at the start, so a line that holds the phrase further on
  // is not a trace. The match is case-sensitive, odd capitals included.
  for (const char* trace : {"FLying Mode Pref", "Mode flags at the ramp list"})
    if (text.rfind(trace, 0) == 0) return true;
  return false;
}

void printView(Session& s, std::ostream& out) {
  // Making the line updates the board, so a second print straight after shows the same totals
  // without the changes.
  if (std::string status = s.status().line(s.engine()); !status.empty()) out << "== " << status << " ==\n";
  printScreen(s.engine(), out);
}

}  // namespace rl::app
