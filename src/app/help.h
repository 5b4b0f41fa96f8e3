#pragma once
// The prompt's `help`: how to play first, then the commands; `help script` lists every registered
// scenario command and expectation form with an example; `help keys` the key names.
#include <iosfwd>
#include <string_view>

namespace rl::app {

// Topic "" (how to play), "script" or "keys". Returns false for a topic there is no help on.
bool printHelp(std::ostream& out, std::string_view topic);

}  // namespace rl::app
