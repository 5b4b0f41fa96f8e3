/*
 * Holds the pickup's reaction to being taken and the menu that picks the mode. The two meet
 * through the progress store: the menu writes the mode there, the gameplay handler reads it when
 * its scene starts, and a clock pickup then asks that handler.
 */
#include "kits/highway/highway_pickup.h"

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "kits/highway/highway_gameplay.h"

namespace rl::kits {

// The object itself stays active and only its parts are switched off, so it can be offered again
// by enabling them.
void HighwayPickup::highwayItemConsumed() {
  rl::GameObject* g = gameObject();
  for (auto& c : g->components())
    if (dynamic_cast<rl::Collider*>(c.get()) || dynamic_cast<rl::Renderer*>(c.get())) c->setEnabled(false);
  if (rl::GameObject* glow = g->child(0)) glow->setActive(false);
}

void HighwayPickup::start() {
  const HighwayGameplay* g = HighwayGameplay::instance.get();
  // Without a gameplay handler the clock stays on the road.
  if (kind == HighwayItemKind::Clock && g && g->mode != HighwayGameplay::kAgainstTheClock)
    gameObject()->setActive(false);
}

void HighwayModeMenu::onEnable() {
  showMarks(engine().store().getInt("SelectedModeIndex"));
}

void HighwayModeMenu::SelectMode(int mode) {
  // A mode out of range leaves both the stored choice and the marks unchanged.
  if (mode < HighwayGameplay::kTwoWay || mode > HighwayGameplay::kAgainstTheClock) {
    engine().platform.log.warning("HighwayModeMenu: there is no highway mode " + std::to_string(mode) +
                                  "; the modes are 0 to 2");
    return;
  }
  engine().store().setInt("SelectedModeIndex", mode);
  showMarks(mode);
}

// The index in marks is the mode: mode 1 shows the second mark and hides the others. A value
// beyond the list hides them all.
void HighwayModeMenu::showMarks(int mode) {
  for (size_t i = 0; i < marks.size(); ++i)
    if (rl::GameObject* m = marks[i].get()) m->setActive(int(i) == mode);
}

namespace {
const bool enums = [] {
  rl::registerEnum<HighwayItemKind>("HighwayItemKind",
                                    {{"Nitro", 0}, {"Magnet", 1}, {"Coin", 2}, {"Clock", 3}});
  return true;
}();

const auto regPickup = rl::Reflect<HighwayPickup, rl::Component>("HighwayPickup")
                           .field("kind", &HighwayPickup::kind)
                           .field("amount", &HighwayPickup::amount);
const auto regMenu = rl::Reflect<HighwayModeMenu, rl::Component>("HighwayModeMenu")
                         .field("marks", &HighwayModeMenu::marks)
                         .op("SelectMode", &HighwayModeMenu::SelectMode);
}  // namespace

}  // namespace rl::kits
