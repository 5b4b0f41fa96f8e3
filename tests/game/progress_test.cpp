/*
 * Checks how progress data is read from and written to the engine's store by a settings asset, a
 * label and the play mode lookup. The asset holds key names as content and passes values through
 * under the key it is given; the label copies one stored integer to its text at start; the play
 * mode is worked out from five stored flags. The store belongs to the engine, so each test makes
 * its own engine and starts without the values of another.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/progress/get_pref_value.h"
#include "game/progress/play_mode.h"
#include "game/progress/player_prefs_controller.h"

namespace {

using game::_playerPrefsController;
using game::GetPrefValue;

class SettingsAsset : public ::testing::Test {
 protected:
  // Three of the key names are filled in and the rest stay empty, which the test for unconfigured
  // keys depends on. The engine owns the asset; data only points to it.
  SettingsAsset() {
    auto a = std::make_unique<_playerPrefsController>();
    a->setName("Prefs");
    a->_selectedLevelNo = "lvSelected";
    a->gun = "gunOwned";
    a->soundsVol = "volume";
    data = static_cast<_playerPrefsController*>(e.addAsset(std::move(a)));
  }
  rl::Engine e;
  _playerPrefsController* data = nullptr;
};

TEST_F(SettingsAsset, PassesThroughToTheStoreUnderTheGivenKey) {
  data->setplayerpPrefInt(data->_selectedLevelNo, 7);
  data->setplayerpPrefFloat(data->soundsVol, 0.25f);
  // A numbered key is built by adding the item's index to the configured name, here gunOwned0.
  data->setplayerpPrefString(data->gun + "0", "true");

  EXPECT_EQ(e.store().getInt("lvSelected"), 7);
  EXPECT_EQ(data->getplayerPrefInt("lvSelected"), 7);
  EXPECT_FLOAT_EQ(data->getplayerPrefFloat("volume"), 0.25f);
  EXPECT_EQ(data->getplayerPrefString("gunOwned0"), "true");
}

TEST_F(SettingsAsset, AbsentKeysReadAsTheStoreDefaults) {
  EXPECT_EQ(data->getplayerPrefInt("never"), 0);
  EXPECT_EQ(data->getplayerPrefFloat("never"), 0.f);
  EXPECT_EQ(data->getplayerPrefString("never"), "");
}

TEST_F(SettingsAsset, AnUnconfiguredKeyNameIsReportedAndNothingIsWritten) {
  data->setplayerpPrefInt(data->_unlockedLevelNo, 5);  // left empty in this asset
  data->setplayerpPrefString(data->car + "", "true");

  EXPECT_FALSE(e.store().hasKey(""));
  EXPECT_EQ(data->getplayerPrefInt(data->_unlockedLevelNo), 0);
  EXPECT_TRUE(
      e.platform.log.contains("_playerPrefsController 'Prefs': setplayerpPrefInt called with an empty key"));
  // Three calls met an empty key and each reports an error: the integer write, the string write
  // and the read, which returns 0.
  EXPECT_EQ(e.platform.log.count(rl::LogEntry::Error), 3u);
}

TEST_F(SettingsAsset, ContentSetsTheKeyNamesByFieldName) {
  const rl::ClassInfo* ci = rl::registry::byName("_playerPrefsController");
  ASSERT_NE(ci, nullptr);
  auto made = ci->factory();
  // Each name must resolve to a field that takes a string. A distinct value for each field shows
  // that no two names reach the same one.
  for (const char* f : {"_selectedLevelNo", "_selectLevelNo", "_unlockedLevelNo", "selectedGun", "gun", "car",
                        "soundsVol", "_senstivity", "firstTime"}) {
    const rl::FieldInfo* field = ci->field(f);
    ASSERT_NE(field, nullptr) << f;
    std::string err;
    ASSERT_TRUE(field->set(*made, rl::Value(std::string("key_") + f), &err)) << err;
    EXPECT_EQ(field->get(*made).as<std::string>(), std::string("key_") + f);
  }
  // A fresh asset names no key: the names are content.
  EXPECT_EQ(_playerPrefsController{}._selectedLevelNo, "");
}

// ---- GetPrefValue

struct PrefCase {
  const char* prefString;
  bool withText;
  const char* expected;  // text after start
};

class GetPrefValueTest : public ::testing::TestWithParam<PrefCase> {};

TEST_P(GetPrefValueTest, ShowsTheStoredIntegerOnceAtStart) {
  rl::Engine e;
  e.store().setInt("TotalCoins", 1500);
  const PrefCase& c = GetParam();
  rl::GameObject* g = e.create("Label");
  // The label stays inactive until its key is set, because it reads the store once, when it
  // starts. An empty key leaves the text as authored, while a key that is absent from the store
  // shows 0.
  g->setActive(false);
  rl::Text* text = c.withText ? g->add<rl::Text>() : nullptr;
  if (text) text->text = "content";
  g->add<GetPrefValue>()->prefString = c.prefString;
  g->setActive(true);
  e.frame();
  if (!text) return;  // nothing to show it on, and nothing breaks
  EXPECT_EQ(text->text, c.expected);

  e.store().setInt("TotalCoins", 9);
  e.frame();
  EXPECT_EQ(text->text, c.expected);  // it does not follow the store
}

INSTANTIATE_TEST_SUITE_P(Cases, GetPrefValueTest,
                         ::testing::Values(PrefCase{"TotalCoins", true, "1500"},
                                           PrefCase{"Absent", true, "0"}, PrefCase{"", true, "content"},
                                           PrefCase{"TotalCoins", false, ""}));

// The mode the menu's flags select, as GameManager sets it up and the status line shows it. The keys
// are spelled out: they are what saves hold.
TEST(PlayMode, TheFlagsSelectTheModeInTheDispatchOrder) {
  using game::PlayMode;
  // The flags are tested in column order, so with all five at 1 the race wins. Only the value 1
  // selects a mode. Any other value in the last four counts as off, as 2 in timeTrial gives
  // Career, but a level flag that is neither 0 nor 1 gives None.
  struct Case {
    int level, timeTrial, ramp, hurdle, freeRide;
    PlayMode mode;
  } cases[] = {
      {0, 0, 0, 0, 0, PlayMode::Career},    {1, 0, 0, 0, 0, PlayMode::Race},
      {0, 1, 0, 0, 0, PlayMode::TimeTrial}, {0, 0, 1, 0, 0, PlayMode::Ramp},
      {0, 0, 0, 1, 0, PlayMode::Hurdle},    {0, 0, 0, 0, 1, PlayMode::FreeRide},
      {1, 1, 1, 1, 1, PlayMode::Race},      {0, 1, 1, 0, 1, PlayMode::TimeTrial},
      {0, 0, 1, 1, 1, PlayMode::Ramp},      {0, 0, 0, 1, 1, PlayMode::Hurdle},
      {2, 0, 0, 0, 0, PlayMode::None},      {0, 2, 0, 0, 0, PlayMode::Career},
  };
  rl::Engine e;
  for (const Case& c : cases) {
    // All five flags are written for each case, since the store keeps those of the case before.
    e.store().setInt("LevelMode", c.level);
    e.store().setInt("TimeTrialMode", c.timeTrial);
    e.store().setInt("RampMode", c.ramp);
    e.store().setInt("HurdleMode", c.hurdle);
    e.store().setInt("FreeMode", c.freeRide);
    EXPECT_EQ(game::currentPlayMode(), c.mode) << c.level << c.timeTrial << c.ramp << c.hurdle << c.freeRide;
  }
}

}  // namespace
