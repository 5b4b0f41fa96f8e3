#pragma once
// Daily rewards calendar package: lays out one cell per day of the calendar and pays a day's prize
// into the wallet ("TotalCoins" or "TotalGems") when the game hands that day's reward out. The game
// decides which day is due; the package only makes sure a day's prize is paid once, whatever the game
// asks, keeping its own record of paid days under "DailyPrizePaid<day>".
#include <string>
#include <vector>

#include "engine/engine.h"

namespace rl {
class Text;
}

namespace rl::kits {

enum class PrizeKind { Coins = 0, Gems = 1 };

class DailyRewardsCalendar : public Component {
 public:
  // One template per day; its copy, the day's cell, is named "<template name>(Clone)". A cell's first
  // child is its tick mark; children "Day" and "Prize" (texts) get the day's number and prize.
  std::vector<Ref<GameObject>> dayTemplates;
  Ref<GameObject> grid;                     // parent of the cells; this object when not set
  std::vector<int> prizeAmount;             // per day, index = day from 0; 0 or no entry: no prize
  std::vector<PrizeKind> prizeKind;         // per day; no entry: coins
  Ref<Text> prizeText;                      // shows the prize of the day handed out last
  Color paidColor{0.55f, 0.55f, 0.55f, 1};  // tint of a paid day's cell

  static constexpr const char* kCoinsKey = "TotalCoins";
  static constexpr const char* kGemsKey = "TotalGems";
  static std::string paidKey(int day) { return "DailyPrizePaid" + std::to_string(day); }

  void awake() override;

  // Pays the prize of day (0-based) once. Returns the amount paid: 0 when the day has no prize, lies
  // outside the calendar or was paid before (logged, so a second hand-out shows in the log).
  int handOut(int day);
  bool paid(int day) const;
  GameObject* cell(int day) const;  // the day's cell, once laid out

 private:
  void markPaid(int day);
  std::vector<Ref<GameObject>> cells_;
};

}  // namespace rl::kits
