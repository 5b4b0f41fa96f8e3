/*
 * Gives the reward of the current calendar day when the object starts. Control runs from
 * SetStartDate through CheckForDay and CheckForReward to GiveReward, which opens the panel and has
 * the calendar package pay. The store keeps the start date and a mark for each day given, while
 * the dates in use and the debug span are shared by all instances. In debug mode the debug span
 * replaces the real one, and Advanced_One_Day moves it forward.
 */
#include "game/frontend/custom_daily_reward.h"

#include <cstdio>

#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/frontend/main_menu_script.h"
#include "game/progress/keys.h"
#include "game/support.h"
#include "kits/dailyrewards/daily_rewards.h"

namespace game {

namespace {
// Keeps the shared values in an engine module, so they belong to the engine and outlive a single
// component or scene object.
struct SharedModule : rl::EngineModule {
  explicit SharedModule(rl::Engine&) {}
  CustomDailyReward::Shared state;
};
}  // namespace

CustomDailyReward::Shared& CustomDailyReward::shared() {
  return rl::engine().module<SharedModule>().state;
}

// Writes seconds as hours, minutes and seconds, with the days in front only when there are any.
// 93784 gives "1.02:03:04" and -5 gives "-00:00:05".
std::string formatSpan(std::int64_t s) {
  const bool neg = s < 0;
  // The lowest 64-bit value has no positive counterpart, so negating it directly would overflow.
  // Adding 1 first and giving it back after the cast avoids that: -5 becomes 4, then 5.
  const std::uint64_t a = neg ? std::uint64_t(-(s + 1)) + 1 : std::uint64_t(s);
  const std::uint64_t d = a / 86400, h = a / 3600 % 24, m = a / 60 % 60, sec = a % 60;
  char buf[64];
  if (d > 0)
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu:%02llu:%02llu", neg ? "-" : "", (unsigned long long)d,
                  (unsigned long long)h, (unsigned long long)m, (unsigned long long)sec);
  else
    std::snprintf(buf, sizeof buf, "%s%02llu:%02llu:%02llu", neg ? "-" : "", (unsigned long long)h,
                  (unsigned long long)m, (unsigned long long)sec);
  return buf;
}

// The order matters: SetStartDate goes on to hand out today's reward, so the days already given
// must be marked before it runs.
void CustomDailyReward::start() {
  CheckForRewardAlreadyClaimed();
  SetStartDate();
}

// Copies the stored marks onto the cells. It only ever sets rewardClaimed, so a cell marked as
// claimed in the scene stays claimed.
void CustomDailyReward::CheckForRewardAlreadyClaimed() {
  auto& s = rl::engine().store();
  for (size_t i = 0; i < rewards.size(); ++i)
    if (CustomReward* r = rewards[i].get(); r && s.getInt(givenKey(int(i))) == 1) r->rewardClaimed = true;
}

// Restores the stored start date, or begins a new calendar when there is none or it cannot be
// read. Either way it ends in CheckForDay, so on a first launch day 0 is checked at once.
void CustomDailyReward::SetStartDate() {
  auto& e = rl::engine();
  auto& s = e.store();
  const std::int64_t now = e.platform.clock.now();
  if (s.hasKey(keys::DateInitialized)) {
    const std::string text = s.getString(keys::DateInitialized);
    if (auto parsed = rl::Clock::parseDefaultText(text)) {
      shared().startDate = *parsed;
      log().info("Starting Date is set : " + rl::Clock::formatDefaultText(shared().startDate));
      CheckForDay();
      return;
    }
    // A start date the platform cannot read back (another culture wrote it, or it was edited): the
    // calendar starts again from now. The unreadable text is kept beside it, and the days already
    // given stay marked, so no reward is given twice.
    s.setString(keys::DateInitializedUnreadable, text);
    log().error("CustomDailyReward: \"" + std::string(keys::DateInitialized) + "\" holds \"" + text +
                "\", which is not a date; the calendar starts again from now (the old text is kept under \"" +
                keys::DateInitializedUnreadable + "\")");
  }
  // Reached with no stored date or with an unreadable one. The text stored below is what later
  // launches parse, so it must be written in the format that parseDefaultText reads.
  shared().startDate = now;
  const std::string text = rl::Clock::formatDefaultText(shared().startDate);
  log().info("Starting Date get : " + text);
  s.setString(keys::DateInitialized, text);
  CheckForDay();
}

