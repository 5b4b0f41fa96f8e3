#pragma once
// Names for the computer racers: the lines of the "RacerNames" text resource.
#include <string>
#include <vector>

namespace rl::kits {

// The non-blank lines of the resource, trimmed, in file order. A missing or empty resource gives an
// empty list and a log line saying so.
std::vector<std::string> loadRacerNames();

}  // namespace rl::kits
