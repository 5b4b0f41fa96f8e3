#pragma once
// The game's part of the highway kit's next-mission operation: the next mission number, then the
// same scene again, which starts it. Connected to the kit by game::install().

namespace game {

void NextHighwayMission();

}  // namespace game
