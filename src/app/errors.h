#pragma once
// The two ways a scenario command can end badly: the script (or the content it runs on) is wrong,
// or the game did not do what the script expected.
#include <stdexcept>
#include <string>

namespace rl::app {

// An unknown command, a target that does not resolve, a press on a hidden button, ...: exit 2.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The command itself is malformed (unknown command or form, wrong words): never a matter of waiting.
struct UsageError : ScriptError {
  using ScriptError::ScriptError;
};

// The content could not be loaded (a scene the game or the script loads is broken): exit 2.
struct ContentFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An expectation did not hold: exit 1. what() is "expected EXPECTED, got GOT".
struct ExpectationFailure : std::runtime_error {
  ExpectationFailure(std::string expected, std::string got)
      : std::runtime_error("expected " + expected + ", got " + got),
        expected(std::move(expected)),
        got(std::move(got)) {}
  std::string expected, got;
};

}  // namespace rl::app
