// The built `ridgeline` command: exit statuses, messages, and each subcommand on fixture content.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/run_command.h"
#include "engine/store.h"

namespace {

namespace fs = std::filesystem;
using rl::apptest::has;
using rl::apptest::Ran;
using rl::apptest::ridgeline;

// The fixture folder is a macro set by the build, so the tests don't depend on the directory they
// are started from.
const std::string kFixtures = RIDGELINE_FIXTURES;
const std::string kContent = kFixtures + "/app_cli/content";
const std::string kScripts = kFixtures + "/app_cli/scripts";

// A scratch folder that lasts as long as the test's scope. The process id keeps test processes
// running side by side apart, and the counter separates folders within one process.
class TempDir {
 public:
  TempDir()
      : path_(fs::temp_directory_path() /
              ("ridgeline-cli-" + std::to_string(::getpid()) + "-" + std::to_string(next_++))) {
    // A folder left by an earlier process with the same id would bring old saves into the test, so
    // it is cleared first.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  static inline int next_ = 0;
  fs::path path_;
};

// One `run` call: the scripts given in order, the exit status expected, and lines the output must
// contain.
struct RunCase {
  const char* name;
  std::vector<std::string> files;
  int status;
  std::vector<std::string> lines;
};

class Run : public ::testing::TestWithParam<RunCase> {};

// The exit status is that of the worst script: 0 when all pass, 1 for a failed expectation, 2 for
// a script that could not be carried out. The order of the scripts doesn't matter: fail, pass,
// error gives 2.
TEST_P(Run, ExitsWithTheWorstOutcome) {
  const RunCase& c = GetParam();
  std::string args = "run --content " + kContent;
  // The missing script is passed without a folder, because the message expected for it repeats the
  // path just as it was given.
  for (auto& f : c.files) args += " " + (f == "missing.scn" ? f : kScripts + "/" + f);
  Ran r = ridgeline(args);
  EXPECT_EQ(r.status, c.status) << r.out;
  // The added newline pins the end of the line, so a message with extra text after it doesn't
  // count as a match.
  for (auto& line : c.lines) EXPECT_TRUE(has(r.out, line + "\n")) << line << "\n---\n" << r.out;
}

// The summary line has no separate count for errors: a script in error is counted as failed, so
// fail, pass and error together read "1 passed, 2 failed".
INSTANTIATE_TEST_SUITE_P(
    Files, Run,
    ::testing::Values(
        RunCase{"pass", {"pass.scn"}, 0, {"1 passed, 0 failed"}},
        RunCase{"fail",
                {"fail.scn"},
                1,
                {kScripts + "/fail.scn:3: expected value Box == on, got off", "0 passed, 1 failed"}},
        RunCase{"error",
                {"error.scn"},
                2,
                {kScripts + "/error.scn:2: 'Canvas/Box' is a toggle, not a button: write toggle Box on|off",
                 "0 passed, 1 failed"}},
        RunCase{"pass_and_fail", {"pass.scn", "fail.scn"}, 1, {"1 passed, 1 failed"}},
        RunCase{"error_outweighs_failure", {"fail.scn", "pass.scn", "error.scn"}, 2, {"1 passed, 2 failed"}},
        RunCase{"missing_file",
                {"missing.scn"},
                2,
                {"missing.scn: cannot open the script", "0 passed, 1 failed"}}),
    [](auto& i) { return std::string(i.param.name); });

TEST(CommandLine, MistakesPrintUsageAndExit2) {
  // In turn: no command, an unknown one, `run` without a script, an unknown option, a content
  // folder that doesn't exist, `inspect` without a scene, and `--save` without its value.
  for (const std::string& args : std::vector<std::string>{
           "", "bogus", "run", "run --frobnicate " + kScripts + "/pass.scn",
           "run --content /no/such/dir " + kScripts + "/pass.scn", "inspect", "play --save"}) {
    Ran r = ridgeline(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    EXPECT_TRUE(has(r.out, "Usage")) << args << "\n" << r.out;
  }
  EXPECT_TRUE(has(ridgeline("bogus").out,
                  "ridgeline: unknown command 'bogus' (commands: play, serve, run, demo, inspect, monkey, "
                  "balance, export-web, help)\n"));
}

TEST(CommandLine, VersionAndHelp) {
  Ran v = ridgeline("--version");
  EXPECT_EQ(v.status, 0);
  // The whole output is compared, so anything printed besides the version line fails the test.
  EXPECT_EQ(v.out, std::string("ridgeline ") + RIDGELINE_VERSION + "\n");
  Ran h = ridgeline("--help");
  EXPECT_EQ(h.status, 0);
  for (const char* sub : {"play", "run", "demo", "inspect"}) EXPECT_TRUE(has(h.out, sub)) << h.out;
}

TEST(CommandLine, BrokenContentIsAnError) {
  // The scripts folder exists but holds no build.json, so this gets past the check that a missing
  // folder fails and reaches the content loader, which reports its own error instead of the usage.
  Ran r = ridgeline("run --content " + kScripts + " " + kScripts + "/pass.scn");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(has(r.out, "content error: build.json: missing from the content folder")) << r.out;
}

TEST(CommandLine, VerboseEchoesCommands) {
  Ran r = ridgeline("run --verbose --content " + kContent + " " + kScripts + "/pass.scn");
  EXPECT_EQ(r.status, 0) << r.out;
  // The echo carries the frame and game time at which the command ran; the first command runs at
  // frame 0, before any time has passed.
  EXPECT_TRUE(has(r.out, "[frame 0, t=0.00s] press Go\n")) << r.out;
  EXPECT_TRUE(has(r.out, kScripts + "/pass.scn: passed\n")) << r.out;
}

TEST(Inspect, PrintsTheSceneTree) {
  Ran r = ridgeline("inspect --content " + kContent + " Start");
  EXPECT_EQ(r.status, 0) << r.out;
  // The leading spaces are part of what is checked: they show the depth of an object, its
  // components and their fields.
  for (const char* part : {"scene Start (build index 0)\n", "Canvas\n", "  Go\n", "    - Button\n",
                           "        onClick = ['Canvas/Box' -> Toggle.setIsOn(true)]\n", "    Label\n"})
    EXPECT_TRUE(has(r.out, part)) << part << "\n---\n" << r.out;
  // `--content` is accepted before the subcommand as well as after it.
  Ran before = ridgeline("--content " + kContent + " inspect Start");
  EXPECT_EQ(before.status, 0) << before.out;
  EXPECT_TRUE(has(before.out, "scene Start (build index 0)\n")) << before.out;
  // A subtree, cut at a depth: what lies deeper is named on one line.
  Ran sub = ridgeline("inspect --content " + kContent + " Start Canvas/Go --depth 0");
  EXPECT_EQ(sub.status, 0) << sub.out;
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // output begins with the subtree's heading and root.
  EXPECT_EQ(sub.out.rfind("scene Start (build index 0): Canvas/Go\nGo\n  - Button\n", 0), 0u) << sub.out;
  EXPECT_TRUE(has(sub.out, "  children: Label\n")) << sub.out;
  EXPECT_FALSE(has(sub.out, "Title")) << sub.out;
  // An unknown object path and an unknown scene both exit with 2; for the scene, the message also
  // lists those in the build.
  EXPECT_EQ(ridgeline("inspect --content " + kContent + " Start Nope").status, 2);
  Ran bad = ridgeline("inspect --content " + kContent + " Nowhere");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(has(bad.out, "scene 'Nowhere' is not in the build (Start, Next)")) << bad.out;
}

TEST(Demo, NarratesTheTourAndShowsTheScreen) {
  // Piped, the tour runs without pauses; its checks show only with --verbose.
  Ran r = ridgeline("demo --content " + kContent);
  EXPECT_EQ(r.status, 0) << r.out;
  // Narration, command and screen are searched for as one string, so they must follow each other
  // directly and in this order.
  const size_t say = r.out.find("The game opens on its first scene.\n  > launch\n[canvas] Canvas\n");
  const size_t ticked = r.out.find("GO ticks the box.\n  > press Go\n[canvas] Canvas\n");
  EXPECT_NE(say, std::string::npos) << r.out;
  EXPECT_NE(ticked, std::string::npos) << r.out;
  EXPECT_TRUE(has(r.out, "  [toggle] Box on (unclickable)\n")) << r.out;
  EXPECT_FALSE(has(r.out, "expect value Box")) << r.out;

  Ran verbose = ridgeline("demo --verbose --content " + kContent);
  EXPECT_EQ(verbose.status, 0) << verbose.out;
  EXPECT_TRUE(has(verbose.out, "] expect value Box == on\n")) << verbose.out;
}

// Three processes share one save file: the first writes it, the second reads it back and adds to
// it, and the third sets it aside.
TEST(Play, ReadsCommandsShowsTheScreenAndKeepsTheSave) {
  TempDir dir;
  const std::string save = dir / "save.db";
  const std::string args = "play --content " + kContent + " --save " + save;
  // At the prompt a bad command or a failed expectation is only reported: the session goes on to
  // press Go and still exits with 0, unlike `run`.
  Ran first =
      ridgeline(args + " --fresh", "press Nope\nexpect scene Next\npress Go\npref set Coins int 3\nquit\n");
  EXPECT_EQ(first.status, 0) << first.out;
  EXPECT_FALSE(has(first.out, "moved")) << first.out;  // there was no old save to move
  for (const char* part :
       {"[1] [button] Go \"GO\"\n", "> press Nope\nerror: no object named 'Nope' in scene Start\n",
        "failed: expected scene Next, got scene Start\n", "> press Go\n",
        "  [toggle] Box on (unclickable)\n"})
    EXPECT_TRUE(has(first.out, part)) << part << "\n---\n" << first.out;
  EXPECT_TRUE(has(first.out, "Saved to " + save + ".\n")) << first.out;

  // Coins must have survived the end of the first process, and Gems must survive a relaunch within
  // this one. The input has no quit; the session ends when the input does.
  Ran again =
      ridgeline(args, "expect pref Coins == 3\npref set Gems int 2\nrelaunch\nexpect pref Gems == 2\n");
  EXPECT_FALSE(has(again.out, "failed:")) << again.out;
  EXPECT_FALSE(has(again.out, "error:")) << again.out;
  EXPECT_TRUE(has(again.out, "> expect pref Gems == 2\nok\n")) << again.out;

  // `--fresh` moves the old save aside instead of deleting it. The suffix is 1 although this is
  // the second `--fresh` run, since the first found nothing to move.
  Ran fresh = ridgeline(args + " --fresh", "expect pref Coins absent\n");
  EXPECT_EQ(fresh.status, 0) << fresh.out;
  EXPECT_TRUE(
      has(fresh.out, "Your old save was moved to " + save + ".before-fresh-1; starting from an empty one.\n"))
      << fresh.out;
  EXPECT_FALSE(has(fresh.out, "failed:")) << fresh.out;
  EXPECT_TRUE(fs::exists(save + ".before-fresh-1"));
}

TEST(Play, RefusesASaveAnotherGameHolds) {
  TempDir dir;
  const std::string save = dir / "save.db";
  // Keeps the save open in the test's own process while the command runs in another, so it must
  // live until the loop is done.
  auto held = rl::ProgressStore::openFile(save);
  // `--fresh` must be refused too, before it moves the file away from the game that holds it; the
  // check after the loop confirms that nothing was moved.
  for (const char* fresh : {"", " --fresh"}) {
    Ran r = ridgeline("play --content " + kContent + " --save " + save + fresh, "quit\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out, "ridgeline: save " + save + " is in use by another running game\n")) << r.out;
  }
  EXPECT_FALSE(fs::exists(save + ".before-fresh-1"));
}

TEST(Play, StartsOnTheDefaultSaveAndWithAnEmptyBuild) {
  TempDir dir;
  // Without `--save` the default place is used. XDG_DATA_HOME points it into the scratch folder,
  // so the test doesn't touch the save of whoever runs it.
  Ran r = ridgeline("play --content " + kFixtures + "/app_empty", "show\nlaunch\n",
                    "XDG_DATA_HOME=" + (dir / "data"));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "has an empty build list: there is no scene to launch.\n")) << r.out;
  EXPECT_TRUE(has(r.out, "> show\n(no scene loaded)\n")) << r.out;
  // Launching with no scenes is an error at the prompt only: the session still exits with 0, and
  // the save file is created all the same.
  EXPECT_TRUE(has(r.out, "error: the content's build list is empty")) << r.out;
  EXPECT_TRUE(fs::exists(dir / "data/ridgeline/save.db"));
}

}  // namespace
