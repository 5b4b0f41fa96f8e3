// The game as a person plays it from a terminal, on the default content: the status line, the
// numbered widgets, plain-language waits, what the prompt reports, help, and a recorded session
// that replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/help.h"
#include "app/run_command.h"
#include "app/scenario.h"

namespace {

namespace fs = std::filesystem;
using rl::apptest::has;
using rl::apptest::Ran;
using rl::apptest::ridgeline;

const std::string kContent = RIDGELINE_SOURCE_CONTENT_DIR;

// From the menu to career level 1's mission box, as a player types it; the consent comes first.
const std::string kToTheLevel = "press Play\npress Career\npress SelectLevel\npress Select\nwait 2\n";

struct Prompt {
  fs::path dir = fs::temp_directory_path() / ("ridgeline-terminal-" + std::to_string(::getpid()));
  Prompt() {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~Prompt() { fs::remove_all(dir); }
  Ran play(const std::string& input, const std::string& extra = "") {
    return ridgeline(
        "play --fresh --content " + kContent + " --save " + (dir / "save.db").string() + " " + extra, input);
  }
};

TEST(Terminal, StatusLineTellsLevelClockSpeedWalletAndLives) {
  Prompt p;
  Ran r = p.play("press Yes\npress Garage\npress Next\npress Back\n" + kToTheLevel +
                 "until clickable MissionOK\npress MissionOK\ndrive 4\n");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* line : {
           "== Garage: Ranger (1 of 6) | coins 500 | gems 0 ==\n",
           "== Garage: Bison (2 of 6) | coins 500 | gems 0 ==\n",
           "== Career level 1 | mission | coins 500 | gems 0 | lives 3 ==\n",
           "== Career level 1 | countdown 3 | 0 km/h | coins 500 | gems 0 | lives 3 ==\n",
           // the countdown's 8 s and four of riding off a two-minute clock; the coins picked up on the
           // way, as the change since the command before
           "== Career level 1 | 1:47 left | 60 km/h | coins 530 (+30) | gems 0 | lives 3 ==\n",
       })
    EXPECT_TRUE(has(r.out, line)) << line << "---\n" << r.out;
}

TEST(Terminal, StatusLineInTheHangarAndTheFlyingMode) {
  Prompt p;
  Ran r = p.play(
      "press Yes\npress Hangar\npress Next\npress Previous\npress Select\nwait 3\npress Play\nwait 1\n");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* line : {"== Hangar: Larkspur (1 of 3) | coins 500 | gems 0 ==\n",
                           "== Hangar: Gustrider (2 of 3) | coins 500 | gems 0 ==\n",
                           "== Flying level 1 | 03 : 00 left | rings 0/3 | coins 500 | gems 0 ==\n",
                           "== Flying level 1 | 02 : 59 left | rings 0/3 | coins 500 | gems 0 ==\n"})
    EXPECT_TRUE(has(r.out, line)) << line << "---\n" << r.out;
}

TEST(Terminal, StatusLineInTheRaceAndTheFreeRide) {
  Prompt p;
  // The race has no intro, clock or lives of a level: its countdown, then lap and place, then where
  // the player came in; drive holds the race car's own gas pedal. Only the gas, never a turn of the
  // wheel, runs wide on the bends, so the rival comes in first. The free ride is ridden from its
  // first frame.
  Ran r = p.play(
      "press Yes\npref set TotalCoins int 1000\npress Play\npress Multiplayer\npress Easy\nwait 4\n"
      "press Race\nwait 1\ndrive 5\nhold Gas\npress PauseButton\npress Resume\nwait 130\n"
      "press Menu\nwait 2\npress Play\npress FreeRide\nwait 2\ndrive 60\nwait 3\npress NextRide\nwait 3\n");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* line :
       {"== Race | countdown 3 | coins 0 | gems 0 ==\n",
        "== Race | lap 1/1 | place 2 of 2 | coins 0 | gems 0 ==\n",
        "== Race | paused | lap 1/1 | place 2 of 2 | coins 0 | gems 0 ==\n",
        "== Race | finished 2 of 2 | coins 500 (+500) | gems 0 ==\n",
        "== Free ride level 1 | no time limit | 0 km/h | coins 500 | gems 0 | lives 3 ==\n",
        // the next ride is the second level, though the hidden level number still reads 1
        "== Free ride level 2 | no time limit | 0 km/h | coins "})
    EXPECT_TRUE(has(r.out, line)) << line << "---\n" << r.out;
}

