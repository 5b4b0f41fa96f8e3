#pragma once
// The racer-name list of the matchmaking screens: the lines of the "RacerNames" text resource.
#include <string>
#include <vector>

namespace game {

// Appends the resource's lines beyond the list's current length, so loading twice never duplicates a
// name. Lines are kept as read, blank ones included. A missing resource is logged and changes nothing.
// `reader`, when given, is the name reader's place: the number of lines it has read (0 when there
// was nothing to read).
void LoadRacerNamesInto(std::vector<std::string>& list, int* reader = nullptr);

}  // namespace game
