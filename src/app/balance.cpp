/*
 * Plays levels with bots and reports how they went, as markdown tables or JSON. runBalance checks
 * the whole request first, lays it out as a list of jobs, then hands them one at a time to
 * playLevel, which picks the player for the mode. The results are held until the last job is done,
 * so a job that throws ends the run with its error and no report. The small helpers in the balance
 * namespace drive one session and look up its scene objects.
 */
#include "app/balance.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "app/balance_internal.h"
#include "app/bots/bots.h"
#include "app/bots/pad.h"
#include "app/targets.h"
#include "content/content.h"

namespace rl::app {

namespace balance {

// The options are built inside the initializer because the session takes them at construction.
// They hold a pointer to this object's log, so what the session prints stays out of the report.
Game::Game(const content::ContentLibrary& lib)
    : session(lib, [this] {
        SessionOptions so;
        so.out = &log;
        return so;
      }()) {}

// Goes through the same resolveKey as getInt, so a key written here is read back under the same
// stored name.
void Game::setInt(const std::string& key, int v) {
  engine().store().setInt(resolveKey(engine(), key), v);
}

int Game::getInt(const std::string& key) {
  return engine().store().getInt(resolveKey(engine(), key));
}

// Tests done before each frame and once more after the limit, so a condition met by the very last
// frame still counts. With an empty done it plays out the seconds and returns false.
bool Game::runUntil(double seconds, const std::function<bool()>& done) {
  const double end = engine().time.realTime + seconds;
  // Game time stands still under a result screen; real time does not, so the limit is real time.
  while (engine().time.realTime < end) {
    if (done && done()) return true;
    session.frame();
  }
  return done && done();
}

// For objects a mode can't go on without: the exception names the mode and path, and runBalance
// turns it into an error line and exit code 2.
GameObject* need(Engine& e, const std::string& path, const char* mode) {
  if (GameObject* g = bots::findPath(e, path)) return g;
  throw std::runtime_error(std::string(mode) + ": the scene has no " + path);
}

// A missing object and an inactive one both give false, so it can be asked at any time without a
// throw.
bool shown(Engine& e, const std::string& path) {
  GameObject* g = bots::findPath(e, path);
  return g && g->activeInHierarchy();
}

}  // namespace balance

// The order here is the order of play and of the tables when no mode is given. Each name needs a
// count in balanceLevelCount, which runBalance calls outside its try block.
const std::vector<std::string>& balanceModes() {
  static const std::vector<std::string> modes = {"career",   "timetrial", "ramp", "hurdle",
                                                 "freeride", "flying",    "race", "highway"};
  return modes;
}

int balanceLevelCount(const std::string& mode) {
  if (mode == "career" || mode == "timetrial") return 20;
  if (mode == "ramp" || mode == "flying") return 15;
  if (mode == "hurdle" || mode == "freeride" || mode == "highway") return 10;
  if (mode == "race") return 3;
  throw std::invalid_argument("no mode is named '" + mode + "'");
}

// Race level 2 reads "medium"; a race level outside 1 to 3 falls back to its number, so the array
// is never read out of bounds.
std::string balanceLevelName(const std::string& mode, int level) {
  if (mode == "race") {
    static const char* const names[] = {"easy", "medium", "hard"};
    return level >= 1 && level <= 3 ? names[level - 1] : std::to_string(level);
  }
  return std::to_string(level);
}

LevelResult playLevel(const content::ContentLibrary& lib, const std::string& mode, int level,
                      const std::string& bot, const BalanceRun& run) {
  // Also rejects an unknown mode, by throwing, before anything is played.
  const int count = balanceLevelCount(mode);
  if (level < 1 || level > count)
    throw std::invalid_argument(mode + " has levels 1 to " + std::to_string(count) + ", not " +
                                std::to_string(level));
  const auto& names = bots::botNames();
  if (std::find(names.begin(), names.end(), bot) == names.end())
    throw std::invalid_argument("no bot is named '" + bot + "' (bots: idle, gas, careless, careful)");
  if (mode == "flying") return balance::playFlying(lib, level, bot, run);
  if (mode == "race") return balance::playRace(lib, level, bot, run);
  if (mode == "highway") return balance::playHighway(lib, level, bot, run);
  // Takes the five modes left over: career, timetrial, ramp, hurdle and freeride.
  return balance::playGround(lib, mode, level, bot, run);
}

namespace {

std::string clockText(const std::optional<double>& c) {
  if (!c) return "-";
  char buf[32];
  // A clock run out reads 0, however far past 0 the last frame took it.
  std::snprintf(buf, sizeof buf, "%.0f s", std::max(0.0, std::round(*c)));
  return buf;
}

std::string secondsText(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

void printTable(std::ostream& out, const std::string& mode, const std::vector<LevelResult>& rows) {
  const bool fly = mode == "flying", race = mode == "race", hw = mode == "highway";
  out << "\n## " << mode << "\n\n";
  out << "| level | bot | result | time (s) | clock left | ";
  if (fly)
    out << "rings |\n|---|---|---|---|---|---|\n";
  else if (race)
    out << "place |\n|---|---|---|---|---|---|\n";
  else if (hw)
    out << "coins |\n|---|---|---|---|---|---|\n";
  else
    out << "falls | stars | coins | gems |\n|---|---|---|---|---|---|---|---|---|\n";
  for (const LevelResult& r : rows) {
    out << "| " << balanceLevelName(mode, r.level) << " | " << r.bot << " | " << (r.won ? "won" : "lost")
        << (r.how.empty() || r.how == "finished" ? "" : " (" + r.how + ")") << " | " << secondsText(r.time)
        << " | " << clockText(r.clockLeft) << " | ";
    if (fly)
      out << r.rings << "/" << r.ringsTotal << " |\n";
    else if (race)
      out << r.rank << " |\n";
    else if (hw)
      out << r.coins << " |\n";
    else
      out << r.falls << " | " << r.stars << " | " << r.coins << " | " << r.gems << " |\n";
  }
}

nlohmann::json toJson(const LevelResult& r) {
  nlohmann::json j = {{"mode", r.mode},   {"level", r.level}, {"bot", r.bot},
                      {"won", r.won},     {"how", r.how},     {"time", std::round(r.time * 10) / 10},
                      {"falls", r.falls}, {"stars", r.stars}, {"coins", r.coins},
                      {"gems", r.gems}};
  // Rounded to tenths, so 12.34 becomes 12.3. A level without a clock gives null, so the field is
  // present in each record.
  j["clockLeft"] = r.clockLeft ? nlohmann::json(std::round(*r.clockLeft * 10) / 10) : nlohmann::json();
  if (r.mode == "race") j["place"] = r.rank;
  if (r.mode == "flying") j["rings"] = {r.rings, r.ringsTotal};
  return j;
}

}  // namespace

// Returns 0 when every job was played, whether won or lost, and 2 for a bad request or a job that
// threw. Error messages go to out, not to progress.
int runBalance(const content::ContentLibrary& lib, const BalanceOptions& opt, std::ostream& out,
               std::ostream& progress) {
  std::vector<std::string> modes;
  if (opt.mode.empty()) {
    modes = balanceModes();
  } else {
    const auto& all = balanceModes();
    if (std::find(all.begin(), all.end(), opt.mode) == all.end()) {
      out << "ridgeline balance: no mode is named '" << opt.mode
          << "' (modes: career, timetrial, ramp, hurdle, freeride, flying, race, highway)\n";
      return 2;
    }
    modes = {opt.mode};
  }
  std::vector<std::string> bots =
      opt.bots.empty() ? std::vector<std::string>{"careful", "gas", "idle"} : opt.bots;
  for (const std::string& b : bots) {
    const auto& names = bots::botNames();
    if (std::find(names.begin(), names.end(), b) == names.end()) {
      out << "ridgeline balance: no bot is named '" << b << "' (bots: idle, gas, careless, careful)\n";
      return 2;
    }
  }
  // With no mode given, flying is among the modes, so a vehicle above 2 is refused then too.
  for (const std::string& m : modes)
    if (m == "flying" && opt.vehicle > 2) {
      out << "ridgeline balance: the hangar has planes 0 to 2, not " << opt.vehicle << "\n";
      return 2;
    }
  struct Job {
    std::string mode;
    int level;
    std::string bot;
  };
  std::vector<Job> jobs;
  for (const std::string& m : modes) {
    const int count = balanceLevelCount(m);
    // Zero or less means no bound. An upper bound past the end is cut per mode: 9 to 15 plays 9 to
    // 15 in ramp but 9 to 10 in hurdle. A lower bound past the end is refused below, before any
    // job starts.
    const int from = opt.from > 0 ? opt.from : 1, to = opt.to > 0 ? std::min(opt.to, count) : count;
    if (opt.from > count) {
      out << "ridgeline balance: " << m << " has levels 1 to " << count << ", not " << opt.from << "\n";
      return 2;
    }
    // Bots are the inner loop, so the rows for one level stand together in the table for
    // comparison.
    for (int l = from; l <= to; ++l)
      for (const std::string& b : bots) jobs.push_back({m, l, b});
  }

  BalanceRun run;
  run.vehicle = opt.vehicle;
  if (opt.trace) run.trace = &progress;
  std::vector<LevelResult> results;
  nlohmann::json all = nlohmann::json::array();
  size_t done = 0;
  for (const Job& j : jobs) {
    if (opt.progress)
      progress << "\r[" << ++done << "/" << jobs.size() << "] " << j.mode << " "
               << balanceLevelName(j.mode, j.level) << " (" << j.bot << ")          " << std::flush;
    try {
      results.push_back(playLevel(lib, j.mode, j.level, j.bot, run));
    } catch (const std::exception& e) {
      if (opt.progress) progress << "\n";
      out << "ridgeline balance: " << j.mode << " " << balanceLevelName(j.mode, j.level) << " (" << j.bot
          << "): " << e.what() << "\n";
      return 2;
    }
  }
  if (opt.progress) progress << "\r" << std::string(60, ' ') << "\r" << std::flush;
  if (opt.json) {
    // One flat array over all modes, in the order played; the tables and win counts are skipped.
    for (const LevelResult& r : results) all.push_back(toJson(r));
    out << all.dump(1) << "\n";
    return 0;
  }
  for (const std::string& m : modes) {
    std::vector<LevelResult> rows;
    for (const LevelResult& r : results)
      if (r.mode == m) rows.push_back(r);
    printTable(out, m, rows);
    int won = 0;
    for (const std::string& b : bots) {
      int n = 0, w = 0;
      for (const LevelResult& r : rows)
        if (r.bot == b) ++n, w += r.won;
      // Here won counts the bots already printed, not victories: at 0 it picks the line break that
      // ends the table, after that a comma.
      out << (won++ ? ", " : "\n") << b << " won " << w << " of " << n;
    }
    out << "\n";
  }
  return 0;
}

}  // namespace rl::app
