/*
 * Carries a multiplayer race from the rival names shown beforehand to the coins paid afterwards.
 * The handlers pass data on through the progress store: the rival names are stored as one text and
 * split again when the race is created, and the finishing rank is stored for the results step to
 * read. The rank must therefore be stored before the results are shown, or the reward is worked
 * out from an older one.
 */
#include "game/multiplayer/race_rewards.h"

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/ui.h"
#include "game/gameplay/game_manager.h"
#include "game/progress/keys.h"
#include "game/support.h"
#include "kits/analytics/analytics.h"
#include "kits/racing/race_controller.h"

namespace game {

void RaceRewards::raceCreated(rl::kits::RaceController& race) {
  race.laps = 1;
  // The player races the rivals the versus screen showed: the opponent count of the race settings,
  // under the names on the card.
  race.racers = race.opponents + 1;
  // Reading leaves the stored names in place, so a race created without a new hand-over gets the
  // previous rivals again.
  race.rivalNames = SplitRivals(store().getString(keys::RaceRivals));
}

// The separator goes before each name but the first, so "A" and "B" become "A\nB" with no trailing
// newline. A name must not hold a newline itself, or it would come back as two.
std::string JoinRivals(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? "\n" : "") + names[i];
  return out;
}

std::vector<std::string> SplitRivals(const std::string& text) {
  std::vector<std::string> out;
  // Without this an empty text would give one blank name instead of no names.
  if (text.empty()) return out;
  size_t from = 0;
  for (size_t nl; (nl = text.find('\n', from)) != std::string::npos; from = nl + 1)
    out.push_back(text.substr(from, nl - from));
  // The text after the last newline is a name too: "A\nB" pushes "A" in the loop and "B" here.
  out.push_back(text.substr(from));
  return out;
}

void HandRivalsToRace(const std::vector<std::string>& names) {
  store().setString(keys::RaceRivals, JoinRivals(names));
}

void RaceRewards::lastLapCompleted(rl::kits::RaceController&, const rl::kits::Racer&) {
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start, "Multi Player Mode  Completed");
}

void RaceRewards::playerFinished(rl::kits::RaceController&, int rank) {
  store().setInt(keys::_mypos, rank);
}

void RaceRewards::resultsShown(rl::kits::RaceController& race) {
  if (!race.giveReward) return;
  // Cleared before paying, so a second call for the same race adds no coins.
  race.giveReward = false;
  const int pos = store().getInt(keys::_mypos);
  const int mm = store().getInt(keys::MM);
  int coins = kConsolationReward;
  const char* logText = nullptr;
  // Only a first place with MM from 0 to 2 replaces the consolation: rank 1 with MM 1 pays 5000,
  // while rank 2 pays 500 and logs nothing.
  if (pos == 1 && mm == 0) {
    coins = 3000, logText = "Easy Mode Reward";
  } else if (pos == 1 && mm == 1) {
    coins = 5000, logText = "Medium Mode Reward";
  } else if (pos == 1 && mm == 2) {
    coins = 8000, logText = "Difficult Mode Reward";
  }
  store().addInt(keys::TotalCoins, coins);
  if (GameManager* gm = GameManager::instance.get())
    if (rl::Text* t = gm->myraceReward.get()) t->text = rl::plainInt(coins);
  if (logText) rl::engine().platform.log.info(logText);
}

}  // namespace game
