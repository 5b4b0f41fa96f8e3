/*
 * Runs one tier's matchmaking: picks the opponents' names, fills a gauge per opponent and passes
 * the shown names to the race. The three tier methods differ in how many slots they use and which
 * bands of mm's name list they draw from. Names must be on the labels before handSlotsToRace reads
 * them, so the draws come first. The gauge routines all advance the same v and flag, so two or
 * three gauges fill that many times faster than one, and a screen used again after a full fill
 * settles its gauges on their first step.
 */
#include "game/multiplayer/easy_mode.h"

#include <charconv>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/multiplayer/gauge_fill.h"
#include "game/multiplayer/multiplayer_mode_selection.h"
#include "game/multiplayer/race_rewards.h"
#include "game/multiplayer/racer_names.h"
#include "game/progress/keys.h"
#include "game/support.h"

namespace game {

// No name is drawn here: the single rival races under the text slot 0's label already holds.
void EasyMode::_EasyMode() {
  log().info("_Easy");
  startGauge(0);
  handSlotsToRace(1);
}

// The list is halved so that the two slots draw from separate parts: with 40 names, slot 0 draws
// from 0 to 19 and slot 1 from 20 to 39.
void EasyMode::_MediumMode() {
  const int n = mm ? int(mm->opponentNamesList.size()) : 0;
  UserName(0, drawName(0, n / 2));
  UserName(1, drawName(n / 2, n));
  startGauge(0);
  startGauge(1);
  handSlotsToRace(2);
}

// Three separate bands need more than 31 names. With 40 they are 0 to 14, 15 to 19 and 20 to 39;
// with 31, n / 2 is 15, the middle band is empty and drawName takes the whole list for it.
void EasyMode::_ExpertMode() {
  const int n = mm ? int(mm->opponentNamesList.size()) : 0;
  UserName(0, drawName(0, 15));
  UserName(1, drawName(15, n / 2));
  UserName(2, drawName(n / 2, n));
  startGauge(0);
  startGauge(1);
  startGauge(2);
  handSlotsToRace(3);
}

void EasyMode::handSlotsToRace(int rivals) {
  std::vector<std::string> names;
  for (int k = 0; k < rivals; ++k) {
    // A missing label still adds an empty string, so entry k of the list stays slot k.
    const rl::Text* t = size_t(k) < PlayerName.size() ? PlayerName[size_t(k)].get() : nullptr;
    names.push_back(t ? t->text : "");
  }
  HandRivalsToRace(names);
}

int EasyMode::drawName(int lo, int hi) {
  const int n = mm ? int(mm->opponentNamesList.size()) : 0;
  if (n == 0) {
    log().warning("EasyMode: the racer-name list is empty; the opponent keeps its shown name");
    // UserName ignores -1, so neither the label nor the stored name changes.
    return -1;
  }
  if (lo < 0 || hi > n || lo >= hi) {
    // Too few names for the tier's bands: the draw may then repeat a name of another slot.
    log().warning("EasyMode: " + rl::plainInt(n) + " racer names leave the band [" + rl::plainInt(lo) + ", " +
                  rl::plainInt(hi) + ") empty; drawing from the whole list");
    lo = 0, hi = n;
  }
  return rl::engine().platform.random.range(lo, hi);
}

// The name is stored under a key ending in the slot number even when the slot has no label on the
// screen.
void EasyMode::UserName(int pName, int randValue) {
  if (!mm || randValue < 0 || size_t(randValue) >= mm->opponentNamesList.size()) return;
  const std::string& name = mm->opponentNamesList[size_t(randValue)];
  if (pName >= 0 && size_t(pName) < PlayerName.size())
    if (rl::Text* t = PlayerName[size_t(pName)].get()) t->text = name;
  rl::engine().store().setString(keys::OpponentName + rl::plainInt(pName), name);
}

// A draw of 0.4637 becomes the text "0.5" and then 0.5. Each call overwrites value, which
// therefore holds only the latest draw.
float EasyMode::RandomValue() {
  // Rounded through its one-decimal text, as the gauge shows levels 0.0 to 1.0.
  const std::string text = rl::formatNumber(rl::engine().platform.random.value(), "0.0");
  float parsed = 0;
  std::from_chars(text.data(), text.data() + text.size(), parsed);
  value = parsed;
  return value;
}

// The level is passed as an argument and lives in the routine's own frame, so the next gauge's
// draw can't change it through value.
void EasyMode::startGauge(int slot) {
  const float settleOn = RandomValue();
  startRoutine("OpponentPlayerProfile", OpponentPlayerProfile(slot, settleOn));
}

rl::Routine EasyMode::OpponentPlayerProfile(int index, float settleOn) {
  // The lists are looked up at each step: content may change them while the gauge fills.
  auto gauge = [&]() -> rl::Scrollbar* {
    return index >= 0 && size_t(index) < OpponentProfile.size() ? OpponentProfile[size_t(index)].get()
                                                                : nullptr;
  };
  co_await rl::seconds(0.022);
  while (true) {
    const GaugeStep step = StepGauge(v, flag);
    // The sound goes with each added hundredth, not with the final settling.
    if (step.added)
      if (rl::AudioSource* a = audio.get()) a->play();
    if (step.settle) break;
    if (rl::Scrollbar* g = gauge()) g->value = v;
    co_await rl::seconds(0.022);
  }
  // The shared fill ends at about 1 for every gauge; only here does the bar jump to its own drawn
  // level, after which the opponent's name appears.
  if (rl::Scrollbar* g = gauge()) g->value = settleOn;
  log().info("Opponent player Profile");
  if (index >= 0 && size_t(index) < PlayerName.size())
    if (rl::Text* t = PlayerName[size_t(index)].get()) t->gameObject()->setActive(true);
}

void EasyMode::LoadRacerNames() {
  if (!mm) return;
  if (auto text = rl::engine().platform.textResource("RacerNames")) opponentNames = *text;
  LoadRacerNamesInto(mm->opponentNamesList, &nameReader);
}

// A gauge still filling when the routines stop gets neither its settled level nor its name shown.
void EasyMode::StartGamePlay() {
  log().info("Start gameplay");
  stopAllRoutines();
}

namespace {
const auto reg = rl::Reflect<EasyMode, rl::Component>("EasyMode")
                     .field("mm", &EasyMode::mm)
                     .field("OpponentProfile", &EasyMode::OpponentProfile)
                     .field("value", &EasyMode::value)
                     .field("v", &EasyMode::v)
                     .field("flag", &EasyMode::flag)
                     .field("PlayerName", &EasyMode::PlayerName)
                     .field("opponentNames", &EasyMode::opponentNames)
                     .field("nameReader", &EasyMode::nameReader)
                     .field("audio", &EasyMode::audio)
                     .op("_EasyMode", &EasyMode::_EasyMode)
                     .op("_MediumMode", &EasyMode::_MediumMode)
                     .op("_ExpertMode", &EasyMode::_ExpertMode)
                     .op("UserName", &EasyMode::UserName)
                     .op("RandomValue", &EasyMode::RandomValue)
                     .op("OpponentPlayerProfile", &EasyMode::OpponentPlayerProfile)
                     .op("LoadRacerNames", &EasyMode::LoadRacerNames)
                     .op("StartGamePlay", &EasyMode::StartGamePlay);
}  // namespace

}  // namespace game
