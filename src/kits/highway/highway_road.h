#pragma once
// The road: a ring of pieces laid end to end along +z. When the player has left a piece behind, it
// is switched off, moved in front of the last one and switched on again, so whatever the piece
// carries that acts when enabled (coin rows, item spawners) acts again as the run goes on.
#include <vector>

#include "engine/object.h"

namespace rl::kits {

class HighwayRoad : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> pieces;  // in road order at the start
  float pieceLength = 100;
  float behind = 30;  // how far past a piece's end the player is before it moves ahead
  int piecesMoved = 0;

  void update() override;

 private:
  size_t first_ = 0;  // index of the rearmost piece
};

}  // namespace rl::kits