TEST(Terminal, WidgetsThatTakeInputAreNumberedAndHeldControlsMarked) {
  Prompt p;
  Ran r = p.play("press Yes\npress 1\npress Back\n" + kToTheLevel +
                 "until clickable MissionOK\npress MissionOK\ndrive 1\n");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* part :
       {"    [1] [button] Play \"PLAY\"\n", "> press 1\n[canvas] MenuCanvas\n  [panel] ModeSelection\n",
        "  [6] [hold] Gas\n", "  [9] [hold] Right\n", "  [button] MissionOK \"OK\" (unclickable)\n"})
    EXPECT_TRUE(has(r.out, part)) << part << "---\n" << r.out;
  EXPECT_FALSE(has(r.out, "error:")) << r.out;
}

TEST(Terminal, RefusalsAndWaitsSayWhatTheGameIsDoing) {
  Prompt p;
  Ran r = p.play("press Yes\n" + kToTheLevel +
                 "press MissionOK\nuntil clickable MissionOK\npress MissionOK\ndrive 1\n");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* part : {
           "error: cannot press 'HUD/MissionBox/MissionOK': it is unclickable; the intro's camera shots are "
           "still "
           "playing (until clickable HUD/MissionBox/MissionOK waits for it)\n",
           "> drive 1\n(waiting for the countdown to end)\n",
       })
    EXPECT_TRUE(has(r.out, part)) << part << "---\n" << r.out;
}

