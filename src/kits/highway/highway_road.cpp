/*
 * Keeps road ahead of the player by moving the rearmost piece of a ring beyond the front one.
 * first_ marks the rear and the entry before it the front, so pieces must start in road order.
 */
#include "kits/highway/highway_road.h"

#include "engine/reflect.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_player.h"

namespace rl::kits {

void HighwayRoad::update() {
  const HighwayGameplay* g = HighwayGameplay::instance.get();
  const HighwayPlayer* p = g ? g->playerHandler() : nullptr;
  if (!p || pieces.empty()) return;
  const float pz = p->gameObject()->position().z;
  // One piece a frame at most: even the fastest car needs many frames to cross one.
  rl::GameObject* rear = pieces[first_ % pieces.size()].get();
  // By default a piece at z 0 moves once the player reaches 130.
  if (!rear || rear->position().z + pieceLength + behind > pz) return;
  // Adding the size before taking 1 avoids unsigned wrap-around when first_ is 0.
  const size_t last = (first_ + pieces.size() - 1) % pieces.size();
  rl::GameObject* front = pieces[last].get();
  glm::vec3 pos = rear->position();
  pos.z = (front ? front->position().z : pos.z) + pieceLength;
  rear->setActive(false);
  // Moved while inactive, so whatever acts on enabling does so at the new place.
  rear->setPosition(pos);
  rear->setActive(true);
  first_ = (first_ + 1) % pieces.size();
  ++piecesMoved;
}

namespace {
const auto reg = rl::Reflect<HighwayRoad, rl::Component>("HighwayRoad")
                     .field("pieces", &HighwayRoad::pieces)
                     .field("pieceLength", &HighwayRoad::pieceLength)
                     .field("behind", &HighwayRoad::behind)
                     .field("piecesMoved", &HighwayRoad::piecesMoved);
}  // namespace

}  // namespace rl::kits