// Returns a zero-based day: half a kDay after the start is day 0, and one and a half is day 1. It
// also refreshes the shared today, which CheckForDay compares with the start date afterwards.
int CustomDailyReward::GetDaysPassed() {
  shared().today = rl::engine().platform.clock.now();
  std::int64_t span = shared().today - shared().startDate;
  // The real span is dropped altogether, so the clock has no influence on the day while debugging.
  if (debugMode) span = shared().debugTime;
  // Whole days, truncated towards zero as spans count them.
  return int(span / kDay);
}

void CustomDailyReward::CheckForDay() {
  const int d = GetDaysPassed();
  log().info("Current Day is : " + std::to_string(d));
  if (!debugMode && shared().today < shared().startDate)
    log().warning("CustomDailyReward: the clock (" + rl::Clock::formatDefaultText(shared().today) +
                  ") is before the start date (" + rl::Clock::formatDefaultText(shared().startDate) +
                  "); was it set back? No reward is given for a day before the start");
  // Only the current day is looked at, so a day on which the game was not opened is not made up
  // later. Past the end of the list nothing is given.
  if (d >= 0 && size_t(d) < rewards.size()) CheckForReward(d);
}

// Checks the range again because it is also registered as an op and can be called with any day.
void CustomDailyReward::CheckForReward(int day) {
  if (day < 0 || size_t(day) >= rewards.size()) return;
  CustomReward* r = rewards[size_t(day)].get();
  if (!r) {
    MissingRef(*this, "CustomDailyReward", "rewards[" + std::to_string(day) + "]");
    return;
  }
  if (r->hasReward && !r->rewardClaimed) {
    // The mark is stored before the reward is given, so an interruption in between cannot lead to
    // a second one at the next start.
    rl::engine().store().setInt(givenKey(day), 1);
    GiveReward(day);
  }
}

void CustomDailyReward::GiveReward(int day) {
  auto& e = rl::engine();
  if (rl::GameObject* p = DailyRewardsPanel.get())
    p->setActive(true);
  else
    MissingRef(*this, "CustomDailyReward", "DailyRewardsPanel");
  // Days count from 0, so index 14 is the fifteenth day.
  if (day == 14) {
    // The cell is an instantiated copy, as its "(Clone)" name shows, so the scene cannot refer to
    // it beforehand and it is looked up by name here.
    rl::GameObject* cell = e.find("dAY15(Clone)");
    Tick15 = cell ? cell->child(0) : nullptr;
    if (rl::GameObject* t = Tick15.get())
      t->setActive(true);
    else
      log().error("CustomDailyReward: no tick to show for day 15: " +
                  std::string(cell ? "the cell \"dAY15(Clone)\" has no child"
                                   : "no object \"dAY15(Clone)\" is active"));
    log().info("DAY 15");
  }
  // The prize goes to the wallet through the calendar package, which pays each day once.
  rl::kits::DailyRewardsCalendar* cal = gameObject()->getInChildren<rl::kits::DailyRewardsCalendar>(true);
  // A calendar below this object is preferred; the wider search is used only when there is none.
  if (!cal) cal = e.findObjectOfType<rl::kits::DailyRewardsCalendar>();
  // When handOut pays nothing, the balance has not changed and the menu's counter is left alone.
  if (cal && cal->handOut(day) > 0)
    // The menu's own counter shows the new balance at once rather than at the next menu start.
    if (MainMenuScript* menu = MainMenuScript::instance.get())
      if (rl::Text* t = menu->CurrencyText.get()) t->text = rl::plainInt(e.store().getInt(keys::TotalCoins));
}

