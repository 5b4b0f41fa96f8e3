/*
 * Prints the prompt's help from a fixed guide and from the lists of registered commands and
 * expectation forms. printHelp chooses by topic and hands "script" to printScriptHelp, which lays
 * out each entry with an example found by exampleOf. The lists are read at each call, so a newly
 * registered command appears in the help without a change here. Nothing but the built-in example
 * table is kept between calls.
 */
#include "app/help.h"

#include <map>
#include <ostream>
#include <string>

#include "app/keys.h"
#include "app/scenario.h"

namespace rl::app {

namespace {

// Printed exactly as it stands, line breaks and columns included. Nothing here checks the widget
// names, waiting times and rewards in the walkthrough against the game, so a change to any of them
// has to be carried over by hand.
const char* const kHowToPlay = R"(How to play
  The screen is the game's UI as text, printed after every command. Widgets you can use now carry a
  number: `press 3` presses number 3, `press Play` the visible object named Play. [hold] marks the
  controls you hold down rather than click (gas, brake, steering, boost): `hold Right`, `release Right`.
  In a level the line between == marks shows the level, the clock, speed, coins, gems and lives.

Quick start: from the consent dialog to a won career level
  press Yes                 agree on the first launch; the menu opens with 500 coins
  press Play                the mode selection
  press Career              the career's twenty levels, level 1 chosen
  press SelectLevel         ride it: the garage opens (press Next / Previous to browse)
  press Select              take the vehicle shown; "GamePlay" loads
  wait 2                    the intro: camera shots while the mission is typed
  until clickable MissionOK the OK button lights up when the intro is done
  press MissionOK           the countdown: 3, 2, 1, GO
  drive 15                  holds the gas for 15 seconds (it waits for GO first): on to the flag
  wait 10                   the win screen follows the flag: the reward, 50 gems, the stars
  press Next                the next level, back in the menu

Riding
  drive SECONDS             hold the gas for that long
  hold Gas                  hold a control down until release Gas (Brake, Left, Right, Handbrake too)
  hold Right, then drive 2  steer while riding: off the road, a fall costs a life and respawns you
  wait SECONDS              let time pass; frames N runs N frames of 1/60 s
  key up down / key up up   the keyboard, when the vehicle is set to it: up or w gas, down or s brake,
                            left/a and right/d steer, space handbrake, "left shift" boost (help keys)

Looking
  show                      the screen again          prefs     the saved progress
  inspect NAME              an object's fields        quit      save and leave

`ridgeline play --record FILE` keeps the session as a script; `ridgeline run FILE` plays it again.
)";

// Examples for the built-in commands and forms; kits give theirs when they register.
const std::map<std::string, std::string, std::less<>>& builtInExamples() {
  // Built at the first call and kept for the rest of the run, so the returned reference stays
  // valid. Expectation forms have "=" before their name, which lets the command pref and the form
  // pref each keep an example in one map.
  static const std::map<std::string, std::string, std::less<>> m = {
      {"ads", "ads fill off rewarded"},
      {"axis", "axis \"Mouse X\" 1.5"},
      {"call", "call GameManager.OnClickSeetingsButton"},
      {"clock", "clock advance 1d"},
      {"device", "device platform=ios memory=2048 network=off"},
      {"drive", "drive 4"},
      {"expect", "expect text HUD/Wallet/CoinsText == \"500\""},
      {"frames", "frames 60"},
      {"highway", "highway die distance=1.2 nearmiss=3 won=no"},
      {"hold", "hold Right"},
      {"inspect", "inspect Player"},
      {"key", "key up down"},
      {"launch", "launch"},
      {"load", "load MainMenu"},
      {"pref", "pref set TotalCoins int 5000"},
      {"prefs", "prefs"},
      {"press", "press Play    or    press 3    or    press MenuCanvas/MainPanel/Play"},
      {"press-op", "press-op MainMenuScript.PlayButton"},
      {"relaunch", "relaunch"},
      {"release", "release Right"},
      {"seed", "seed 7"},
      {"set", "set GameManager.countdownTime 30"},
      {"show", "show"},
      {"slide", "slide SoundsVol 0.5"},
      {"teleport", "teleport Player CareerLevels/CareerLevel1/CheckPoint"},
      {"toggle", "toggle Sound on"},
      {"touch", "touch 30 0"},
      {"type", "type Nick \"Rider\""},
      {"until", "until active Panels/WinDialouge within 20"},
      {"wait", "wait 2.5"},
      // expectation forms, written without `expect`
      {"=active", "active MenuCanvas/MainPanel"},
      {"=ad", "ad rewarded shown == 1"},
      {"=clickable", "clickable HUD/MissionBox/MissionOK"},
      {"=event", "event \"Single Player Level 1 Won\""},
      {"=field", "field GameManager.StartTheGame == true"},
      {"=inactive", "inactive MenuCanvas/ModeSelection"},
      {"=log", "log \"ads: banner\""},
      {"=near", "near Player CareerLevels/CareerLevel1/CheckPoint 1.5"},
      {"=no-log", "no-log \"failed\""},
      {"=played", "played WinJingle"},
      {"=pref", "pref @_unlockedLevelNo == 2"},
      {"=scene", "scene GamePlay"},
      {"=text", "text HUD/Wallet/CoinsText == \"500\""},
      {"=timescale", "timescale == 0"},
      {"=unclickable", "unclickable MenuCanvas/CareerList/SelectLevel"},
      {"=url", "url \"https://ridgeline.example/privacy\""},
      {"=value", "value MenuCanvas/LoadingDialog/Bar/Fill >= 0.3"},
      {"=volume", "volume == 1"},
  };
  return m;
}

// An example given at registration wins over the table, and the usage text is the last resort, so
// an entry missing from both still prints something. For "drive" with no example of its own the
// table gives "drive 4".
std::string exampleOf(const std::string& key, const std::string& given, const std::string& usage) {
  if (!given.empty()) return given;
  auto it = builtInExamples().find(key);
  return it != builtInExamples().end() ? it->second : usage;
}

// Fills up to the width and then adds two blanks: "show" at width 40 comes out 42 characters long.
// Longer text is not cut and still gets the two blanks, so it never runs into the next column.
std::string padded(std::string s, size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s + "  ";
}

void printScriptHelp(std::ostream& out) {
  out << "Scenario commands (one per line; # starts a comment; words with blanks go in double quotes).\n"
         "The same commands run at the prompt and in scripts (`ridgeline run FILE`):\n";
  // The limit of 40 is also the column width given to padded, so the two must change together. A
  // usage of exactly 40 characters still shares its line with the summary; one of 41 gets its own,
  // and the summary moves below into the same column.
  for (const CommandInfo* c : allCommands()) {
    // A long usage stands on a line of its own, its summary under it.
    if (c->usage.size() > 40)
      out << "  " << c->usage << "\n  " << padded("", 40) << c->summary << "\n";
    else
      out << "  " << padded(c->usage, 40) << c->summary << "\n";
    // Follows both layouts, long and short, so each command has its example directly beneath it.
    out << "      e.g. " << exampleOf(c->name, c->example, c->usage) << "\n";
  }
  out << "\nExpectation forms, after `expect` (fails at once) or `until` (waits; within SECONDS, default "
         "60).\n"
         "OP is one of == != < <= > >=:\n";
  for (const ExpectInfo* e : allExpectations()) {
    // The word expect is added here, so examples for forms, in the table or given at registration,
    // must leave it out or it would print twice. The "=" is for the lookup only and is not shown.
    const std::string example = "e.g. expect " + exampleOf("=" + e->name, e->example, e->usage);
    if (e->usage.size() > 40)
      out << "  " << e->usage << "\n  " << padded("", 40) << example << "\n";
    else
      out << "  " << padded(e->usage, 40) << example << "\n";
  }
  // Fixed text, unlike the lists above: a new kind of target or key, or a new topic at the prompt,
  // has to be added here by hand.
  out << "\nTARGET: Path/To/Object, Name (the visible one when several share it), N (the widget show numbers "
         "N),\n"
         "  Class.field[i] (the object a field refers to), #Class (the first object with that component), "
         "Player.\n"
         "KEY: a stored key as it is stored (TotalCoins), @field or @field+N for a name the settings asset "
         "holds.\n"
         "At the prompt only: help, help script, help keys, quit.\n";
}

}  // namespace

// Topics are matched exactly, capitals included, so "Script" is unknown. For an unknown topic
// nothing is written, which leaves the wording of the error to the caller.
bool printHelp(std::ostream& out, std::string_view topic) {
  if (topic.empty()) {
    out << kHowToPlay << "\nCommands (help script shows each with an example):\n";
    // Starts with one blank, and each name brings another before it, so each line is indented by
    // two.
    std::string line = " ";
    for (const CommandInfo* c : allCommands()) {
      // Counts the name and its blank before adding them, so a line of command names holds at most
      // 100 characters: at 94, a name of five letters just fits and one of six starts a new line.
      if (line.size() + c->name.size() + 1 > 100) {
        out << line << "\n";
        line = " ";
      }
      line += " " + c->name;
    }
    // The loop writes a line only when the next name does not fit, so the last one is still
    // waiting here.
    out << line << "\n";
    return true;
  }
  if (topic == "script") {
    printScriptHelp(out);
    return true;
  }
  if (topic == "keys") {
    // The heading asks for quotes because a name such as "left shift" would otherwise be read as
    // two words.
    out << "Keys for `key NAME down|up` (names with a blank go in double quotes):\n  " << keyNameList()
        << "\n";
    return true;
  }
  return false;
}

}  // namespace rl::app
