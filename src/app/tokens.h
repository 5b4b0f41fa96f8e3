#pragma once
// Splitting a scenario line into words: blanks separate words, double quotes group blanks into a
// word (with \" and \\ escapes), and # starts a comment where it begins the line or stands alone
// before a blank (so that "#Class", "#2" and "#FF0000" stay words).
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rl::app {

struct Token {
  std::string text;
  bool quoted = false;  // some part of the word was written in double quotes
};

// Throws std::invalid_argument for an unterminated quote or a bad escape.
std::vector<Token> tokenize(std::string_view line);

// Numbers as scripts write them: an optional sign, digits, an optional fraction and exponent.
// Quoted words are never numbers.
bool isIntegerText(std::string_view s);
// The decimal form alone, whatever its size ("1e300" is one, but no float).
bool isNumberText(std::string_view s);
std::optional<int> parseInt(std::string_view s);
std::optional<float> parseFloat(std::string_view s);

// The text with every word longer than `most` characters cut to its start, "...", and its length, so
// that a message echoing a runaway word stays readable.
std::string cutLongWords(std::string_view text, size_t most = 100);

// One line of a script or of the prompt's input, without its line break. A line is at most `most`
// bytes, so that a file with no line breaks (/dev/zero) cannot fill the memory; a read error is told
// apart from the end.
constexpr size_t kMostLineBytes = 1024 * 1024;
enum class LineRead { Line, End, TooLong, Failed };
LineRead readLine(std::istream& in, std::string& line, size_t most = kMostLineBytes);
// What is wrong with the line read, for a message ("" for a line or the end).
std::string lineProblem(LineRead r, size_t most = kMostLineBytes);

// Text in double quotes for display, with quotes, backslashes and line breaks escaped.
std::string quote(std::string_view s);

}  // namespace rl::app
