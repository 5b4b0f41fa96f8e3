// What scripts, the prompt and the command line may not do: runs past the stated maximum, bytes a
// plain-text script never holds, folders named as scripts, runaway words in messages, and whole
// numbers that must compare exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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
#include "engine/store.h"

namespace rl::app {
namespace {

using Outcome = ScriptResult::Outcome;

// Each script gets a session of its own, so no setting or frame count carries over from one case
// to the next; the content library is shared. The printed output is dropped and the result alone
// is returned. The name t.scn is what messages put before the line number.
ScriptResult runText(const std::string& script) {
  static auto lib = content::ContentLibrary::open(RIDGELINE_FIXTURES "/app_probe");
  std::ostringstream out;
  SessionOptions so;
  // The session is given a pointer, so the stream is declared before it and outlives it.
  so.out = &out;
  Session s(*lib, std::move(so));
  std::istringstream in(script);
  return runScript(s, in, "t.scn");
}

// The script is a std::string rather than a character pointer because one row holds a NUL and
// another runs past 2 MB.
struct LimitCase {
  const char* name;
  std::string script;
  Outcome outcome;
  // An empty part is found in any text, so the row that passes can leave it empty.
  std::string message;  // a part of the message
};

// GoogleTest finds this overload by the argument's type and prints the name alone. Otherwise a
// failure could print the bytes of the whole case, the 2 MB script among them.
void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << c.name;
}

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, EndAsExpected) {
  const LimitCase& c = GetParam();
  const ScriptResult r = runText(c.script);
  EXPECT_EQ(r.outcome, c.outcome) << r.message;
  // The outcome is not enough: a script can end in an error for some other reason, and the text
  // shows that the limit meant here was the one met.
  EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
}

// With bogus before it the word has 505 characters, or 507 with its two quotes, which is the count
// the message gives. What is kept of it is the opening quote, the 5 letters of bogus and 69 of
// these: 75 characters.
const std::string kLongWord(500, 'x');

INSTANTIATE_TEST_SUITE_P(
    Table, Limits,
    ::testing::Values(
        LimitCase{"frames_at_the_limit_is_refused_past_it", "frames 216001\n", Outcome::Error,
                  "t.scn:1: the frame count is at most 216000 (an hour of play), not 216001"},
        LimitCase{"frames_past_an_int", "frames 2147483648\n", Outcome::Error,
                  "t.scn:1: the frame count is at most 216000 (an hour of play), not 2147483648"},
        LimitCase{"frames_past_any_number", "frames 99999999999999999999\n", Outcome::Error,
                  "t.scn:1: the frame count is at most 216000 (an hour of play), not "
                  "99999999999999999999"},
        LimitCase{"frames_far_below_zero", "frames -99999999999999999999\n", Outcome::Error,
                  "t.scn:1: the frame count must not be negative"},
        LimitCase{"until_within_past_any_float", "until timescale == 5 within 1e300\n", Outcome::Error,
                  "t.scn:1: the time limit is at most 3600 s, not 1e300"},
        LimitCase{"a_number_past_any_float", "pref set Speed float 1e300\n", Outcome::Error,
                  "t.scn:1: a float value is out of range (at most about 3.4e38"},
        LimitCase{"a_line_past_the_most", "frames 1\n# " + std::string(2 << 20, 'x') + "\n", Outcome::Error,
                  "t.scn:2: the line is longer than 1 MB"},
        LimitCase{"wait_that_would_overflow_the_frame_count", "wait 1e30\n", Outcome::Error,
                  "t.scn:1: the time is at most 3600 s, not 1e30"},
        LimitCase{"until_within_past_the_limit", "until timescale == 5 within 3600.5\n", Outcome::Error,
                  "t.scn:1: the time limit is at most 3600 s, not 3600.5"},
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
                  Outcome::Failed, "t.scn:4: expected pref TotalCoins == 2147483600, got 2147483630"}),
    [](auto& i) { return std::string(i.param.name); });

