/*
 * Reads the command line, opens the content library and hands both to the command that was named.
 * Parsing fills one set of local options per command, and only after it succeeds is the content
 * opened, so a mistyped command is reported without loading anything. The script, tour and inspect
 * commands are carried out here on a Session over that library; the others go to their own
 * functions with their options. In the code here, 2 stands for a usage, content or script error
 * and 1 for a run whose checks did not hold.
 */
#include "app/cli.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/balance.h"
#include "app/content_api.h"
#include "app/export_web.h"
#include "app/monkey.h"
#include "app/play.h"
#include "app/scenario.h"
#include "app/screen.h"
#include "app/serve.h"
#include "app/session.h"
#include "app/targets.h"

namespace rl::app {

namespace fs = std::filesystem;

namespace {

// An empty dir means the default folder. A library that fails to open is reported here and comes
// back as null, which main turns into exit code 2.
std::unique_ptr<content::ContentLibrary> openContent(const std::string& dir) {
  try {
    return content::ContentLibrary::open(dir.empty() ? content::defaultContentDir() : dir);
  } catch (const std::exception& e) {
    std::cout << "ridgeline: content error: " << e.what() << "\n";
    return nullptr;
  }
}

// Runs every script even after one has failed, each in a Session of its own, so nothing one script
// does in its session carries over to the next. Exceptions become an Error result for that file
// alone.
int runFiles(const content::ContentLibrary& lib, const std::vector<std::string>& files, bool verbose) {
  int passed = 0, failed = 0;
  bool error = false, failure = false;
  for (const std::string& file : files) {
    ScriptResult r;
    // With an error code is_directory does not throw; a path that does not exist is simply no
    // folder and falls through to the test of the stream.
    std::error_code ec;
    std::ifstream in(file);
    if (fs::is_directory(file, ec)) {
      // A folder opens as a stream that reads nothing, which would pass as an empty script.
      r = {ScriptResult::Error, file + ": is a folder, not a script (name the .scn files in it)"};
    } else if (!in) {
      r = {ScriptResult::Error, file + ": cannot open the script"};
    } else {
      try {
        SessionOptions so;
        so.verbose = verbose;
        Session s(lib, std::move(so));
        r = runScript(s, in, file);
      } catch (const std::exception& e) {
        r = {ScriptResult::Error, file + ": " + e.what()};
      }
    }
    if (r.outcome == ScriptResult::Passed) {
      ++passed;
      if (verbose) std::cout << file << ": passed\n";
    } else {
      ++failed;
      std::cout << r.message << "\n";
      (r.outcome == ScriptResult::Failed ? failure : error) = true;
    }
  }
  std::cout << passed << " passed, " << failed << " failed\n";
  // An error outranks a failed expectation: with one script passed, one failed and one that cannot
  // be opened, the tally reads "1 passed, 2 failed" and the exit code is 2.
  return error ? 2 : failure ? 1 : 0;
}

// On Linux /proc/self/exe links to the running program, whatever folder it was started from. Where
// the link cannot be read the result is empty, and findTour leaves out the place that depends on
// it.
std::string exeDir() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.parent_path().string();
}

// The tour sits beside the content folder (content/../scenarios), in the source tree as installed.
std::string findTour(const std::string& contentDir) {
  // The first place that holds the file wins, so a tour beside the content goes before the
  // installed one. For a program in /usr/bin the second place is
  // /usr/share/ridgeline/scenarios/tour.scn.
  std::vector<fs::path> places = {fs::path(contentDir) / ".." / "scenarios" / "tour.scn"};
  if (std::string d = exeDir(); !d.empty())
    places.push_back(fs::path(d) / ".." / "share" / "ridgeline" / "scenarios" / "tour.scn");
  for (auto& p : places) {
    std::error_code ec;
    // lexically_normal folds the ".." by text alone: /a/content/../scenarios/tour.scn is returned
    // as /a/scenarios/tour.scn.
    if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
  }
  return "";
}

struct DemoOptions {
  bool verbose = false;
  bool fast = false;
};

// Plays the tour as a narrated script and exits with the codes of runFiles: 1 for a failed
// expectation, 2 for an error or a tour that is not found.
int demo(const content::ContentLibrary& lib, const DemoOptions& d) {
  const std::string tour = findTour(lib.dir());
  if (tour.empty()) {
    std::cout << "ridgeline: no tour found (looked for scenarios/tour.scn beside " << lib.dir() << ")\n";
    return 2;
  }
  std::ifstream in(tour);
  ScriptResult r;
  try {
    SessionOptions so;
    so.verbose = d.verbose;
    Session s(lib, std::move(so));
    ScriptOptions opt;
    opt.narrate = true;
    // A person reading along at a terminal gets a moment per step; a pipe gets it all at once.
    opt.pauseSeconds = !d.fast && ::isatty(1) ? 1.5 : 0;
    opt.showChecks = d.verbose;
    r = runScript(s, in, tour, opt);
  } catch (const std::exception& e) {
    r = {ScriptResult::Error, tour + ": " + e.what()};
  }
  // The result is looked at outside the try, so a thrown exception and an error the script itself
  // reported are printed the same way.
  if (r.outcome != ScriptResult::Passed) {
    std::cout << r.message << "\n";
    return r.outcome == ScriptResult::Failed ? 1 : 2;
  }
  std::cout << "\nThat was the tour. `ridgeline play` lets you ride yourself.\n";
  return 0;
}

// Loads the scene into a fresh Session and prints it. With a path, only that object's subtree is
// printed; with none, every root of the scene and then every persistent root.
int inspectScene(const content::ContentLibrary& lib, const std::string& scene, const std::string& path,
                 int depth) {
  try {
    Session s(lib, SessionOptions{});
    s.loadScene(scene);
    GameObject* only = path.empty() ? nullptr : resolveTarget(s.engine(), path);
    std::cout << "scene " << scene << " (build index " << s.engine().sceneIndex(scene) << ")"
              << (only ? ": " + pathOf(only) : std::string()) << "\n";
    if (only) {
      printObject(*only, std::cout, true, 0, depth);
    } else {
      for (Realm r : {Realm::Scene, Realm::Persistent})
        for (auto& root : s.engine().roots(r)) printObject(*root, std::cout, true, 0, depth);
    }
    return 0;
  } catch (const std::exception& e) {
    std::cout << "ridgeline: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace

// The order matters: parse, check --levels, open the content, then dispatch. Each command before
// the last returns from its own branch.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape): see cli.h
  CLI::App app{"Ridgeline: an offline stunt-riding game, played and tested from the terminal.", "ridgeline"};
  app.set_version_flag("--version", std::string("ridgeline ") + RIDGELINE_VERSION);
  // Exactly one command must be named; the final line of this function relies on it.
  app.require_subcommand(1);

  std::string contentDir;
  // Before the command or after it: `ridgeline --content DIR run ...` and `ridgeline run --content DIR ...`.
  auto contentOption = [&](CLI::App* sub) {
    // The app and the commands all write to the one contentDir, so openContent need not know on
    // which side of the command the option stood. When it is not given, the string stays empty and
    // the default folder is used.
    sub->add_option("--content", contentDir, "content folder (default: the installed or source content)")
        ->check(CLI::ExistingDirectory);
  };

  contentOption(&app);

  // The player's save, for the commands that play on it.
  auto saveOptions = [](CLI::App* sub, std::string& path, bool& fresh) {
    // In CLI11 a validator returns an error message, and an empty string means the value is
    // accepted. `--save ""` is therefore refused while parsing and never reaches the game as a
    // path.
    sub->add_option("--save", path, "the save file (default: $XDG_DATA_HOME/ridgeline/save.db)")
        ->check(CLI::Validator(
            [](std::string& p) { return p.empty() ? std::string("the save path is empty") : std::string(); },
            "PATH"));
    sub->add_flag("--fresh", fresh, "start from an empty save; the old one is moved aside, not deleted");
  };

  // CLI11 keeps references to the variables bound to its options and writes to them during
  // app.parse, so these structs have to live in main's own scope and not in a helper's.
  PlayOptions po;
  CLI::App* playCmd =
      app.add_subcommand("play", "play the game at a prompt (commands are those of scenario scripts)");
  contentOption(playCmd);
  saveOptions(playCmd, po.savePath, po.fresh);
  playCmd->add_flag("--realtime", po.realtime, "pace frames to real time while waiting");
  playCmd->add_flag("--verbose", po.verbose, "print the game's log as it happens");
  playCmd
      ->add_option("--record", po.recordPath,
                   "write the session as a scenario script that `ridgeline run` replays to the same end")
      ->check(CLI::Validator(
          [](std::string& p) { return p.empty() ? std::string("the record path is empty") : std::string(); },
          "FILE"));

  ServeOptions so;
  CLI::App* serveCmd =
      app.add_subcommand("serve", "play the game in a web browser (a page served on this machine)");
  contentOption(serveCmd);
  serveCmd->add_option("--port", so.port, "the port (default 8080; 0: any free port)")
      ->check(CLI::Range(0, 65535));
  serveCmd->add_option("--host", so.host, "the address to listen on (default 127.0.0.1: this machine only)");
  saveOptions(serveCmd, so.savePath, so.fresh);
  serveCmd->add_flag("--verbose", so.verbose, "print the game's log as it happens");
  serveCmd->add_flag("--open", so.open, "open the page in the desktop's browser (xdg-open)");

  std::vector<std::string> files;
  bool verbose = false;
  CLI::App* runCmd =
      app.add_subcommand("run", "run scenario scripts; exit 0 all held, 1 an expectation failed, 2 an error");
  contentOption(runCmd);
  runCmd->add_flag("--verbose", verbose,
                   "echo each command with the frame and game time, and the game's log");
  // Being required, this takes at least one file, so runFiles is not called with an empty list.
  runCmd->add_option("FILE", files, "scenario scripts")->required();

  DemoOptions demoOpt;
  CLI::App* demoCmd = app.add_subcommand("demo", "a narrated tour of the game (scenarios/tour.scn)");
  contentOption(demoCmd);
  demoCmd->add_flag("--verbose", demoOpt.verbose, "also print the checks and the game's log");
  demoCmd->add_flag("--fast", demoOpt.fast, "no pauses between the steps");

  std::string scene, inspectPath;
  // The check on --depth refuses negative numbers, so -1 reaches inspectScene only when the option
  // was not given.
  int depth = -1;
  CLI::App* inspectCmd =
      app.add_subcommand("inspect", "print a scene's objects, components and fields (or a subtree of it)");
  contentOption(inspectCmd);
  inspectCmd->add_option("SCENE", scene, "scene name")->required();
  inspectCmd->add_option("PATH", inspectPath,
                         "only this object and what is under it (a target: Path/To/Object, Name)");
  inspectCmd->add_option("--depth", depth, "levels of children to print (0: the object alone)")
      ->check(CLI::NonNegativeNumber);

  MonkeyOptions mo;
  CLI::App* monkeyCmd = app.add_subcommand(
      "monkey",
      "a seeded random player through every scene, checking for crashes, negative balances and dead ends");
  contentOption(monkeyCmd);
  monkeyCmd->add_option("--steps", mo.steps, "how many steps (default 10000)")
      ->check(CLI::Range(1, 10000000));
  // Only gives the option a text to bind to; the number goes to mo.seed from inside the validator.
  // Without --seed, mo.seed keeps its default.
  std::string seedText;
  monkeyCmd->add_option("--seed", seedText, "the monkey's random seed, 0 to 4294967295 (default 1)")
      ->check(CLI::Validator(
          [&](std::string& t) {
            // Parsed into a type wider than the seed, so that 4294967296 is read whole and then
            // refused by the UINT32_MAX test instead of wrapping to 0.
            unsigned long long v = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // from_chars takes no sign for an unsigned number, so "-1" fails, and it stops at the
            // first character that is no digit: "12x" leaves end short of the text's end and is
            // refused.
            if (t.empty() || ec != std::errc() || end != t.data() + t.size() || v > UINT32_MAX)
              return "the seed is a whole number from 0 to 4294967295, not '" + t + "'";
            mo.seed = std::uint32_t(v);
            return std::string();
          },
          "SEED"));
  monkeyCmd->add_flag("--verbose", mo.verbose, "print every step");

  BalanceOptions bo;
  std::string levels;
  CLI::App* balanceCmd = app.add_subcommand(
      "balance", "bots play every level through a player's controls and a table tells how each went");
  contentOption(balanceCmd);
  balanceCmd->add_option("MODE", bo.mode,
                         "career, timetrial, ramp, hurdle, freeride, flying, race or highway (default: all)");
  balanceCmd->add_option("--levels", levels,
                         "the levels to play: N or A-B (from 1; the race: 1-3 easy to hard)");
  balanceCmd->add_option("--bot", bo.bots,
                         "idle, gas, careless or careful (again for more; default: careful, gas, idle)");
  balanceCmd->add_option("--vehicle", bo.vehicle, "the ground vehicle (0 to 5) or plane (0 to 2) to ride")
      ->check(CLI::Range(0, 5));
  balanceCmd->add_flag("--json", bo.json, "the results as a JSON array");
  balanceCmd->add_flag("--trace", bo.trace,
                       "the ground rides twice a second on stderr: where, how fast, what is held");

  ExportWebOptions eo;
  CLI::App* exportCmd = addExportWebCommand(app, eo);
  contentOption(exportCmd);

  CLI::App* helpCmd = app.add_subcommand("help", "this help (as --help)");

  try {
    app.parse(argc, argv);
    // Help is answered here, before any content is opened, so it works without a content folder.
    if (helpCmd->parsed()) {
      std::cout << app.get_formatter()->make_help(&app, "ridgeline", CLI::AppFormatMode::Normal);
      return 0;
    }
  } catch (const CLI::ParseError& e) {
    // CLI11 also reports --help and --version by throwing, with exit code 0; app.exit prints what
    // was asked for.
    if (e.get_exit_code() == 0) return app.exit(e);
    // Finds the command the error belongs to, so that its own help is printed; if none was
    // recognised, the help is that of the whole program.
    CLI::App* where = &app;
    for (CLI::App* sub :
         {playCmd, serveCmd, runCmd, demoCmd, inspectCmd, monkeyCmd, balanceCmd, exportCmd, helpCmd})
      if (sub->parsed()) where = sub;
    // A word that names no command reads better as that than as a command missing.
    std::string why = e.what();
    // rfind with position 0 tests only the start of the word. `ridgeline fly` gives "unknown
    // command 'fly'", while a leftover word that starts with a dash is named as an unknown option.
    if (where == &app && !app.remaining().empty() && app.remaining()[0].rfind('-', 0) != 0)
      why = "unknown command '" + app.remaining()[0] +
            "' (commands: play, serve, run, demo, inspect, monkey, balance, export-web, help)";
    else if (!where->remaining().empty() && where->remaining()[0].rfind('-', 0) == 0)
      why = "unknown option '" + where->remaining()[0] + "'";
    std::cerr << "ridgeline: " << why << "\n\n" << where->help();
    return 2;
  }

  if (balanceCmd->parsed() && !levels.empty()) {
    // N or A-B, whole numbers from 1.
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    // The count of converted fields tells the forms apart: "3" gives 1 and "2-5" gives 3, while
    // "2-5x" gives 4 because extra catches the tail. "3x" gives 2 and is refused, as are "0" and
    // "5-2" by the range tests.
    const int n = std::sscanf(levels.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (n == 1 && a >= 1) {
      // A single level is a range with equal ends, so "3" plays from 3 to 3.
      bo.from = bo.to = a;
    } else if (n == 3 && dash == '-' && a >= 1 && b >= a) {
      bo.from = a, bo.to = b;
    } else {
      std::cerr << "ridgeline: --levels takes N or A-B (1 <= A <= B), not '" << levels << "'\n\n"
                << balanceCmd->help();
      return 2;
    }
  }
  auto lib = openContent(contentDir);
  if (!lib) return 2;
  if (playCmd->parsed()) {
    const char* noColor = std::getenv("NO_COLOR");
    // Colour needs a terminal on standard output and NO_COLOR unset or empty, which is that
    // variable's convention.
    po.colour = ::isatty(1) && !(noColor && *noColor);
    return play(*lib, po, std::cin, std::cout, ::isatty(0));
  }
  if (serveCmd->parsed()) return serve(*lib, so, std::cout);
  if (exportCmd->parsed()) return exportWeb(*lib, eo, std::cout);
  if (runCmd->parsed()) return runFiles(*lib, files, verbose);
  if (demoCmd->parsed()) return demo(*lib, demoOpt);
  if (monkeyCmd->parsed()) {
    const MonkeyResult r = runMonkey(*lib, mo, std::cout);
    if (!r.ok) {
      // The tally follows the fault text directly, so a line break between them has to come from
      // r.fault itself.
      std::cout << "monkey: " << r.fault << "0 passed, 1 failed\n";
      return 1;
    }
    // Ends with the same "passed, failed" tally as runFiles, counting the whole walk as one test.
    // The seed is printed so that the run can be asked for again.
    std::cout << "monkey: " << r.steps << " steps with seed " << mo.seed
              << ", no fault\n1 passed, 0 failed\n";
    return 0;
  }
  if (balanceCmd->parsed()) {
    // Progress depends on standard error being a terminal, not standard output, so sending the
    // results to a file does not turn it off.
    bo.progress = ::isatty(2);
    return runBalance(*lib, bo, std::cout, std::cerr);
  }
  // Only inspect is left here: one command is required, and the others have returned above.
  return inspectScene(*lib, scene, inspectPath, depth);
}

}  // namespace rl::app
