#pragma once
// The scenario interpreter: runs the commands of scenario scripts (and of the play prompt) on a
// Session. Commands and expectation forms live in two tables keyed by their first word; the
// built-in ones register themselves beside their code, and kits add theirs the same way from a
// file of their own under src/app:
//
//   static const bool reg = rl::app::registerCommand("race-finish", [](Scenario& s, const Args& a) {...},
//                                                    "race-finish RANK", "end the race at RANK");
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "app/tokens.h"

namespace rl::app {

class Scenario;
// The most one command may run the game for: an hour of play. A longer run is several commands;
// a larger number is almost always a typo, and would hang the prompt or overflow the frame count.
inline constexpr double kMaxRunSeconds = 3600;
using Args = std::vector<Token>;  // the words after the command's name

// The outcome of an expectation form: whether it holds, and both sides for the failure message
// "expected EXPECTED, got GOT".
struct Check {
  bool held = false;
  std::string expected;
  std::string got;
};

using CommandHandler = std::function<void(Scenario&, const Args&)>;
using ExpectHandler = std::function<Check(Scenario&, const Args&)>;

struct CommandInfo {
  std::string name;
  std::string usage;    // "press TARGET"
  std::string summary;  // one line for `help`
  CommandHandler run;
  std::string example;  // "press MenuCanvas/MainPanel/Play" for `help script`; the usage when empty
};
struct ExpectInfo {
  std::string name;
  std::string usage;  // "text TARGET OP \"STRING\""
  ExpectHandler check;
  std::string example;  // "text HUD/Wallet/CoinsText == \"500\"" (without `expect`)
};

// Returns true so that the call can initialise a constant at namespace scope. A name registered
// twice is a programming error. The usage (the name when empty) is what a malformed use is told and
// what `help` lists.
bool registerCommand(std::string name, CommandHandler run, std::string usage = "", std::string summary = "",
                     std::string example = "");
bool registerExpectation(std::string name, ExpectHandler check, std::string usage = "",
                         std::string example = "");
const CommandInfo* findCommand(std::string_view name);
const ExpectInfo* findExpectation(std::string_view name);
std::vector<const CommandInfo*> allCommands();     // by name
std::vector<const ExpectInfo*> allExpectations();  // by name

class Scenario {
 public:
  explicit Scenario(Session& s) : session_(s) {}

  Session& session() { return session_; }
  Engine& engine() { return session_.engine(); }
  std::ostream& out() { return session_.out(); }

  // One command. Throws ScriptError, ContentFault or ExpectationFailure (and the content loader's
  // and the store's errors, which are script errors too).
  void execute(const std::vector<Token>& words);
  void executeLine(std::string_view line) { execute(tokenize(line)); }
  // An expectation form without the word `expect`.
  Check evaluate(const Args& condition);

  // For handlers: throws ScriptError with the usage of the command or form being run.
  [[noreturn]] void usageError() const;
  void needArgs(const Args& a, size_t min, size_t max) const {
    if (a.size() < min || a.size() > max) usageError();
  }
  // A number word, or a ScriptError naming `what`.
  double number(const Token& t, std::string_view what) const;
  int wholeNumber(const Token& t, std::string_view what) const;
  // Seconds of real time a command runs the game for (`wait`, `drive`, `until ... within`): from 0
  // to kMaxRunSeconds, or a UsageError naming `what` and the limit.
  double duration(const Token& t, std::string_view what) const;
  // A frame count for `frames`: from 0 to the frames of kMaxRunSeconds.
  int frameCount(const Token& t) const;

 private:
  Session& session_;
  std::string usage_;  // of the command or form being run
};

// Running a whole script.
struct ScriptResult {
  enum Outcome { Passed, Failed, Error };
  Outcome outcome = Passed;
  std::string message;  // "FILE:LINE: ..." unless passed
};
struct ScriptOptions {
  // Tour mode: "# say: TEXT" lines are printed as narration, each command is echoed, and the
  // screen is shown at the end of each narrated step.
  bool narrate = false;
  // With narration: real seconds to pause before each narrated step after the first (a person
  // reading along), and whether the checks (`expect` lines) are echoed too.
  double pauseSeconds = 0;
  bool showChecks = true;
};
ScriptResult runScript(Session& s, std::istream& in, const std::string& file, const ScriptOptions& opt = {});

// What a failed command means, as a script outcome and a message ("expected ..., got ..." or the
// reason). For the play prompt, which goes on after a failure.
ScriptResult::Outcome classify(std::exception_ptr e, std::string* message);

}  // namespace rl::app
