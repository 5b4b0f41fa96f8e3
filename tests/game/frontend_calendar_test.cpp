// The daily reward calendar: counting days from the stored start, the marks of days given before,
// the day-15 tick, and what it does with a start date it cannot read.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/engine.h"
#include "game/frontend/custom_daily_reward.h"

namespace {

using game::CustomDailyReward;
using game::CustomReward;

// Runs the reward calendar against an engine whose clock and store the tests control. The fixture
// builds the calendar, its day entries and its panel under an inactive root, and open() then
// activates the root and runs one frame. In that frame the calendar reads or writes the start
// date, marks today as given and decides whether to show the panel. Stored values and clock
// changes meant for start-up must therefore be made before open(), and the results are read
// afterwards from the store, the panel and the log.
class Calendar : public ::testing::Test {
 protected:
  // A calendar of `days` entries, each with a reward, and its panel; start-up runs on the first frame.
  CustomDailyReward* open(int days = 30) {
    root = e.create("Calendar");
    // Inactive while it is being built, so that start-up cannot run before the rewards and the
    // panel are in place.
    root->setActive(false);
    cal = root->add<CustomDailyReward>();
    for (int d = 0; d < days; ++d) {
      auto* r = e.create("Day" + std::to_string(d), root)->add<CustomReward>();
      r->hasReward = true;
      cal->rewards.emplace_back(r);
    }
    panel = e.create("Panel", root);
    // Hidden at first, so a panel that is active after open() was shown by the calendar.
    panel->setActive(false);
    cal->DailyRewardsPanel = panel;
    root->setActive(true);
    e.frame();
    return cal;
  }
  void advance(std::chrono::seconds s) { e.platform.clock.advance(s); }

  rl::Engine e;
  rl::GameObject* root = nullptr;
  rl::GameObject* panel = nullptr;
  CustomDailyReward* cal = nullptr;
};

TEST_F(Calendar, DaysAreWholeSpansOfTwentyFourHoursTruncatedTowardsZero) {
  using namespace std::chrono;
  open();
  struct Case {
    seconds since;
    int day;
  } cases[] = {{0s, 0},         {hours(23) + minutes(59), 0},
               {hours(24), 1},  {hours(14 * 24 + 1), 14},
               {-hours(1), 0},  {-hours(24), -1},
               {-hours(49), -2}};
  // Start-up sets this date, so open() has to come first.
  const auto start = CustomDailyReward::shared().startDate;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since.count());
    e.platform.clock.reset();
    // Lands on start + since whatever the case before left behind. With -49 h that is about -2.04
    // days, which truncates to -2; rounding down would give -3.
    advance(seconds(start - e.platform.clock.now()) + c.since);
    EXPECT_EQ(cal->GetDaysPassed(), c.day);
  }
}

TEST_F(Calendar, FirstStartStoresTheDateAndGivesDayZero) {
  open();
  EXPECT_EQ(e.store().getString("DateInitialized"), "1/1/2026 12:00:00 PM");
  EXPECT_EQ(e.store().getInt("RewardGiven0"), 1);
  EXPECT_TRUE(panel->activeSelf());
  // Marked in the store at once, but claimed in memory only at the next start-up.
  EXPECT_FALSE(cal->rewards[0]->rewardClaimed);
}

TEST_F(Calendar, DaysGivenBeforeAreMarkedClaimedAtStartUp) {
  e.store().setString("DateInitialized", "1/1/2026 12:00:00 PM");
  e.store().setInt("RewardGiven0", 1);
  // Day 3 has not come yet: the stored mark alone decides, not the date.
  e.store().setInt("RewardGiven3", 1);
  e.store().setInt("RewardGiven99", 1);  // beyond the calendar: ignored
  open();
  EXPECT_TRUE(cal->rewards[0]->rewardClaimed);
  EXPECT_FALSE(cal->rewards[1]->rewardClaimed);
  EXPECT_TRUE(cal->rewards[3]->rewardClaimed);
  EXPECT_FALSE(panel->activeSelf());  // day 0 was given already
}

TEST_F(Calendar, DayFifteenShowsTheTickOfItsCell) {
  e.store().setString("DateInitialized", "1/1/2026 12:00:00 PM");
  // 14 days and one hour truncate to day 14. Days count from zero, so this is the fifteenth and
  // its key is RewardGiven14.
  advance(std::chrono::hours(14 * 24 + 1));
  // The cell is looked up by this exact name, odd capitals included, and stands outside the
  // calendar's own objects.
  rl::GameObject* cell = e.create("dAY15(Clone)");
  rl::GameObject* tick = e.create("Tick", cell);
  tick->setActive(false);
  open();
  EXPECT_EQ(e.store().getInt("RewardGiven14"), 1);
  EXPECT_TRUE(tick->activeSelf());
  EXPECT_EQ(cal->Tick15.get(), tick);
  EXPECT_TRUE(e.platform.log.contains("DAY 15"));
}

TEST_F(Calendar, DayFifteenWithoutItsCellSaysSoAndStillShowsThePanel) {
  e.store().setString("DateInitialized", "1/1/2026 12:00:00 PM");
  advance(std::chrono::hours(14 * 24));
  open();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(e.platform.log.contains("no object \"dAY15(Clone)\" is active"));
}

TEST_F(Calendar, AStartDateThatDoesNotReadBackStartsAgainKeepingTheOldText) {
  e.store().setString("DateInitialized", "not a date");
  e.store().setInt("RewardGiven0", 1);
  open();
  EXPECT_EQ(e.store().getString("DateInitialized"), "1/1/2026 12:00:00 PM");
  // The new date takes over the first key, so the old text survives only under this one.
  EXPECT_EQ(e.store().getString("DateInitializedUnreadable"), "not a date");
  EXPECT_FALSE(panel->activeSelf());  // day 0 was given before: not again
  EXPECT_TRUE(e.platform.log.contains("\"DateInitialized\" holds \"not a date\", which is not a date"));
}

TEST_F(Calendar, OtherFormsOfTheDateReadBack) {
  for (const char* text : {"2025-12-30T12:00:00", "12/30/2025 12:00:00", "12/30/2025"}) {
    SCOPED_TRACE(text);
    // A new engine for each form, so no date carries over from the one before.
    rl::Engine fresh;
    fresh.store().setString("DateInitialized", text);
    rl::GameObject* r = fresh.create("Calendar");
    auto* c = r->add<CustomDailyReward>();
    c->SetStartDate();
    EXPECT_EQ(fresh.store().getString("DateInitialized"), text);  // read, not rewritten
    // Noon on 12/30 is two days before the clock's 1/1/2026 noon. The loose bound leaves room for
    // the hour that a date without a time stands for.
    EXPECT_GE(c->GetDaysPassed(), 1);
  }
}

// The day part appears only from one full day on, and a negative span has a single leading minus:
// -90 s is one minute and thirty seconds.
TEST(CalendarSpan, PrintsAsDaysHoursMinutesSeconds) {
  struct Case {
    std::int64_t s;
    const char* text;
  } cases[] = {
      {0, "00:00:00"}, {86400, "1.00:00:00"}, {86400 * 14 + 3600 + 61, "14.01:01:01"}, {-90, "-00:01:30"}};
  for (const Case& c : cases) EXPECT_EQ(game::formatSpan(c.s), c.text);
}

}  // namespace
