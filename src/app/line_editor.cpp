/*
 * Reads prompt lines through the line editor on a terminal and through readLine otherwise. On Tab
 * the editor calls complete, which asks the active Completer for words and lets nextCandidate hand
 * back those that match. These callbacks carry no context, so the completer and its candidates are
 * reached through file-level variables.
 */
#include "app/line_editor.h"

#include <editline/readline.h>

#include <cstdlib>
#include <cstring>
#include <istream>

#include "app/tokens.h"

namespace rl::app {

namespace {

// The editor calls back into plain C functions; there is one prompt at a time.
Completer* activeCompleter = nullptr;
std::vector<std::string> candidates;

// State 0 starts a new search; later calls resume after the last match until null ends the list.
char* nextCandidate(const char* text, int state) {
  static size_t i;
  if (state == 0) i = 0;
  const size_t n = std::strlen(text);
  while (i < candidates.size()) {
    const std::string& c = candidates[i++];
    // The editor frees each match, so it needs its own malloc copy.
    if (c.compare(0, n, text) == 0) return ::strdup(c.c_str());
  }
  return nullptr;
}

char** complete(const char* text, int start, int /*end*/) {
  ::rl_attempted_completion_over = 1;  // never fall back to file names
  if (!activeCompleter) return nullptr;
  std::vector<std::string> before;
  try {
    // For "press Pl" start is 6, so only "press" goes into before.
    for (const Token& t : tokenize(std::string_view(::rl_line_buffer, size_t(start))))
      before.push_back(t.text);
  } catch (const std::invalid_argument&) {
    return nullptr;  // inside an open quote
  }
  candidates = (*activeCompleter)(before);
  return ::rl_completion_matches(text, nextCandidate);
}

}  // namespace

LineReader::LineReader(std::istream& in, bool terminal, std::string historyPath, Completer c)
    : in_(in), editing_(terminal), historyPath_(std::move(historyPath)) {
  if (!editing_) return;
  static Completer held;
  held = std::move(c);
  activeCompleter = &held;
  ::rl_readline_name = "ridgeline";
  ::rl_attempted_completion_function = complete;
  ::using_history();
  if (!historyPath_.empty()) ::read_history(historyPath_.c_str());
}

LineReader::~LineReader() {
  if (!editing_) return;
  if (!historyPath_.empty()) ::write_history(historyPath_.c_str());
  // The completer may refer to the caller's objects, which need not outlive the reader.
  activeCompleter = nullptr;
}

bool LineReader::read(const std::string& prompt, std::string& line) {
  if (!editing_) {
    const LineRead got = readLine(in_, line);
    if (got == LineRead::End) return false;
    ++lines_;
    if (got == LineRead::Line) return true;
    problem_ = "line " + std::to_string(lines_) + " of the input: " + lineProblem(got);
    return false;
  }
  char* got = ::readline(prompt.c_str());
  if (!got) return false;
  line = got;
  std::free(got);
  if (line.find_first_not_of(" \t") != std::string::npos) ::add_history(line.c_str());
  return true;
}

}  // namespace rl::app
