// Scenario commands of the circuit racing kit: `race finish RANK`, `race results`, and the expectation
// forms `race racers OP N` and `race laps OP N`.
#include "app/errors.h"
#include "app/scenario.h"
#include "app/values.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "kits/racing/race_controller.h"

namespace rl::app {

namespace {

// The controller is looked up afresh for each use, so nothing here keeps a reference across a
// scene change.
rl::kits::RaceController& raceOf(Scenario& s) {
  auto* race = s.engine().findObjectOfType<rl::kits::RaceController>();
  if (!race)
    throw ScriptError("race: no race is running (no active RaceController in " +
                      (s.engine().activeSceneName().empty() ? std::string("the game")
                                                            : "scene " + s.engine().activeSceneName()) +
                      ")");
  return *race;
}

void race(Scenario& s, const Args& a) {
  if (a.empty()) s.usageError();
  if (a[0].text == "finish") {
    s.needArgs(a, 2, 2);
    // Only the form of the number is checked here. Whether the rank fits the race is up to
    // finishPlayer, whose non-empty answer is the reason for refusing.
    const int rank = s.wholeNumber(a[1], "the rank");
    const std::string why = raceOf(s).finishPlayer(rank);
    if (!why.empty()) throw ScriptError("race finish " + a[1].text + ": " + why);
  } else if (a[0].text == "results") {
    s.needArgs(a, 1, 1);
    raceOf(s).showResults();
  } else {
    s.usageError();
  }
}

// The word `race` is already gone when this runs: `expect race racers == 4` arrives as `racers`,
// `==`, `4`. With 3 racers the check fails with "race racers == 4" against "3".
Check raceCount(Scenario& s, const Args& a) {
  s.needArgs(a, 3, 3);
  const std::string& what = a[0].text;
  // Tested before the race is looked up, so a misspelt form gets the usage even when no race is
  // running.
  if (what != "racers" && what != "laps") s.usageError();
  const rl::kits::RaceController& r = raceOf(s);
  const double actual = what == "racers" ? r.racerCount() : r.lapCount();
  const CmpOp op = parseOp(a[1]);
  const double want = s.number(a[2], "the count");
  return {compareNumbers(actual, op, want), "race " + what + " " + opText(op) + " " + a[2].text,
          rl::plainInt(int(actual))};
}

// Both entries can be called `race` because commands and expectation forms are kept in separate
// tables.
const bool registered = [] {
  registerCommand("race", race, "race finish RANK | race results",
                  "the player's racer finishes now at RANK (1 = first), or the race shows its results",
                  "race finish 2");
  registerExpectation("race", raceCount, "race racers|laps OP N", "race racers == 4");
  return true;
}();

}  // namespace

}  // namespace rl::app