// Adds a day whether or not debugMode is on, but the added time affects the result only when it
// is.
void CustomDailyReward::Advanced_One_Day() {
  shared().debugTime += kDay;
  log().info("Debug Time : " + formatSpan(shared().debugTime));
  log().info("Days Passed : " + std::to_string(GetDaysPassed()));
  CheckForDay();
}

// Only closes the panel: the reward was already paid in GiveReward, before the player could press
// anything.
void CustomDailyReward::OnClaimBtnClick() {
  if (rl::GameObject* p = DailyRewardsPanel.get()) p->setActive(false);
}

void CustomDailyReward::OnCloseBtnClick() {
  if (rl::GameObject* p = DailyRewardsPanel.get()) p->setActive(false);
}

namespace {
// The class-wide values show and are set as text: the date-times as "1/1/2026 12:00:00 PM", the
// span as whole seconds.
using Member = std::int64_t CustomDailyReward::Shared::*;

// Registers a value from shared() as a static field by hand, because it is not a member of the
// component. The accessors ignore the object passed in, so every instance shows and changes the
// same value.
void addSharedField(const char* name, Member m, bool isDate) {
  rl::FieldInfo f;
  f.name = name;
  f.type.kind = isDate ? rl::Kind::String : rl::Kind::Int;
  f.isStatic = true;
  f.get = [m, isDate](const rl::Object&) {
    const std::int64_t v = CustomDailyReward::shared().*m;
    return isDate ? rl::Value(rl::Clock::formatDefaultText(v)) : rl::Value(int(v));
  };
  f.set = [m, isDate, name](rl::Object&, const rl::Value& v, std::string* err) {
    if (isDate) {
      if (v.is<std::string>())
        if (auto t = rl::Clock::parseDefaultText(v.as<std::string>())) {
          // Written only after the text has parsed. Any other input leaves the old date in place
          // and returns an error that shows the expected form.
          CustomDailyReward::shared().*m = *t;
          return true;
        }
      if (err) *err = std::string(name) + " takes a date-time such as \"1/1/2026 12:00:00 PM\"";
      return false;
    }
    int s = 0;
    if (!rl::fromValue(v, s, err)) return false;
    CustomDailyReward::shared().*m = s;
    return true;
  };
  rl::registry::ofType(typeid(CustomDailyReward)).fields.push_back(std::move(f));
}

const auto regReward = rl::Reflect<CustomReward, rl::Component>("CustomReward")
                           .field("hasReward", &CustomReward::hasReward)
                           .field("rewardClaimed", &CustomReward::rewardClaimed)
                           .field("btnComponent", &CustomReward::btnComponent)
                           .field("rewardImage", &CustomReward::rewardImage);

// A lambda keeps the steps in order: the class is registered first, then the shared fields are
// appended to its entry. The returned value only serves to run this during static initialisation.
const bool reg = [] {
  using C = CustomDailyReward;
  rl::Reflect<C, rl::Component>("CustomDailyReward")
      .field("rewards", &C::rewards)
      .field("DailyRewardsPanel", &C::DailyRewardsPanel)
      .field("Tick15", &C::Tick15)
      .field("Tick30", &C::Tick30)
      .field("currentTimer", &C::currentTimer)
      .field("debugMode", &C::debugMode)
      .op("CheckForRewardAlreadyClaimed", &C::CheckForRewardAlreadyClaimed)
      .op("SetStartDate", &C::SetStartDate)
      .op("GetDaysPassed", &C::GetDaysPassed)
      .op("CheckForDay", &C::CheckForDay)
      .op("CheckForReward", &C::CheckForReward)
      .op("GiveReward", &C::GiveReward)
      .op("Advanced_One_Day", &C::Advanced_One_Day)
      .op("OnClaimBtnClick", &C::OnClaimBtnClick)
      .op("OnCloseBtnClick", &C::OnCloseBtnClick);
  addSharedField("startDate", &C::Shared::startDate, true);
  addSharedField("today", &C::Shared::today, true);
  addSharedField("debugTime", &C::Shared::debugTime, false);
  return true;
}();

}  // namespace

}  // namespace game
