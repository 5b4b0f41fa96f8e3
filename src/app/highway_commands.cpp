// The highway kit's scenario command: `highway die KEY=VALUE ...` ends the run now with the given
// statistics, as if the player had crashed there.
#include <cmath>
#include <string>

#include "app/errors.h"
#include "app/scenario.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_player.h"

namespace rl::app {

namespace {

// Used both for the registration and inside the error messages below, so a new key has to be added
// here and in the chain of comparisons in die.
constexpr const char* kUsage =
    "highway die [score=N] [distance=N] [nearmiss=N] [highspeed=N] [opposite=N] [coins=N] [destroyed=N] "
    "[won=yes|no]";

// The copied token gets only the part after the "=", so the number parser sees "1.2" rather than
// "distance=1.2". Infinity and NaN need the explicit check, since NaN is not below zero either.
float amount(Scenario& s, const Token& word, const std::string& key, const std::string& value) {
  Token t = word;
  t.text = value;
  const double v = s.number(t, key);
  if (!std::isfinite(v) || v < 0) throw UsageError(key + " must be a number >= 0, not '" + value + "'");
  return float(v);
}

// The same for the statistics the player keeps as int: a fraction is no valid count.
int count(Scenario& s, const Token& word, const std::string& key, const std::string& value) {
  Token t = word;
  t.text = value;
  const int v = s.wholeNumber(t, key);
  if (v < 0) throw UsageError(key + " must be a whole number >= 0, not '" + value + "'");
  return v;
}

void die(Scenario& s, const Args& a) {
  if (a.empty() || a[0].text != "die") s.usageError();
  kits::HighwayGameplay* g = kits::HighwayGameplay::instance.get();
  if (!g)
    throw ScriptError("highway die: no highway run in scene " + (s.engine().activeSceneName().empty()
                                                                     ? std::string("(none)")
                                                                     : s.engine().activeSceneName()));
  kits::HighwayPlayer* p = g->playerHandler();
  if (!p) throw ScriptError("highway die: the highway run has no player (HighwayGameplay.player)");

  // Read every word first: a mistake changes nothing.
  struct {
    // Filled by position from the player, so the order of these members must match the initializer
    // list. Starting from the run's present values is what lets a key that is not given keep its
    // value.
    float score, distance;
    int nearMiss;
    float highSpeed, opposite;
    int coins, destroyed;
  } next{p->score, p->distance, p->nearMiss, p->highSpeed, p->opposite, p->coins, p->destroyed};
  bool won = g->missionWon;
  // Word 0 is "die" itself. A key given twice takes its last value.
  for (size_t i = 1; i < a.size(); ++i) {
    const std::string& w = a[i].text;
    // Splits at the first "=": in "distance=1.2" it is at index 8, giving "distance" and "1.2". A
    // word in quotes is refused even when it contains one.
    const size_t eq = w.find('=');
    if (eq == std::string::npos || a[i].quoted)
      throw UsageError("'" + w + "' is not KEY=VALUE; usage: " + kUsage);
    const std::string key = w.substr(0, eq), value = w.substr(eq + 1);
    if (key == "score")
      next.score = amount(s, a[i], key, value);
    else if (key == "distance")
      next.distance = amount(s, a[i], key, value);
    else if (key == "highspeed")
      next.highSpeed = amount(s, a[i], key, value);
    else if (key == "opposite")
      next.opposite = amount(s, a[i], key, value);
    else if (key == "nearmiss")
      next.nearMiss = count(s, a[i], key, value);
    else if (key == "coins")
      next.coins = count(s, a[i], key, value);
    else if (key == "destroyed")
      next.destroyed = count(s, a[i], key, value);
    else if (key == "won") {
      if (value != "yes" && value != "no") throw UsageError("won is yes or no, not '" + value + "'");
      won = value == "yes";
    } else {
      throw UsageError("highway die has no key '" + key + "'; usage: " + kUsage);
    }
  }
  // Every word has been accepted by now, so the statistics change together or not at all.
  p->score = next.score;
  p->distance = next.distance;
  p->nearMiss = next.nearMiss;
  p->highSpeed = next.highSpeed;
  p->opposite = next.opposite;
  p->coins = next.coins;
  p->destroyed = next.destroyed;
  // The outcome and the statistics must be in place before endRun, which is called last to close
  // the run with them.
  g->missionWon = won;
  g->endRun("ended by highway die");
}

// Registration happens as a side effect of initializing this constant at program start; its value
// is not read here.
const bool registered = registerCommand(
    "highway", die, kUsage, "end the highway run now with these statistics (others keep the run's)");

}  // namespace

}  // namespace rl::app
