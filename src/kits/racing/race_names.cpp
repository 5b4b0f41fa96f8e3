/*
 * Reads the whole resource through the platform and splits it into lines, with a separate warning
 * for a missing resource and for one holding only blanks.
 */
#include "kits/racing/race_names.h"

#include <sstream>

#include "engine/engine.h"

namespace rl::kits {

std::vector<std::string> loadRacerNames() {
  std::vector<std::string> names;
  rl::Platform& p = rl::engine().platform;
  const std::optional<std::string> text = p.textResource("RacerNames");
  if (!text) {
    p.log.warning("racing: no \"RacerNames\" text resource; computer racers get numbered names");
    return names;
  }
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) {
    // The "\r" matters for Windows line ends, as getline removes only "\n". For "  Bo \r" the
    // first kept index is 2 and the last 3, giving "Bo".
    const size_t a = line.find_first_not_of(" \t\r");
    if (a == std::string::npos) continue;
    names.push_back(line.substr(a, line.find_last_not_of(" \t\r") - a + 1));
  }
  if (names.empty())
    p.log.warning(
        "racing: the \"RacerNames\" text resource holds no names; computer racers get numbered names");
  return names;
}

}  // namespace rl::kits
