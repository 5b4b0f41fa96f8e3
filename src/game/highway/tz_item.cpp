/*
 * Gives the highway kit a pickup's kind and amount, and removes the pickup either after its
 * lifetime or shortly after the kit reports it consumed. That report arrives through
 * highwayItemConsumed, which calls DestroyWithDelay. The magnetic component works separately: it
 * only moves its own object towards the player, and consuming the item remains the kit's part.
 */
#include "game/highway/tz_item.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/reflect.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_player.h"

namespace game {

namespace {
constexpr float kLifetime = 60;     // game seconds an untouched item stays on the road
constexpr float kRemoveDelay = 3;   // game seconds from the pickup to the item's removal
constexpr float kDefaultPull = 30;  // metres per second when content gives no speed
}  // namespace

rl::kits::HighwayItemKind TZ_Item::highwayItemKind() const {
  switch (type) {
    case itemType::NOS:
      return rl::kits::HighwayItemKind::Nitro;
    case itemType::Magnet:
      return rl::kits::HighwayItemKind::Magnet;
    case itemType::Coin:
      break;
  }
  // Reached by Coin and also by a value outside the enum, so an unknown type counts as a coin.
  return rl::kits::HighwayItemKind::Coin;
}

void TZ_Item::start() {
  startRoutine("expire", expire());
}

rl::Routine TZ_Item::expire() {
  co_await rl::seconds(kLifetime);
  rl::engine().destroy(gameObject());
}

// Only the children are switched off; the object itself stays active so that its audio source can
// play during the delay before removal.
void TZ_Item::DestroyWithDelay() {
  rl::GameObject* g = gameObject();
  for (auto& child : g->children()) child->setActive(false);
  PlaySound();
  rl::engine().destroy(g, kRemoveDelay);
}

void TZ_Item::PlaySound() {
  if (rl::AudioSource* a = gameObject()->get<rl::AudioSource>()) a->play();
}

void TZ_ItemMagnetic::start() {
  if (moveSpeed <= 0) moveSpeed = kDefaultPull;
}

// Until a player is found, each frame only retries the lookup, so movement starts on a later
// frame. If the player goes away, the lookup resumes.
void TZ_ItemMagnetic::update() {
  const rl::kits::HighwayPlayer* p = player.get();
  if (!p) {
    const rl::kits::HighwayGameplay* g = rl::kits::HighwayGameplay::instance.get();
    player = g ? g->playerHandler() : nullptr;
    return;
  }
  rl::GameObject* self = gameObject();
  const glm::vec3 here = self->position(), there = p->gameObject()->position();
  const glm::vec3 to = there - here;
  const float dist = glm::length(to);
  // A latch: once attracted, the item keeps following even if the magnet ends or the car moves out
  // of range.
  if (p->magnet && dist < distanceToGetAttracted) attract = true;
  // The zero-distance test also guards the division by dist below.
  if (!attract || dist <= 0) return;
  const float step = moveSpeed * engine().time.deltaTime;
  // At speed 30 and a frame of 0.02 s the step is 0.6: from 12 away the item covers a twentieth of
  // the gap, and from 0.5 away it lands on the player without overshooting.
  self->setPosition(step >= dist ? there : here + to * (step / dist));
}

static const bool enums = [] {
  // These numbers must stay equal to the values declared in itemType.
  rl::registerEnum<itemType>("itemType", {{"NOS", 0}, {"Magnet", 1}, {"Coin", 2}});
  return true;
}();

static const auto regItem = rl::Reflect<TZ_Item, rl::Component>("TZ_Item")
                                .field("type", &TZ_Item::type)
                                .field("amount", &TZ_Item::amount)
                                .op("DestroyWithDelay", &TZ_Item::DestroyWithDelay)
                                .op("PlaySound", &TZ_Item::PlaySound);

static const auto regMagnetic = rl::Reflect<TZ_ItemMagnetic, rl::Component>("TZ_ItemMagnetic")
                                    .field("distanceToGetAttracted", &TZ_ItemMagnetic::distanceToGetAttracted)
                                    .field("moveSpeed", &TZ_ItemMagnetic::moveSpeed)
                                    .field("player", &TZ_ItemMagnetic::player)
                                    .op("attracted", &TZ_ItemMagnetic::attracted);

static const auto regBinder = rl::Reflect<TZ_NOSBinder, rl::Component>("TZ_NOSBinder");

}  // namespace game