// These cases run the program itself and look at its exit status and its output, since the
// mistakes are in the arguments and not in a script.
TEST(CommandLineLimits, MistakesNameWhatIsWrong) {
  using apptest::has;
  using apptest::ridgeline;
  const std::string content = std::string(RIDGELINE_FIXTURES) + "/app_cli/content";
  // The seed 4294967296 is 2 to the 32nd, one more than 32 bits hold, and neither it nor -1 may
  // wrap round to a seed that fits. /dev/zero has no line end and no end of file, so the cap on a
  // line is what stops that run. /proc/self/mem opens but fails at the first read, which must not
  // be taken for the end of an empty script. A mistake in the arguments gives 2, the save that is
  // a device gives 1.
  const struct {
    std::string args;
    int status;
    std::string says;
  } cases[] = {
      {"--bogus", 2, "ridgeline: unknown option '--bogus'"},
      {"run --bogus x.scn", 2, "ridgeline: unknown option '--bogus'"},
      {"play --save \"\"", 2, "the save path is empty"},
      {"play --record \"\"", 2, "the record path is empty"},
      {"monkey --seed 4294967296", 2, "the seed is a whole number from 0 to 4294967295, not '4294967296'"},
      {"monkey --seed -1", 2, "the seed is a whole number from 0 to 4294967295, not '-1'"},
      {"play --content " + content + " --save /dev/null", 1,
       "save /dev/null is a character device, not a file"},
      {"run --content " + content + " /dev/zero", 2, "/dev/zero:1: the line is longer than 1 MB"},
      {"run --content " + content + " /proc/self/mem", 2, "/proc/self/mem:1: the input could not be read"},
      {"run --content " + content + " " + RIDGELINE_FIXTURES, 2, "is a folder, not a script"},
  };
  for (const auto& c : cases) {
    const apptest::Ran r = ridgeline(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_TRUE(has(r.out, c.says)) << c.args << "\n" << r.out;
    // A run that reported the mistake and then went on to count its scripts as passed would print
    // this summary.
    EXPECT_FALSE(has(r.out, " passed, 0 failed")) << c.args << "\n" << r.out;
  }
}

// Input to the prompt: a line past the most stops the session (saved all the same), and a NUL that
// a word carries is shown in the message, not taken for its end.
TEST(CommandLineLimits, ThePromptsInputIsCappedAndShownWhole) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ridgeline-prompt-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string play = "play --content " + std::string(RIDGELINE_FIXTURES) + "/app_cli/content --save " +
                           (dir / "s.db").string();
  // Three megabytes of NUL with no line end are a single line to the reader. The message must name
  // the length, which shows that the cap is applied before the content is looked at.
  apptest::Ran r = apptest::ridgeline(play, std::string(3 << 20, '\0'));
  // The output is cut to 500 characters here so that a failure does not print megabytes.
  EXPECT_EQ(r.status, 2) << r.out.substr(0, 500);
  EXPECT_TRUE(apptest::has(r.out, "line 1 of the input: the line is longer than 1 MB"))
      << r.out.substr(0, 500);
  EXPECT_TRUE(apptest::has(r.out, "Saved to ")) << r.out.substr(0, 500);
  // This second session opens the save that the first one left. The s suffix carries the NUL into
  // the input, and the message must show it as a backslash and a zero with Bar still behind it.
  r = apptest::ridgeline(play, "press Foo\0Bar\nquit\n"s);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(apptest::has(r.out, "no object named 'Foo\\0Bar'")) << r.out;
  fs::remove_all(dir);
}

