#pragma once
// The daily reward calendar: counts whole 24-hour days since the first visit and, on a day whose
// entry carries a reward, marks it given and shows the reward panel once. The prize itself is paid
// by the calendar package on the same object or below it, which keeps its own record of paid days.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace rl {
class Image;
class Sprite;
class Text;
}  // namespace rl

namespace game {

// One day of the calendar. Plain data: it does nothing of its own.
class CustomReward : public rl::Component {
 public:
  bool hasReward = false;
  bool rewardClaimed = false;
  rl::Ref<rl::Image> btnComponent;  // the day's cell; not used by the calendar
  rl::Ref<rl::Sprite> rewardImage;  // the day's picture; not used by the calendar
};

class CustomDailyReward : public rl::Component {
 public:
  static constexpr std::int64_t kDay = 24 * 60 * 60;

  std::vector<rl::Ref<CustomReward>> rewards;  // index = day from 0
  rl::Ref<rl::GameObject> DailyRewardsPanel;
  rl::Ref<rl::GameObject> Tick15;  // found when the day-15 reward is given
  rl::Ref<rl::GameObject> Tick30;  // declared, not used
  rl::Ref<rl::Text> currentTimer;  // declared, not used
  bool debugMode = false;

  // The calendar's class-wide state, kept for the life of the running game (one per engine, so a
  // relaunch starts it afresh): local date-times as seconds since 1970-01-01T00:00:00, a span in
  // seconds.
  struct Shared {
    std::int64_t startDate = 0;
    std::int64_t today = 0;
    std::int64_t debugTime = 0;
  };
  static Shared& shared();

  static std::string givenKey(int day) { return "RewardGiven" + std::to_string(day); }

  void start() override;
  void CheckForRewardAlreadyClaimed();
  void SetStartDate();
  int GetDaysPassed();
  void CheckForDay();
  void CheckForReward(int day);
  void GiveReward(int day);
  void Advanced_One_Day();
  void OnClaimBtnClick();
  void OnCloseBtnClick();
};

// "d.hh:mm:ss" (or "hh:mm:ss" under a day, with a leading "-" for a negative span), as spans print.
std::string formatSpan(std::int64_t seconds);

}  // namespace game
