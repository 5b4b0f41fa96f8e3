/*
 * Pays 10 coins into the stored total when an object tagged "Player" enters the trigger, switches
 * on the effect objects that are set, and writes the new total to the game manager's label. A
 * routine then destroys the pickup 0.3 seconds later.
 */
#include "game/riding/coin_pickup.h"

#include "engine/format.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/gameplay/game_manager.h"
#include "game/progress/keys.h"

namespace game {

void CoinPickup::onTriggerEnter(rl::Collider* other) {
  if (!other || other->gameObject()->tag != "Player") return;
  if (coinAnim) coinAnim->setActive(true);
  if (pickupAudio1) pickupAudio1->setActive(true);
  auto& s = rl::engine().store();
  // The label below is filled from this returned total, so the payment and the number shown come
  // from one call.
  const int total = s.addInt(keys::TotalCoins, 10);
  if (particalc50) particalc50->setActive(true);
  if (GameManager* gm = GameManager::instance.get(); gm && gm->coinsText)
    gm->coinsText->text = rl::plainInt(total);
  // The trigger stays live until then: every further player collider pays again.
  startRoutine("removeSoon", removeSoon());
}

rl::Routine CoinPickup::removeSoon() {
  // Anything parented to the coin is destroyed with it, so effects placed under it have just this
  // long to show.
  co_await rl::seconds(0.3);
  rl::engine().destroy(gameObject());
}

void CoinPickup::DisableCoin() {
  if (coinAnim) coinAnim->setActive(false);
}

static const auto reg = rl::Reflect<CoinPickup, rl::Component>("CoinPickup")
                            .field("coinAnim", &CoinPickup::coinAnim)
                            .field("pickupAudio1", &CoinPickup::pickupAudio1)
                            .field("particalc50", &CoinPickup::particalc50)
                            .op("DisableCoin", &CoinPickup::DisableCoin);

}  // namespace game
