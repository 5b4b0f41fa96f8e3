/*
 * Turns held controls into the car's speed and position once a frame, then scores that movement.
 * update() reads the controls, picks one target speed, moves the car, counts distance and bonuses
 * from the new position and speed, and last runs down the magnet and refreshes the nitro gauge.
 * Pickups arrive separately through onTriggerEnter() and consume(), and shots through Fire(),
 * which leaves finding the target to HighwayTraffic. These paths add to the same public
 * statistics, and each entry point stops once dead is set.
 */
#include "kits/highway/highway_player.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_properties.h"
#include "kits/highway/highway_traffic.h"

namespace rl::kits {

namespace {
// Dividing km/h by this gives m/s: 90 km/h is 25 m/s.
constexpr float kKmhPerMs = 3.6f;

// Moves v towards target by at most step and stops on it: approach(60, 100, 5) gives 65 and
// approach(98, 100, 5) gives 100. step must not be negative, or v would move away.
float approach(float v, float target, float step) {
  return v < target ? std::min(target, v + step) : std::max(target, v - step);
}

// Null when there is no gameplay object or it has no properties, so callers bring their own
// defaults.
const HighwayProperties* propertiesOf() {
  const HighwayGameplay* g = HighwayGameplay::instance.get();
  return g ? g->properties.get() : nullptr;
}
}  // namespace

// An unset button reference leaves just the keys, and key2 may be null for controls with a single
// key.
bool HighwayPlayer::held(const rl::Ref<VehicleButton>& b, const char* key, const char* key2) const {
  if (const VehicleButton* v = b.get(); v && v->pressed) return true;
  const rl::Input& in = engine().module<rl::Input>();
  return in.getKey(key) || (key2 && in.getKey(key2));
}

// On a two-way road x = 0 divides the directions; a car exactly on it is not counted as oncoming.
bool HighwayPlayer::inOncomingLane() const {
  const HighwayGameplay* g = HighwayGameplay::instance.get();
  return g && g->twoWay() && gameObject()->position().x < 0;
}

void HighwayPlayer::update() {
  if (!driving || dead) return;
  const float dt = engine().time.deltaTime;
  // With no time passed the keys are not read either, so F does nothing in such a frame.
  if (dt <= 0) return;
  const bool gas = held(gasButton, "up", "w");
  const bool brake = held(brakeButton, "down", "s");
  // Gives -1, 0 or 1; holding both sides cancels out.
  const float steer =
      (held(rightButton, "right", "d") ? 1.f : 0.f) - (held(leftButton, "left", "a") ? 1.f : 0.f);
  // Kept in a member because nitroOn() reads it, and set before the first nitroOn() test below so
  // that a press works in the same frame.
  nitroHeld_ = held(nitroButton, "left shift");
  if (engine().module<rl::Input>().getKeyDown("f")) Fire();

  // Nitro is tested first, so gas and brake are ignored while it burns. At the default tuning it
  // gains 60 km/h per second, taking the car from 160 to 220 in one second, and uses one second of
  // tank per second.
  if (nitroOn()) {
    speedKmh = approach(speedKmh, nitroKmh, acceleration * 2 * dt);
    nitro = std::max(0.f, nitro - dt);
  } else if (gas) {
    // Above the top speed after nitro the car eases back to it.
    speedKmh = approach(speedKmh, maxKmh, (speedKmh > maxKmh ? braking / 2 : acceleration) * dt);
  } else if (brake) {
    speedKmh = approach(speedKmh, minKmh, braking * dt);
  } else {
    // With no pedal the car settles from either side at the same rate: 160 down to 60 takes about
    // 3.3 seconds by default.
    speedKmh = approach(speedKmh, cruiseKmh, acceleration * dt);
  }

  rl::GameObject* self = gameObject();
  glm::vec3 pos = self->position();
  // The car's side, not its centre, stops at the road's edge: 7 - 1.8 / 2 leaves 6.1 m each way.
  // The floor of 0 keeps the bounds below in order, which std::clamp requires.
  const float edge = std::max(0.f, roadHalfWidth - width / 2);
  pos.x = std::clamp(pos.x + steer * steerSpeed * dt, -edge, edge);
  const float metres = speedKmh / kKmhPerMs * dt;
  pos.z += metres;
  self->setPosition(pos);

  // Declared outside the condition because props may point at it until the function ends.
  const HighwayProperties fallback;
  const HighwayProperties* props = propertiesOf();
  if (!props) props = &fallback;
  // distance is in km but the score counts metres: 500 m adds 0.5 here and, by default, 500 points
  // below.
  distance += metres / 1000;
  score += metres * props->scorePerMetre;
  if (speedKmh >= props->highSpeedKmh) {
    highSpeed += dt;
    score += props->highSpeedScorePerSecond * dt;
  }
  // This reads the position set above, so setPosition() has to come first. Both bonuses can run
  // together: by default 20 + 40 points a second.
  if (inOncomingLane() && speedKmh >= props->oppositeMinKmh) {
    opposite += dt;
    score += props->oppositeScorePerSecond * dt;
  }
  if (magnet) {
    magnetTime -= dt;
    if (magnetTime <= 0) {
      magnet = false;
      magnetTime = 0;
    }
  }
  // The icon is switched just when its state differs from the magnet's, not every frame.
  if (rl::GameObject* icon = magnetIcon.get(); icon && icon->activeSelf() != magnet) icon->setActive(magnet);
  showGauge();
}

void HighwayPlayer::showGauge() {
  const rl::Component* marker = nosBinder.get();
  rl::Image* gauge = marker ? marker->gameObject()->get<rl::Image>() : nullptr;
  if (!gauge) return;
  // A tank of no size shows as empty instead of dividing by zero; 1.5 of 6 seconds gives 0.25.
  const float fill = maxNitro > 0 ? std::clamp(nitro / maxNitro, 0.f, 1.f) : 0.f;
  // shownGauge_ starts at -1, outside the 0 to 1 range, so the first call that finds an image
  // writes it.
  if (fill != shownGauge_) gauge->fillAmount = shownGauge_ = fill;
}

// Nitro beyond a full tank is lost: 5 + 3 seconds with a maximum of 6 leaves 6. The gauge is
// refreshed here because update() may be returning early.
void HighwayPlayer::addNitro(float seconds) {
  nitro = std::clamp(nitro + seconds, 0.f, maxNitro);
  showGauge();
}

void HighwayPlayer::consume(HighwayItem& item) {
  const int amount = item.highwayItemAmount();
  switch (item.highwayItemKind()) {
    case HighwayItemKind::Coin:
      coins += amount;
      break;
    case HighwayItemKind::Magnet:
      // A second magnet does not extend one that is running: with 3 seconds left, 3 remain.
      if (!magnet) {
        magnet = true;
        magnetTime = magnetSeconds;
      }
      break;
    case HighwayItemKind::Nitro:
      addNitro(float(amount));
      break;
    case HighwayItemKind::Clock:
      // Extra time counts in the timed mode alone; in other modes the clock is still consumed.
      if (HighwayGameplay* g = HighwayGameplay::instance.get();
          g && g->mode == HighwayGameplay::kAgainstTheClock)
        g->timeLeft += float(amount);
      break;
  }
  // The item is told last, after its kind and amount have been read and applied.
  item.highwayItemConsumed();
}

// HighwayItem is looked for by dynamic_cast on each component, and disabled ones are passed over.
// Returning after consume() takes at most one item per contact and stops walking the list once the
// item has reacted.
void HighwayPlayer::onTriggerEnter(rl::Collider* other) {
  if (!other || dead) return;
  rl::GameObject* g = other->gameObject();
  for (auto& c : g->components()) {
    if (auto* item = dynamic_cast<HighwayItem*>(c.get()); item && c->isActiveAndEnabled()) {
      consume(*item);
      return;
    }
  }
}

// Repeats update()'s checks because it can also be called directly, through the registered
// operation.
void HighwayPlayer::Fire() {
  if (!driving || dead) return;
  if (rl::GameObject* g = guns.get(); !g || !g->activeInHierarchy()) return;
  const double now = engine().time.gameTime;
  if (now - lastShot_ < fireInterval) return;
  // Recorded before a target is looked for, so a miss uses up the interval too.
  lastShot_ = now;
  HighwayGameplay* gp = HighwayGameplay::instance.get();
  HighwayTraffic* t = gp ? gp->traffic.get() : nullptr;
  if (!t || !t->shootAhead(*this, fireRange)) return;
  ++destroyed;
  const HighwayProperties* props = propertiesOf();
  score += props ? props->destroyScore : HighwayProperties{}.destroyScore;
  // Emitted after the count and score have changed, so listeners see the new totals.
  HighwayGameplay::carDestroyed().emit();
}

namespace {
// The quoted names are separate from the C++ ones: renaming a member does not change its
// registered name.
const auto reg = rl::Reflect<HighwayPlayer, rl::Component>("HighwayPlayer")
                     .field("score", &HighwayPlayer::score)
                     .field("distance", &HighwayPlayer::distance)
                     .field("nearMiss", &HighwayPlayer::nearMiss)
                     .field("highSpeed", &HighwayPlayer::highSpeed)
                     .field("opposite", &HighwayPlayer::opposite)
                     .field("coins", &HighwayPlayer::coins)
                     .field("destroyed", &HighwayPlayer::destroyed)
                     .field("magnet", &HighwayPlayer::magnet)
                     .field("speedKmh", &HighwayPlayer::speedKmh)
                     .field("nitro", &HighwayPlayer::nitro)
                     .field("magnetTime", &HighwayPlayer::magnetTime)
                     .field("driving", &HighwayPlayer::driving)
                     .field("dead", &HighwayPlayer::dead)
                     .field("cruiseKmh", &HighwayPlayer::cruiseKmh)
                     .field("minKmh", &HighwayPlayer::minKmh)
                     .field("maxKmh", &HighwayPlayer::maxKmh)
                     .field("nitroKmh", &HighwayPlayer::nitroKmh)
                     .field("acceleration", &HighwayPlayer::acceleration)
                     .field("braking", &HighwayPlayer::braking)
                     .field("steerSpeed", &HighwayPlayer::steerSpeed)
                     .field("roadHalfWidth", &HighwayPlayer::roadHalfWidth)
                     .field("width", &HighwayPlayer::width)
                     .field("length", &HighwayPlayer::length)
                     .field("maxNitro", &HighwayPlayer::maxNitro)
                     .field("magnetSeconds", &HighwayPlayer::magnetSeconds)
                     .field("fireRange", &HighwayPlayer::fireRange)
                     .field("fireInterval", &HighwayPlayer::fireInterval)
                     .field("gasButton", &HighwayPlayer::gasButton)
                     .field("brakeButton", &HighwayPlayer::brakeButton)
                     .field("leftButton", &HighwayPlayer::leftButton)
                     .field("rightButton", &HighwayPlayer::rightButton)
                     .field("nitroButton", &HighwayPlayer::nitroButton)
                     .field("guns", &HighwayPlayer::guns)
                     .field("nosBinder", &HighwayPlayer::nosBinder)
                     .field("magnetIcon", &HighwayPlayer::magnetIcon)
                     .op("Fire", &HighwayPlayer::Fire)
                     .op("addNitro", &HighwayPlayer::addNitro);
}  // namespace

}  // namespace rl::kits
