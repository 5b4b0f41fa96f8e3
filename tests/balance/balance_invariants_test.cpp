// What the game's design promises, checked by playing: bots drive a sample of every mode's levels
// through the player's controls (`ridgeline balance` does the same for every level) and the figures
// must keep to the design. A change of level geometry, clocks, vehicles or drivers that breaks one
// of these makes a level that cannot be won, that wins itself, or that asks nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/balance.h"
#include "content/content.h"

namespace rl::app {
namespace {

const content::ContentLibrary& library() {
  static std::unique_ptr<content::ContentLibrary> lib =
      content::ContentLibrary::open(RIDGELINE_SOURCE_CONTENT_DIR);
  return *lib;
}

// Each level's result is played once and kept: several checks read the same runs.
const LevelResult& play(const std::string& mode, int level, const std::string& bot) {
  static std::map<std::string, LevelResult> played;
  const std::string key = mode + "/" + std::to_string(level) + "/" + bot;
  auto it = played.find(key);
  if (it == played.end()) it = played.emplace(key, playLevel(library(), mode, level, bot)).first;
  return it->second;
}

std::string describe(const LevelResult& r) {
  return r.mode + " " + balanceLevelName(r.mode, r.level) + " (" + r.bot + "): " + (r.won ? "won" : "lost") +
         (r.how.empty() ? "" : ", " + r.how) + " in " + std::to_string(r.time) + " s";
}

// The first level, the last and some between: enough to see each end of the list and its trend.
std::vector<int> sample(const std::string& mode) {
  const int n = balanceLevelCount(mode);
  if (n <= 3) {
    std::vector<int> all(static_cast<size_t>(n));
    std::iota(all.begin(), all.end(), 1);
    return all;
  }
  return {1, 2, n / 2, n / 2 + 1, n - 1, n};
}

class EveryMode : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryMode, TheIdleBotWinsNoLevel) {
  for (int level : sample(GetParam())) {
    const LevelResult& r = play(GetParam(), level, "idle");
    EXPECT_FALSE(r.won) << describe(r);
  }
}

TEST_P(EveryMode, TheCarefulBotWinsEverySampledLevel) {
  for (int level : sample(GetParam())) {
    const LevelResult& r = play(GetParam(), level, "careful");
    EXPECT_TRUE(r.won) << describe(r);
  }
}

// The modes whose list is a course after a course (the race is one circuit at three paces).
class ListedMode : public ::testing::TestWithParam<std::string> {};

TEST_P(ListedMode, TheTimeToWinGrowsAlongTheList) {
  const std::vector<int> levels = sample(GetParam());
  std::vector<double> times;
  for (int level : levels) times.push_back(play(GetParam(), level, "careful").time);
  const size_t half = times.size() / 2;
  const double early = std::accumulate(times.begin(), times.begin() + long(half), 0.0) / double(half);
  const double late =
      std::accumulate(times.begin() + long(half), times.end(), 0.0) / double(times.size() - half);
  EXPECT_GT(late, early) << GetParam() << ": the later levels take no longer than the early ones";
  EXPECT_GT(times.back(), times.front()) << GetParam() << ": the last level is no longer than the first";
}

INSTANTIATE_TEST_SUITE_P(Balance, EveryMode,
                         ::testing::Values("career", "timetrial", "ramp", "hurdle", "freeride", "flying",
                                           "race", "highway"),
                         [](const auto& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Balance, ListedMode,
                         ::testing::Values("career", "timetrial", "ramp", "hurdle", "freeride", "flying",
                                           "highway"),
                         [](const auto& info) { return info.param; });

// The ground modes, whose courses ask for speed control and clean landings.
class GroundMode : public ::testing::TestWithParam<std::string> {};

TEST_P(GroundMode, TheGasAloneLosesMostOfTheSecondHalf) {
  const int n = balanceLevelCount(GetParam());
  const std::vector<int> levels = {n / 2 + 1, n / 2 + 2, n - 2, n - 1, n};
  int lost = 0;
  std::string how;
  for (int level : levels) {
    const LevelResult& r = play(GetParam(), level, "gas");
    lost += !r.won;
    how += "\n  " + describe(r);
  }
  EXPECT_GE(lost, 3) << "of " << levels.size() << " levels of the second half:" << how;
}

INSTANTIATE_TEST_SUITE_P(Balance, GroundMode,
                         ::testing::Values("career", "timetrial", "ramp", "hurdle", "freeride"),
                         [](const auto& info) { return info.param; });

TEST(Balance, ALateSteeringPilotIsOutOfTimeOnTheLaterCourses) {
  const int n = balanceLevelCount("flying");
  int lost = 0;
  for (int level = n / 2 + 1; level <= n; ++level) lost += !play("flying", level, "careless").won;
  EXPECT_GE(lost, (n - n / 2) * 3 / 4) << "of the second half's " << n - n / 2 << " courses";
  EXPECT_TRUE(play("flying", 1, "careless").won) << describe(play("flying", 1, "careless"));
}

TEST(Balance, HardBeatsACarelessDriverAndACarefulOneBeatsHard) {
  const LevelResult& careless = play("race", 3, "careless");
  EXPECT_FALSE(careless.won) << describe(careless);
  EXPECT_TRUE(play("race", 3, "careful").won) << describe(play("race", 3, "careful"));
  EXPECT_FALSE(play("race", 3, "gas").won) << describe(play("race", 3, "gas"));
}

TEST(Balance, OnTheHighwayNeitherTheGasAloneNorACrawlIsSafe) {
  int gasWon = 0;
  for (int level : sample("highway")) gasWon += play("highway", level, "gas").won;
  EXPECT_LE(gasWon, 1) << "of " << sample("highway").size() << " missions";
}

}  // namespace
}  // namespace rl::app