TEST(Terminal, NamesSharedByHiddenCopiesResolveAndVisibleTwinsAreListed) {
  Prompt p;
  // Garage, Next, Back and Select have copies on closed panels; the mode selection shows two Lock
  // buttons and two Lock panels at once.
  Ran r = p.play("press Yes\npress Garage\npress Next\npress Back\npress Play\npress Lock\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "== Garage: Bison (2 of 6)")) << r.out;
  EXPECT_TRUE(
      has(r.out, "error: 4 visible objects are named 'Lock': MenuCanvas/ModeSelection/TimeTrial/Lock, "))
      << r.out;
  EXPECT_FALSE(has(r.out, "named 'Garage'")) << r.out;
  EXPECT_FALSE(has(r.out, "named 'Next'")) << r.out;
}

TEST(Terminal, ThePromptReportsGameErrorsAndAddressesButKeepsDebugTracesForVerbose) {
  Prompt p;
  const std::string input =
      "press Privacy\npress Yes\npress Play\npress Ramp\ncall MainMenuScript.setSounds none\n";
  Ran quiet = p.play(input);
  EXPECT_TRUE(has(quiet.out, "(opened in the browser: https://")) << quiet.out;
  EXPECT_TRUE(has(quiet.out, "game error: MainMenuScript 'MenuController'.setSounds: no slider given\n"))
      << quiet.out;
  EXPECT_FALSE(has(quiet.out, "Mode flags at the ramp list")) << quiet.out;
  Ran verbose = p.play(input, "--verbose");
  EXPECT_TRUE(has(verbose.out, "Mode flags at the ramp list")) << verbose.out;
}

TEST(Terminal, KeysAreCheckedAndListed) {
  Prompt p;
  Ran r = p.play("key jump down\nkey \"left shift\" down\nhelp keys\n");
  EXPECT_TRUE(has(r.out, "error: no key is named 'jump' (keys: up, down, left, right, w, a, s, d, space, "))
      << r.out;
  EXPECT_FALSE(has(r.out, "'left shift'")) << r.out;
  EXPECT_TRUE(has(r.out, "Keys for `key NAME down|up`")) << r.out;
}

TEST(Terminal, HelpOpensWithHowToPlayAndListsEveryRegisteredCommandWithAnExample) {
  std::ostringstream play, script;
  ASSERT_TRUE(rl::app::printHelp(play, ""));
  EXPECT_EQ(play.str().rfind("How to play\n", 0), 0u) << play.str();
  EXPECT_TRUE(has(play.str(), "press MissionOK")) << play.str();
  ASSERT_TRUE(rl::app::printHelp(script, "script"));
  // Commands other files register (the kits') show up without a word here.
  for (const rl::app::CommandInfo* c : rl::app::allCommands()) {
    const size_t at = script.str().find("\n  " + c->usage);
    ASSERT_NE(at, std::string::npos) << c->name;
    // its example follows it, under the summary when the usage stood alone
    const std::string entry = script.str().substr(at, script.str().find("\n      e.g. ", at) - at);
    EXPECT_LE(std::count(entry.begin(), entry.end(), '\n'), 2) << c->name;
  }
  for (const rl::app::ExpectInfo* e : rl::app::allExpectations())
    EXPECT_TRUE(has(script.str(), "\n  " + e->usage)) << e->name;
  EXPECT_FALSE(rl::app::printHelp(script, "nonsense"));

  Ran cli = ridgeline("help");
  EXPECT_EQ(cli.status, 0) << cli.out;
  EXPECT_EQ(cli.out, ridgeline("--help").out);
}

TEST(Terminal, PlayRunsOnTodaysDateAndItsRecordKeepsIt) {
  Prompt p;
  const std::string script = (p.dir / "today.scn").string();
  Ran r = p.play("press Yes\npress DailyReward\nprefs\n", "--record " + script);
  EXPECT_EQ(r.status, 0) << r.out;
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // The calendar's start date, in the platform's general date text, is today's.
  const std::string today = std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + "/" +
                            std::to_string(local.tm_year + 1900) + " ";
  EXPECT_TRUE(has(r.out, "DateInitialized = \"" + today)) << today << "---\n" << r.out;
  std::ifstream in(script);
  std::stringstream text;
  text << in.rdbuf();
  char iso[48];  // room for any int the fields could hold, so the format cannot be cut short
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  EXPECT_TRUE(has(text.str(), std::string("\nclock set ") + iso)) << text.str();
  Ran replay = ridgeline("run --content " + kContent + " " + script);
  EXPECT_TRUE(has(replay.out, "1 passed, 0 failed\n")) << replay.out << "---\n" << text.str();
}

TEST(Terminal, ARecordedSessionReplaysToTheSameEnd) {
  Prompt p;
  const std::string script = (p.dir / "session.scn").string();
  Ran played = p.play("press Yes\n" + kToTheLevel +
                          "press MissionOK\nuntil clickable MissionOK\npress MissionOK\nshow\ndrive 5\n",
                      "--record " + script);
  EXPECT_EQ(played.status, 0) << played.out;
  std::ifstream in(script);
  std::stringstream text;
  text << in.rdbuf();
  for (const char* line :
       {"launch\nframes 1\npress Yes\n", "\nwait 2\nuntil clickable MissionOK\npress MissionOK\n",
        "\nexpect scene GamePlay\n", "\nexpect pref TotalCoins == 530\n",
        "\nexpect pref @_unlockedLevelNo == 1\n"})
    EXPECT_TRUE(has(text.str(), line)) << line << "---\n" << text.str();
  // The refused press and the look at the screen changed nothing, so they are not in the script.
  EXPECT_FALSE(has(text.str(), "show\n")) << text.str();
  EXPECT_EQ(text.str().find("press MissionOK\nuntil"), std::string::npos) << text.str();

  Ran replay = ridgeline("run --content " + kContent + " " + script);
  EXPECT_EQ(replay.status, 0) << replay.out << "---\n" << text.str();
  EXPECT_TRUE(has(replay.out, "1 passed, 0 failed\n")) << replay.out;

  // A later session on the same save starts its script from the save as it found it.
  const std::string later = (p.dir / "later.scn").string();
  Ran again = ridgeline(
      "play --content " + kContent + " --save " + (p.dir / "save.db").string() + " --record " + later,
      "press Play\npress Career\n");
  EXPECT_EQ(again.status, 0) << again.out;
  std::ifstream laterIn(later);
  std::stringstream laterText;
  laterText << laterIn.rdbuf();
  EXPECT_TRUE(has(laterText.str(), "pref set TotalCoins int 530\n")) << laterText.str();
  Ran replayLater = ridgeline("run --content " + kContent + " " + later);
  EXPECT_TRUE(has(replayLater.out, "1 passed, 0 failed\n")) << replayLater.out << "---\n" << laterText.str();
}

}  // namespace
