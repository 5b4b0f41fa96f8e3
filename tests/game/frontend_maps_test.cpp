// The plain level map, the race preset and the mode unlocks without their settings asset.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/effects/shine_effect.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/menu_manager_race.h"
#include "game/frontend/mode_unlocking.h"

namespace {

// Builds a map whose buttons all start closed (not clickable, shine and label off), so whatever is
// open after the first frame was opened by the map's start-up.
struct Map {
  rl::Engine e;
  game::LevelSelection* map = nullptr;
  std::vector<rl::GameObject*> buttons;

  explicit Map(int levelsDone, int count = 5) {
    // With 0 the key is left out of the store, so that case also covers a player who has no
    // progress saved.
    if (levelsDone) e.store().setInt("LevelsDone", levelsDone);
    rl::GameObject* root = e.create("Map");
    map = root->add<game::LevelSelection>();
    for (int i = 0; i < count; ++i) {
      rl::GameObject* b = e.create("Level" + std::to_string(i), root);
      b->add<rl::Button>()->interactable = false;
      b->add<game::ShineEffect>()->setEnabled(false);
      e.create("Label", b)->add<rl::Text>()->setEnabled(false);
      map->levelBtns.emplace_back(b);
      buttons.push_back(b);
    }
    // Time is frozen first, so that a time scale of 1 afterwards can only come from the map.
    e.time.timeScale = 0;
    e.frame();
  }
  // A button counts as open only when the click, the label and the shine are all on; one of them
  // missing makes it closed.
  bool open(int i) const {
    const rl::GameObject* b = buttons[size_t(i)];
    return b->get<rl::Button>()->interactable && b->child(0)->get<rl::Text>()->enabled() &&
           b->get<game::ShineEffect>()->enabled();
  }
};

// The stored number is itself the last open index: 2 opens buttons 0, 1 and 2. A number past the
// list, 99 with five buttons, opens all of them and must not index beyond the end.
TEST(LevelSelection, OpensTheButtonsUpToTheLevelsDoneInclusive) {
  struct Case {
    int done;
    int lastOpen;
  } cases[] = {{0, 0}, {2, 2}, {4, 4}, {99, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done);
    Map m(c.done);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(m.open(i), i <= c.lastOpen) << "button " << i;
    EXPECT_EQ(m.e.time.timeScale, 1.f);
    EXPECT_EQ(m.e.platform.sleepTimeout, rl::Platform::NeverSleep);
  }
}

TEST(LevelSelection, AnEmptyMapAndAMissingButtonAreSkipped) {
  Map none(3, 0);
  EXPECT_EQ(none.e.time.timeScale, 1.f);
  Map gap(3);
  // The list keeps its entry for the destroyed button, so start() meets a reference without an
  // object at index 1 and must still reach index 2.
  gap.e.destroy(gap.buttons[1]);
  gap.e.frame();
  gap.map->start();  // runs again over the gap without trouble
  EXPECT_TRUE(gap.open(2));
}

TEST(LevelSelection, SelectLevelStoresTheChoiceAndBackDoesNothing) {
  Map m(0);
  m.map->SelectLevel(7);
  EXPECT_EQ(m.e.store().getInt("CurrentLevel"), 7);
  m.map->BackToMenu();
  EXPECT_EQ(m.e.store().getInt("CurrentLevel"), 7);
}

// The settings are written as soon as the component is added to an active object; no frame runs
// before the checks.
TEST(MenuManagerRace, PresetsOneEasyOpponentOverOneLap) {
  rl::Engine e;
  e.create("Race")->add<game::MenuManagerRace>();
  EXPECT_EQ(e.store().getString("PlayerVehicle"), "1");
  EXPECT_EQ(e.store().getString("AiDifficulty"), "Easy");
  EXPECT_EQ(e.store().getInt("Opponents"), 1);
  EXPECT_EQ(e.store().getInt("Laps"), 1);
}

// The checks run each time the panel is shown, not once at start-up. Without Data one check is
// logged and left out, and the unlocks that depend only on the store go ahead.
TEST(ModeUnlocking, WithoutItsSettingsAssetTheOtherChecksStillRun) {
  rl::Engine e;
  e.store().setInt("SelectedLevelNoRamp", 5);
  e.store().setInt("SelectedFlyingLevel", 4);
  rl::GameObject* panel = e.create("WinPanel");
  panel->setActive(false);
  panel->add<game::ModeUnlocking>();
  panel->setActive(true);
  EXPECT_EQ(e.store().getInt("UnlockLevelHurdle"), 1);
  EXPECT_EQ(e.store().getInt("UnlockLevelTime"), 1);
  EXPECT_TRUE(e.platform.log.contains("field Data (the settings asset) is not set"));
  // Each showing checks again; nothing writes 0.
  e.store().setInt("SelectedLevelNoRamp", 6);
  panel->setActive(false);
  panel->setActive(true);
  EXPECT_EQ(e.store().getInt("UnlockLevelHurdle"), 1);
}

}  // namespace
