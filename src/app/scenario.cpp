/*
 * Looks up script words in two tables and runs them, one at a time or as a whole script. The
 * tables are filled by registration, which must happen before a script uses the word. A line
 * becomes tokens, the first picks a handler, and the handler gets the rest with the Scenario,
 * whose checked readers return numbers or throw. A handler's refusal travels as an exception;
 * classify sorts it, and runScript ends at the first one.
 */
#include "app/scenario.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <climits>
#include <istream>
#include <map>
#include <ostream>
#include <thread>

#include "app/errors.h"
#include "app/game_view.h"
#include "app/screen.h"
#include "engine/format.h"

namespace rl::app {

namespace {
// A static inside the function is built on first use, so registrations run by other files'
// initialisers find a live table in whatever order they come. std::less<> allows lookup by
// string_view.
std::map<std::string, CommandInfo, std::less<>>& commandTable() {
  static std::map<std::string, CommandInfo, std::less<>> t;
  return t;
}
std::map<std::string, ExpectInfo, std::less<>>& expectTable() {
  static std::map<std::string, ExpectInfo, std::less<>> t;
  return t;
}

// Text of blanks alone gives "". The \r is cut as well, so "wait 1\r" becomes "wait 1".
std::string trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(a, b - a + 1));
}
}  // namespace

// With NDEBUG the assert is compiled out, and emplace then keeps the first entry and drops the
// second.
bool registerCommand(std::string name, CommandHandler run, std::string usage, std::string summary,
                     std::string example) {
  auto& t = commandTable();
  assert(!t.count(name) && "scenario command registered twice");
  if (usage.empty()) usage = name;
  CommandInfo info{name, std::move(usage), std::move(summary), std::move(run), std::move(example)};
  t.emplace(std::move(name), std::move(info));
  return true;
}

bool registerExpectation(std::string name, ExpectHandler check, std::string usage, std::string example) {
  auto& t = expectTable();
  assert(!t.count(name) && "expectation form registered twice");
  if (usage.empty()) usage = name;
  ExpectInfo info{name, std::move(usage), std::move(check), std::move(example)};
  t.emplace(std::move(name), std::move(info));
  return true;
}

