/*
 * Pays 10 gems into the stored total when an object tagged "Player" enters, with a sound, optional
 * effect objects and the new total on the game manager's label. The mesh is hidden straight away,
 * while the object itself lives on until a routine destroys it 0.3 seconds later.
 */
#include "game/riding/gems_pickup.h"

#include "engine/audio.h"
#include "engine/format.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/gameplay/game_manager.h"
#include "game/progress/keys.h"

namespace game {

void GemsPickUp::start() {
  // A source on this object replaces the one set by content; without one, the content's choice
  // stays.
  if (auto* own = gameObject()->get<rl::AudioSource>()) gemsSource = own;
}

void GemsPickUp::onTriggerEnter(rl::Collider* other) {
  if (!other || other->gameObject()->tag != "Player") return;
  if (gemsSource) {
    if (gemsClip) gemsSource->playOneShot(gemsClip.get(), 1.f);
    gemsSource->volume = 0.55f;
  }
  if (gemPickup) gemPickup->setActive(true);
  if (dimondAnim) dimondAnim->setActive(true);
  auto& s = rl::engine().store();
  const int total = s.addInt(keys::TotalGems, 10);
  if (GameManager* gm = GameManager::instance.get(); gm && gm->gemsText)
    gm->gemsText->text = rl::formatFixed(total, 0);
  // Hiding the mesh instead of destroying the object makes the gem vanish now yet leaves a source
  // on this object time to sound.
  if (auto* mesh = gameObject()->getInChildren<rl::MeshRenderer>()) mesh->setEnabled(false);
  startRoutine("removeSoon", removeSoon());
}

rl::Routine GemsPickUp::removeSoon() {
  co_await rl::seconds(0.3);
  rl::engine().destroy(gameObject());
}

static const auto reg = rl::Reflect<GemsPickUp, rl::Component>("GemsPickUp")
                            .field("gemsSource", &GemsPickUp::gemsSource)
                            .field("gemsClip", &GemsPickUp::gemsClip)
                            .field("gemPickup", &GemsPickUp::gemPickup)
                            .field("dimondAnim", &GemsPickUp::dimondAnim)
                            .field("pickupAudio", &GemsPickUp::pickupAudio);

}  // namespace game