// The record is written over what it names: never the save, nor a file the save keeps beside it,
// by any of their names.
TEST(CommandLineLimits, ARecordThatWouldOverwriteTheSaveIsRefused) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ridgeline-record-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string save = (dir / "r.db").string();
  const std::string play =
      "play --content " + std::string(RIDGELINE_FIXTURES) + "/app_cli/content --save " + save;
  // This run makes the save. Without it there would be no file to link to below, and no bytes to
  // compare with afterwards.
  ASSERT_EQ(apptest::ridgeline(play, "quit\n").status, 0);
  // A hard link is a second name for the same file, so comparing paths, even cleaned ones, would
  // not find it out.
  fs::create_hard_link(save, dir / "link.db");
  std::ifstream before(save, std::ios::binary);
  // The extra parentheses round the first iterator keep the line from being read as the
  // declaration of a function.
  const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
  // The first three rows reach the save itself: by its own name, by the hard link and by a path
  // with a needless dot in it. The others are the save's name with an ending, and need not exist
  // yet to be refused.
  const struct {
    std::string record;
    std::string says;
  } cases[] = {
      {save, "is the save itself"},
      {(dir / "link.db").string(), "is the save itself"},
      {(dir / "." / "r.db").string(), "is the save itself"},
      {save + "-wal", "would overwrite the save's log"},
      {save + "-shm", "would overwrite the save's shared memory"},
      {save + "-journal", "would overwrite the save's journal"},
      {save + ".lock", "would overwrite the save's lock file"},
  };
  for (const auto& c : cases) {
    const apptest::Ran r = apptest::ridgeline(play + " --record " + c.record, "quit\n");
    EXPECT_EQ(r.status, 2) << c.record << "\n" << r.out;
    EXPECT_TRUE(apptest::has(r.out, c.says)) << c.record << "\n" << r.out;
  }
  // Seven refused runs must leave the save byte for byte as it was, so the refusal has to come
  // before the record is opened for writing.
  std::ifstream after(save, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
  // Nor may a refused record leave a file of its own under the log's name.
  EXPECT_FALSE(fs::exists(save + "-wal"));
  // Beside it, a record anywhere else is written.
  const apptest::Ran ok =
      apptest::ridgeline(play + " --record " + (dir / "session.scn").string(), "frames 2\nquit\n");
  EXPECT_EQ(ok.status, 0) << ok.out;
  EXPECT_TRUE(fs::exists(dir / "session.scn"));
  fs::remove_all(dir);
}

// An unreadable save under --fresh goes aside once, with its log files, and the game starts on an
// empty save in its place.
TEST(SaveLimits, FreshOnAnUnreadableSaveMovesItAsideOnceWithItsLogFiles) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ridgeline-fresh-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path save = dir / "save.db";
  // Plain text in place of a save. Each of these streams is a temporary, so the three files are
  // closed and complete before the program starts.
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
  // No file may carry before-fresh in its name: the unreadable save must not be set aside a second
  // time under that name.
  for (const std::string& n : names) EXPECT_EQ(n.find("before-fresh"), std::string::npos) << n;
  // The new ending goes before -wal and -shm, as in save.db.unreadable-1-wal, so the log files
  // still bear the name of the save they belong to.
  for (const char* side : {"", "-wal", "-shm"})
    EXPECT_TRUE(fs::exists(save.string() + ".unreadable-1" + side)) << side;
  EXPECT_FALSE(fs::exists(save.string() + ".unreadable-2"));
  std::ifstream moved(save.string() + ".unreadable-1-wal");
  std::string text((std::istreambuf_iterator<char>(moved)), std::istreambuf_iterator<char>());
  // The old text shows that the log was moved, not replaced by a new file of the same name.
  EXPECT_EQ(text, "stale log");
  fs::remove_all(dir);
}

// A balance below zero in a save (edited by hand, or left by a fault) is read as 0, with a log line,
// so that it grows from there rather than from below zero.
TEST(SaveLimits, ABalanceBelowZeroInASaveReadsAsZero) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ridgeline-balance-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string save = (dir / "save.db").string();
  {
    // The block closes the store before the program opens the same file, and its values are
    // written by then.
    auto store = ProgressStore::openFile(save);
    // The lowest int is the hard case, because its positive counterpart does not fit in an int.
    // Coins at 7 is the control: a balance that is not below zero must come through unchanged.
    store->setInt("TotalCoins", INT_MIN);
    store->setInt("TotalGems", -5);
    store->setInt("Currency", -1);
    store->setInt("Coins", 7);
  }
  // The run is verbose so that the log lines looked for below reach the output.
  const apptest::Ran r = apptest::ridgeline(
      "play --verbose --content " + std::string(RIDGELINE_FIXTURES) + "/app_cli/content --save " + save,
      "expect pref TotalCoins == 0\nexpect pref TotalGems == 0\nexpect pref Currency == 0\n"
      "expect pref Coins == 7\nquit\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(apptest::has(r.out, "failed")) << r.out;
  EXPECT_TRUE(apptest::has(r.out, "TotalCoins = -2147483648, below zero: read as 0")) << r.out;
  EXPECT_TRUE(apptest::has(r.out, "TotalGems = -5, below zero: read as 0")) << r.out;
  // Opened again after the program has ended, the file itself must hold 0, not just the value the
  // game worked with.
  EXPECT_EQ(ProgressStore::openFile(save)->getInt("TotalCoins"), 0) << "the repair was not saved";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace rl::app
