// Scenario scripts as the runner reads them: tokenizing every line, then running the whole script on
// a fresh game with the shipped content. Any outcome is fine (pass, fail, script error); crashes,
// hangs and sanitizer reports are not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/content_api.h"
#include "app/scenario.h"
#include "app/session.h"
#include "app/tokens.h"

namespace {

const rl::content::ContentLibrary& library() {
  static const auto lib = [] {
    const char* dir = std::getenv("RIDGELINE_CONTENT");
    return rl::content::ContentLibrary::open(dir ? dir : RIDGELINE_SOURCE_CONTENT_DIR);
  }();
  return *lib;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string_view rest = text;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    try {
      rl::app::tokenize(rest.substr(0, end));
    } catch (const std::invalid_argument&) {
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }

  std::ostringstream sink;
  rl::app::SessionOptions so;
  so.out = &sink;
  so.frameBudget = 20000;  // a few minutes of play: enough to reach any screen, never a hang
  try {
    rl::app::Session s(library(), std::move(so));
    std::istringstream in(text);
    rl::app::runScript(s, in, "fuzz.scn");
  } catch (const std::exception&) {
    // Errors the runner reports are outcomes, not faults.
  }
  return 0;
}
