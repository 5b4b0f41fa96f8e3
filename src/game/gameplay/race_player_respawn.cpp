#include "game/gameplay/race_player_respawn.h"

#include "engine/physics.h"
#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"

namespace game {

bool RacePlayerRespawn::respawnPoint(glm::vec3& out) const {
  GameManager* gm = GameManager::instance.get();
  // Before any saved position exists the start point is the only sensible place to come back to.
  rl::GameObject* at = gm ? (gm->LastPosition ? gm->LastPosition.get() : gm->CheckPoint.get()) : nullptr;
  if (!at) {
    rl::engine().platform.log.warning(
        "RacePlayerRespawn: no saved position yet; the racer is left where it fell");
    return false;
  }
  out = at->position();
  return true;
}

void RacePlayerRespawn::onTriggerEnter(rl::Collider* other) {
  if (!other) return;
  rl::GameObject* obj = other->gameObject();
  const std::string& tag = obj->tag;
  glm::vec3 p;
  if (tag == "Player") {
    if (!respawnPoint(p)) return;
    rl::GameObject* root = obj->root();
    if (auto* rb = root->get<rl::Rigidbody>()) rb->isKinematic = true;
    root->setPosition(p);
    dummy = root;
    // Held still for a moment so the body does not carry its fall into the new place.
    invoke("release", 1.f, [this] {
      if (dummy)
        if (auto* rb = dummy->get<rl::Rigidbody>()) rb->isKinematic = false;
    });
  } else if (tag == "Opponent" || tag == "Opponent2" || tag == "Opponent1") {
    if (!respawnPoint(p)) return;
    obj->setActive(false);
    obj->root()->setPosition(p);
    obj->setActive(true);
  }
}

void RacePlayerRespawn::Destroytrigger() {
  rl::engine().destroy(gameObject());
}

static const auto reg = rl::Reflect<RacePlayerRespawn, rl::Component>("RacePlayerRespawn")
                            .field("dummy", &RacePlayerRespawn::dummy)
                            .op("Destroytrigger", &RacePlayerRespawn::Destroytrigger);

}  // namespace game
