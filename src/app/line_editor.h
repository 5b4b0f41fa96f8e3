#pragma once
// Reading the prompt's lines: from a terminal through a line editor (history kept across sessions,
// Tab completing commands and the names on screen), else plainly from the stream.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace rl::app {

// The words that may complete the word being typed, given the words before it.
using Completer = std::function<std::vector<std::string>(const std::vector<std::string>& before)>;

class LineReader {
 public:
  // historyPath: where the editor keeps past lines ("" keeps none).
  LineReader(std::istream& in, bool terminal, std::string historyPath, Completer complete);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False at the end of input, or when a line could not be read (see problem()).
  bool read(const std::string& prompt, std::string& line);
  bool editing() const { return editing_; }
  // Why reading stopped before the end ("" when it did not): "line N: ...".
  const std::string& problem() const { return problem_; }

 private:
  std::istream& in_;
  bool editing_;
  std::string historyPath_;
  std::string problem_;
  int lines_ = 0;
};

}  // namespace rl::app
