/*
 * Splits script lines into words, checks and converts the numbers among them, and reads the lines
 * themselves from a stream. parseInt and parseFloat check the written form before they convert, so
 * the library calls are not given forms a script may not write. The remaining functions shape text
 * for messages. Nothing is remembered between calls except in the stream being read, whose
 * position and state flags tell readLine where it stands.
 */
#include "app/tokens.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>

namespace rl::app {

std::vector<Token> tokenize(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  const size_t n = line.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < n) {
    while (i < n && blank(line[i])) ++i;
    // A word of its own that is "#" or starts with "# " opens a comment, and so does a "#" that
    // begins the line; "#Class", "#2" and "#FF0000" further on are words.
    if (i >= n) break;
    if (line[i] == '#' && (out.empty() || i + 1 >= n || blank(line[i + 1]))) break;
    Token t;
    // Quotes may open and close inside a word: a"b c"d is the single word `ab cd`, and "" gives an
    // empty word that is still pushed.
    while (i < n && !blank(line[i])) {
      if (line[i] != '"') {
        t.text += line[i++];
        continue;
      }
      t.quoted = true;
      const size_t open = i++;
      bool closed = false;
      while (i < n) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // `i` is already past the backslash, so it equals the backslash's column counted from
          // one.
          if (i >= n || (line[i] != '"' && line[i] != '\\'))
            throw std::invalid_argument("bad escape in quoted text at column " + std::to_string(i) +
                                        ": only \\\" and \\\\ are allowed");
          c = line[i++];
        }
        t.text += c;
      }
      if (!closed)
        throw std::invalid_argument("unterminated quote starting at column " + std::to_string(open + 1));
    }
    out.push_back(std::move(t));
  }
  return out;
}

bool isIntegerText(std::string_view s) {
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  // Refuses empty text and a sign alone.
  if (i >= s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

std::optional<int> parseInt(std::string_view s) {
  if (!isIntegerText(s)) return std::nullopt;
  // from_chars takes a minus but no plus.
  if (s[0] == '+') s.remove_prefix(1);
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // 2147483648 passes the digit check but overflows int, which `ec` reports.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

bool isNumberText(std::string_view s) {
  if (s.empty()) return false;
  // Only plain decimal forms: no hex, inf or nan, which strtof would take.
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  // Digits on one side of the point are enough: `5.` and `.5` pass, `.` does not.
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // An exponent needs digits of its own, so `1e` and `1e+` fail.
    bool exp = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, exp = true;
    if (!exp) return false;
  }
  return i == s.size();
}

std::optional<float> parseFloat(std::string_view s) {
  if (!isNumberText(s)) return std::nullopt;
  // strtof needs a terminating null, which a string_view does not promise.
  std::string copy(s);
  float v = std::strtof(copy.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

std::string cutLongWords(std::string_view text, size_t most) {
  std::string out;
  out.reserve(std::min(text.size(), most * 4));
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\n') {
      out += text[i++];
      continue;
    }
    size_t end = text.find_first_of(" \n", i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(i, end - i);
    if (word.size() <= most) {
      out += word;
    } else {
      // With `most` at 100, a word of 250 keeps its first 75 and ends in "...(250 characters)", 94
      // in total.
      out += word.substr(0, most * 3 / 4);
      out += "...(" + std::to_string(word.size()) + " characters)";
    }
    i = end;
  }
  return out;
}

LineRead readLine(std::istream& in, std::string& line, size_t most) {
  line.clear();
  // `true` stops the sentry from skipping leading whitespace, which would also swallow empty
  // lines.
  const std::istream::sentry ready(in, true);
  if (!ready) return in.bad() ? LineRead::Failed : LineRead::End;
  std::streambuf* buf = in.rdbuf();
  try {
    for (bool any = false;; any = true) {
      const int c = buf->sbumpc();
      if (c == std::char_traits<char>::eof()) {
        in.setstate(std::ios::eofbit);
        // A last line without a line break still counts as a line; the eofbit set here makes the
        // next call return End.
        return any ? LineRead::Line : LineRead::End;
      }
      if (c == '\n') return LineRead::Line;
      // Tested before the push, so a line of exactly `most` bytes passes. The rest of a longer
      // line stays unread in the stream.
      if (line.size() >= most) return LineRead::TooLong;
      line.push_back(char(c));
    }
  } catch (...) {
    // A file stream's read error (EIO, a file that cannot be read as a stream) comes as an
    // exception from its buffer; it must not pass for the end of the file.
    in.setstate(std::ios::badbit);
    return LineRead::Failed;
  }
}

std::string lineProblem(LineRead r, size_t most) {
  // A limit of 1048576 reads as "1 MB", one of 1500 as "1500 bytes".
  if (r == LineRead::TooLong)
    return "the line is longer than " +
           (most % (1 << 20) == 0 ? std::to_string(most >> 20) + " MB" : std::to_string(most) + " bytes") +
           " (is this a text file?)";
  if (r == LineRead::Failed) return "the input could not be read";
  return "";
}

std::string quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace rl::app
