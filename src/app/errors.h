#pragma once
// The two ways a scenario command can end badly: the script (or the content it runs on) is wrong,
// or the game did not do what the script expected.
#include <stdexcept>
#include <string>

namespace rl::app {

// A message as it can be printed: what() is a C string, so a NUL in a word the player typed would
// end it there; NUL and the other control characters (but line breaks and tabs) are written as \0
// and \xNN instead.
inline std::string printable(const std::string& s) {
  static const char* const hex = "0123456789abcdef";
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (u == 0) {
      out += "\\0";
    } else if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7f) {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// An unknown command, a target that does not resolve, a press on a hidden button, ...: exit 2.
struct ScriptError : std::runtime_error {
  explicit ScriptError(const std::string& what) : std::runtime_error(printable(what)) {}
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
      : std::runtime_error(printable("expected " + expected + ", got " + got)),
        expected(std::move(expected)),
        got(std::move(got)) {}
  std::string expected, got;
};

}  // namespace rl::app