// The pointer stays good while more commands are registered, as a std::map does not move its
// entries.
const CommandInfo* findCommand(std::string_view name) {
  auto& t = commandTable();
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

const ExpectInfo* findExpectation(std::string_view name) {
  auto& t = expectTable();
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

std::vector<const CommandInfo*> allCommands() {
  std::vector<const CommandInfo*> out;
  for (auto& [n, c] : commandTable()) out.push_back(&c);
  return out;
}

std::vector<const ExpectInfo*> allExpectations() {
  std::vector<const ExpectInfo*> out;
  for (auto& [n, c] : expectTable()) out.push_back(&c);
  return out;
}

void Scenario::execute(const std::vector<Token>& words) {
  if (words.empty()) return;
  // A quoted first word never names a command, so "wait" in quotes is reported as unknown.
  const CommandInfo* cmd = words[0].quoted ? nullptr : findCommand(words[0].text);
  if (!cmd) throw UsageError("unknown command '" + words[0].text + "'");
  usage_ = cmd->usage;
  cmd->run(*this, Args(words.begin() + 1, words.end()));
}

Check Scenario::evaluate(const Args& condition) {
  if (condition.empty())
    throw UsageError("an expectation form is missing (scene, active, text, pref, field, ...)");
  const ExpectInfo* form = condition[0].quoted ? nullptr : findExpectation(condition[0].text);
  if (!form) {
    std::string names;
    for (auto* f : allExpectations()) names += (names.empty() ? "" : ", ") + f->name;
    throw UsageError("unknown expectation '" + condition[0].text + "' (forms: " + names + ")");
  }
  // A command that evaluates a condition must quote its own usage again afterwards, hence the
  // restore. When the check throws, the form's usage stays until the next command sets its own.
  const std::string saved = usage_;
  usage_ = "expect " + form->usage;
  Check c = form->check(*this, Args(condition.begin() + 1, condition.end()));
  usage_ = saved;
  return c;
}

void Scenario::usageError() const {
  throw UsageError("usage: " + usage_);
}

// A word shaped like a number that parseFloat still refuses is too large, so 1e39 is told the
// range and abc that it must be a number. Quoted digits are refused too.
double Scenario::number(const Token& t, std::string_view what) const {
  auto f = t.quoted ? std::nullopt : parseFloat(t.text);
  if (!f && !t.quoted && isNumberText(t.text))
    throw UsageError(std::string(what) + " is out of range (at most about 3.4e38 either way), not '" +
                     t.text + "'");
  if (!f) throw UsageError(std::string(what) + " must be a number, not '" + t.text + "'");
  return *f;
}

int Scenario::wholeNumber(const Token& t, std::string_view what) const {
  auto i = t.quoted ? std::nullopt : parseInt(t.text);
  if (!i && !t.quoted && isIntegerText(t.text))
    throw UsageError(std::string(what) + " is out of range (" + std::to_string(INT_MIN) + " to " +
                     std::to_string(INT_MAX) + "), not '" + t.text + "'");
  if (!i) throw UsageError(std::string(what) + " must be a whole number, not '" + t.text + "'");
  return *i;
}

namespace {

// A number too large for any float still has a sign: it is then past the limit, or negative.
bool beyondFloat(const Token& t) {
  return !t.quoted && isNumberText(t.text) && !parseFloat(t.text);
}

}  // namespace

// beyondFloat is asked first because number would answer 1e39 with the float range instead of the
// hour limit. So 1e39 and 3601 get the same advice, -1e39 and -1 are both called negative, and 0
// and 3600 pass.
double Scenario::duration(const Token& t, std::string_view what) const {
  if (beyondFloat(t) && t.text[0] != '-')
    throw UsageError(std::string(what) + " is at most " + formatGeneral(kMaxRunSeconds) + " s, not " +
                     t.text + " (split a longer run into several commands)");
  if (beyondFloat(t)) throw UsageError(std::string(what) + " must not be negative");
  const double secs = number(t, what);
  if (secs < 0) throw UsageError(std::string(what) + " must not be negative");
  if (secs > kMaxRunSeconds)
    throw UsageError(std::string(what) + " is at most " + formatGeneral(kMaxRunSeconds) + " s, not " +
                     t.text + " (split a longer run into several commands)");
  return secs;
}

int Scenario::frameCount(const Token& t) const {
  // A count no int can hold, such as 99999999999, is kept from wholeNumber, whose message would
  // give the int range. INT_MAX takes its place in the comparison below, while the message still
  // quotes the word as typed.
  const bool huge = !t.quoted && isIntegerText(t.text) && !parseInt(t.text);
  if (huge && t.text[0] == '-') throw UsageError("the frame count must not be negative");
  const int n = huge ? INT_MAX : wholeNumber(t, "the frame count");
  if (n < 0) throw UsageError("the frame count must not be negative");
  const int most = session_.framesFor(kMaxRunSeconds);
  if (n > most)
    throw UsageError("the frame count is at most " + std::to_string(most) + " (an hour of play), not " +
                     t.text + " (split a longer run into several commands)");
  return n;
}

// The exception is thrown again only to sort it by type, so e must hold one. Something not derived
// from std::exception is not caught here and goes on to the caller.
ScriptResult::Outcome classify(std::exception_ptr e, std::string* message) {
  try {
    std::rethrow_exception(e);
  } catch (const ExpectationFailure& f) {
    *message = cutLongWords(f.what());
    return ScriptResult::Failed;
  } catch (const std::exception& x) {
    // Script errors, content errors, a store that failed, or the game itself throwing: none of
    // them is an expectation that did not hold.
    *message = cutLongWords(x.what());
    return ScriptResult::Error;
  }
}

ScriptResult runScript(Session& s, std::istream& in, const std::string& file, const ScriptOptions& opt) {
  Scenario sc(s);
  std::string line;
  int lineNo = 0;
  bool stepOpen = false;
  bool saidAny = false;
  auto endStep = [&] {
    if (stepOpen) printView(s, s.out());
    stepOpen = false;
  };
  for (LineRead got; (got = readLine(in, line)) != LineRead::End;) {
    ++lineNo;
    if (got != LineRead::Line)
      return {ScriptResult::Error, file + ":" + std::to_string(lineNo) + ": " + lineProblem(got)};
    // Editors on some systems start a UTF-8 file with a byte order mark; it is not a word.
    if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    if (const size_t nul = line.find('\0'); nul != std::string::npos)
      return {ScriptResult::Error, file + ":" + std::to_string(lineNo) + ": a NUL byte at column " +
                                       std::to_string(nul + 1) + ": a script is plain text"};
    const std::string text = trim(line);
    if (opt.narrate && text.rfind("# say:", 0) == 0) {
      const bool first = !stepOpen && !saidAny;
      // The screen belongs to the step before, so it is printed and flushed ahead of the pause,
      // and the reader has it in view while waiting.
      endStep();
      s.out().flush();
      if (!first && opt.pauseSeconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(opt.pauseSeconds));
      saidAny = true;
      // The prefix is 6 characters long: "# say: Hello" leaves " Hello", which trim makes "Hello".
      s.out() << "\n" << trim(std::string_view(text).substr(6)) << "\n";
      stepOpen = true;
      continue;
    }
    try {
      std::vector<Token> words;
      try {
        words = tokenize(line);
      } catch (const std::invalid_argument& e) {
        throw ScriptError(e.what());
      }
      if (words.empty()) continue;
      // The echo comes before the command runs, so the frame and time are those it starts from,
      // and a command that fails has been echoed too.
      if (s.verbose())
        s.out() << "[frame " << s.engine().time.frameCount
                << ", t=" << formatFixed(s.engine().time.gameTime, 2) << "s] " << cutLongWords(text) << "\n";
      else if (opt.narrate && (opt.showChecks || words[0].text != "expect"))
        s.out() << "  > " << cutLongWords(text) << "\n";
      sc.execute(words);
    } catch (...) {
      ScriptResult r;
      std::string msg;
      r.outcome = classify(std::current_exception(), &msg);
      r.message = file + ":" + std::to_string(lineNo) + ": " + msg;
      return r;
    }
  }
  // The last step has no narration after it to close it.
  endStep();
  return {};
}

}  // namespace rl::app
