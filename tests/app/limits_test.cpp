// What scripts, the prompt and the command line may not do: runs past the stated maximum, bytes a
// plain-text script never holds, folders named as scripts, runaway words in messages, and whole
// numbers that must compare exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;

#include "app/content_api.h"
#include "app/run_command.h"
#include "app/scenario.h"
#include "app/session.h"

namespace rl::app {
namespace {

using Outcome = ScriptResult::Outcome;

ScriptResult runText(const std::string& script) {
  static auto lib = content::ContentLibrary::open(RIDGELINE_FIXTURES "/app_probe");
  std::ostringstream out;
  SessionOptions so;
  so.out = &out;
  Session s(*lib, std::move(so));
  std::istringstream in(script);
  return runScript(s, in, "t.scn");
}

struct LimitCase {
  const char* name;
  std::string script;
  Outcome outcome;
  std::string message;  // a part of the message
};

void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, EndAsExpected) {
  const LimitCase& c = GetParam();
  const ScriptResult r = runText(c.script);
  EXPECT_EQ(r.outcome, c.outcome) << r.message;
  EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
}

const std::string kLongWord(500, 'x');

INSTANTIATE_TEST_SUITE_P(
    Table, Limits,
    ::testing::Values(LimitCase{"frames_at_the_limit_is_refused_past_it", "frames 216001\n", Outcome::Error,
                                "t.scn:1: the frame count is at most 216000 (an hour of play), not 216001"},
                      LimitCase{"frames_past_an_int", "frames 2147483648\n", Outcome::Error,
                                "t.scn:1: the frame count must be a whole number, not '2147483648'"},
                      LimitCase{"wait_that_would_overflow_the_frame_count", "wait 1e30\n", Outcome::Error,
                                "t.scn:1: the time is at most 3600 s, not 1e30"},
                      LimitCase{"until_within_past_the_limit", "until timescale == 5 within 3600.5\n",
                                Outcome::Error, "t.scn:1: the time limit is at most 3600 s, not 3600.5"},
                      LimitCase{"drive_past_the_limit", "drive 7200\n", Outcome::Error,
                                "t.scn:1: the time is at most 3600 s"},
                      LimitCase{"byte_order_mark_is_skipped",
                                "\xEF\xBB\xBF"
                                "frames 1\nexpect timescale == 1\n",
                                Outcome::Passed, ""},
                      LimitCase{"nul_byte", "frames 1\nframes\0 1\n"s, Outcome::Error,
                                "t.scn:2: a NUL byte at column 7: a script is plain text"},
                      LimitCase{"runaway_word_is_cut", "bogus" + kLongWord + "\n", Outcome::Error,
                                "unknown command 'bogus" + kLongWord.substr(0, 69) + "...(507 characters)"},
                      LimitCase{"whole_numbers_compare_exactly_at_the_top_of_the_range",
                                "pref set TotalCoins int 2147483630\nexpect pref TotalCoins >= 2147483600\n"
                                "expect pref TotalCoins > 2147483629\nexpect pref TotalCoins == 2147483600\n",
                                Outcome::Failed,
                                "t.scn:4: expected pref TotalCoins == 2147483600, got 2147483630"}),
    [](auto& i) { return std::string(i.param.name); });

TEST(CommandLineLimits, MistakesNameWhatIsWrong) {
  using apptest::has;
  using apptest::ridgeline;
  const std::string content = std::string(RIDGELINE_FIXTURES) + "/app_cli/content";
  const struct {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--bogus", 2, "ridgeline: unknown option '--bogus'"},
      {"run --bogus x.scn", 2, "ridgeline: unknown option '--bogus'"},
      {"play --save \"\"", 2, "the save path is empty"},
      {"run --content " + content + " " + RIDGELINE_FIXTURES, 2, "is a folder, not a script"},
  };
  for (const auto& c : cases) {
    const apptest::Ran r = ridgeline(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_TRUE(has(r.out, c.says)) << c.args << "\n" << r.out;
  }
}

// An unreadable save under --fresh goes aside once, with its log files, and the game starts on an
// empty save in its place.
TEST(SaveLimits, FreshOnAnUnreadableSaveMovesItAsideOnceWithItsLogFiles) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ridgeline-fresh-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path save = dir / "save.db";
  std::ofstream(save) << "this is not a save";
  std::ofstream(save.string() + "-wal") << "stale log";
  std::ofstream(save.string() + "-shm") << "stale index";
  const apptest::Ran r = apptest::ridgeline("play --content " + std::string(RIDGELINE_FIXTURES) +
                                                "/app_cli/content --fresh --save " + save.string(),
                                            "quit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(apptest::has(r.out, "it was moved to " + save.string() + ".unreadable-1")) << r.out;
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) EXPECT_EQ(n.find("before-fresh"), std::string::npos) << n;
  for (const char* side : {"", "-wal", "-shm"})
    EXPECT_TRUE(fs::exists(save.string() + ".unreadable-1" + side)) << side;
  EXPECT_FALSE(fs::exists(save.string() + ".unreadable-2"));
  std::ifstream moved(save.string() + ".unreadable-1-wal");
  std::string text((std::istreambuf_iterator<char>(moved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "stale log");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rl::app
