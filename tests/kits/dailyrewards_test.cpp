/*
 * Exercises the daily rewards calendar against a live engine: one cell is laid out per day, a
 * day's prize is paid into the stored coin or gem balance, and paid days are remembered. The
 * fixture builds the calendar on request rather than in SetUp, so a test can write to the store
 * first and see the layout pick it up. Balances and paid marks are read back from that same store,
 * while cell colours and texts show what is displayed.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/engine.h"
#include "engine/ui.h"
#include "kits/dailyrewards/daily_rewards.h"

namespace rl::kits {
namespace {

// A calendar of three days: 100 coins, nothing, 20 gems; cells from templates "dAY1".."dAY3".
class CalendarTest : public ::testing::Test {
 protected:
  DailyRewardsCalendar* make() {
    GameObject* root = e.create("Calendar");
    // The root stays inactive while the fields are filled, so the calendar comes up with its
    // templates, grid and prizes in place.
    root->setActive(false);
    auto* cal = root->add<DailyRewardsCalendar>();
    for (int d = 1; d <= 3; ++d) {
      auto t = std::make_unique<GameObject>("dAY" + std::to_string(d));
      t->add<Image>();
      for (const char* child : {"Tick", "Day", "Prize"}) {
        auto c = std::make_unique<GameObject>(child);
        c->add<Text>();
        t->adoptChildForClone(std::move(c));
      }
      cal->dayTemplates.emplace_back(e.addTemplate(std::move(t)));
    }
    cal->grid = e.create("Grid", root);
    // Both prize lists are indexed from 0 while the templates count from 1, so index 2, the 20
    // gems, belongs to "dAY3".
    cal->prizeAmount = {100, 0, 20};
    cal->prizeKind = {PrizeKind::Coins, PrizeKind::Coins, PrizeKind::Gems};
    cal->prizeText = e.create("Prize", root)->add<Text>();
    root->setActive(true);
    return cal;
  }
  Engine e;
};

TEST_F(CalendarTest, LaysOutOneNamedCellPerDayWithItsPrize) {
  DailyRewardsCalendar* cal = make();
  ASSERT_NE(cal->cell(2), nullptr);
  EXPECT_EQ(cal->cell(2)->name(), "dAY3(Clone)");
  EXPECT_EQ(cal->cell(2)->parent(), cal->grid.get());
  EXPECT_EQ(cal->cell(2)->findChild("Day")->get<Text>()->text, "DAY 3");
  EXPECT_EQ(cal->cell(2)->findChild("Prize")->get<Text>()->text, "+20 GEMS");
  EXPECT_EQ(cal->cell(1)->findChild("Prize")->get<Text>()->text, "");
  EXPECT_EQ(cal->cell(3), nullptr);
}

TEST_F(CalendarTest, PaysEachDayOnceIntoTheRightBalance) {
  DailyRewardsCalendar* cal = make();
  auto& s = e.store();
  s.setInt("TotalCoins", 500);
  EXPECT_EQ(cal->handOut(0), 100);
  EXPECT_EQ(cal->handOut(0), 0);  // asked twice: paid once
  EXPECT_EQ(cal->handOut(2), 20);
  EXPECT_EQ(s.getInt("TotalCoins"), 600);
  EXPECT_EQ(s.getInt("TotalGems"), 20);
  EXPECT_EQ(cal->prizeText->text, "+20 GEMS");
  EXPECT_TRUE(e.platform.log.contains("day 0 was paid before; nothing is paid again"));
  EXPECT_EQ(s.getInt(DailyRewardsCalendar::paidKey(0)), 1);
  EXPECT_EQ(cal->cell(0)->get<Image>()->color, cal->paidColor);
}

TEST_F(CalendarTest, DaysWithoutAPrizeOrOutsideTheCalendarPayNothing) {
  DailyRewardsCalendar* cal = make();
  for (int day : {1, -1, 3, 100}) {
    SCOPED_TRACE(day);
    EXPECT_EQ(cal->handOut(day), 0);
  }
  // Looking for the key rather than a zero balance shows that nothing was written at all.
  EXPECT_FALSE(e.store().hasKey("TotalCoins"));
  EXPECT_FALSE(e.store().hasKey("TotalGems"));
}

TEST_F(CalendarTest, ABalanceNearTheTopSaturatesInsteadOfWrapping) {
  DailyRewardsCalendar* cal = make();
  e.store().setInt("TotalCoins", INT_MAX - 10);
  // The sum would pass INT_MAX by 90; the return value is still the full prize, and the stored
  // balance alone is capped.
  EXPECT_EQ(cal->handOut(0), 100);
  EXPECT_EQ(e.store().getInt("TotalCoins"), INT_MAX);
}

TEST_F(CalendarTest, DaysPaidBeforeShowAsPaidWhenLaidOut) {
  // The paid mark has to be in the store before make(), since the cells take their colour when
  // they are laid out.
  e.store().setInt(DailyRewardsCalendar::paidKey(2), 1);
  DailyRewardsCalendar* cal = make();
  EXPECT_EQ(cal->cell(2)->get<Image>()->color, cal->paidColor);
  EXPECT_NE(cal->cell(0)->get<Image>()->color, cal->paidColor);
  EXPECT_EQ(cal->handOut(2), 0);
}

}  // namespace
}  // namespace rl::kits
