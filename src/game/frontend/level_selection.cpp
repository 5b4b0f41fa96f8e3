/*
 * Unlocks the buttons of the level map from the stored count of finished levels and stores the
 * number of the level picked. The unlocking is done only in start(), so a count that changes later
 * does not reach the buttons until start() runs again. SelectLevel records its number without
 * checking it against that count.
 */
#include "game/frontend/level_selection.h"

#include <algorithm>

#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/effects/shine_effect.h"
#include "game/progress/keys.h"

namespace game {

rl::Ref<LevelSelection> LevelSelection::instance;

void LevelSelection::start() {
  auto& e = rl::engine();
  unlocklevels = e.store().getInt(keys::LevelsDone);
  // Button 0 always opens: the count reads 0 until something writes it.
  const int last = std::min<int>(unlocklevels, int(levelBtns.size()) - 1);
  // The bound is inclusive: a stored count of 2 opens buttons 0, 1 and 2. With five buttons a
  // count of 9 is cut to 4, and with no buttons last is -1, so the loop does not run.
  for (int i = 0; i <= last; ++i) {
    rl::GameObject* b = levelBtns[size_t(i)].get();
    if (!b) continue;
    if (auto* button = b->get<rl::Button>()) button->interactable = true;
    if (rl::GameObject* label = b->child(0))
      if (auto* t = label->get<rl::Text>()) t->setEnabled(true);
    if (auto* shine = b->get<ShineEffect>()) shine->setEnabled(true);
  }
  e.time.timeScale = 1.f;
  e.platform.sleepTimeout = rl::Platform::NeverSleep;
}

void LevelSelection::SelectLevel(int n) {
  rl::engine().store().setInt(keys::CurrentLevel, n);
}

void LevelSelection::BackToMenu() {
  // Does nothing: the map's back button is laid out but leads nowhere.
}

void LevelSelectionNew::start() {}
void LevelSelectionNew::update() {}

static const auto reg = rl::Reflect<LevelSelection, rl::Component>("LevelSelection")
                            .staticField("instance", &LevelSelection::instance)
                            .field("levelBtns", &LevelSelection::levelBtns)
                            .field("Total", &LevelSelection::Total)
                            .field("asyncLevelLoad", &LevelSelection::asyncLevelLoad)
                            .op("SelectLevel", &LevelSelection::SelectLevel)
                            .op("BackToMenu", &LevelSelection::BackToMenu);
static const auto regNew = rl::Reflect<LevelSelectionNew, rl::Component>("LevelSelectionNew");

}  // namespace game
