/*
 * Tops up a caller's name list from a text resource, one name per line, and reports through the
 * optional reader how many lines were read.
 */
#include "game/multiplayer/racer_names.h"

#include <sstream>

#include "engine/engine.h"

namespace game {

void LoadRacerNamesInto(std::vector<std::string>& list, int* reader) {
  if (reader) *reader = 0;
  rl::Platform& p = rl::engine().platform;
  const std::optional<std::string> text = p.textResource("RacerNames");
  if (!text) {
    p.log.info(
        "Names not found! Please add a .txt file named 'RacerNames' with a list of names to /Resources "
        "folder.");
    return;
  }
  if (text->empty()) p.log.warning("RacerNames: the resource is empty; the opponents keep their shown names");
  std::istringstream nameReader(*text);
  size_t counter = 1;
  for (std::string line; std::getline(nameReader, line); ++counter) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a line read back the same on every platform
    if (list.size() < counter) list.push_back(line);
    if (reader) *reader = int(counter);
  }
}

}  // namespace game
