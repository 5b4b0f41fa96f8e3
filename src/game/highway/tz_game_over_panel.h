#pragma once
// The highway results panel: waits for the kit's player-died event, shows the run's statistics and
// the money they earn, pays it into the store, and unlocks the next mission after a won run.
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/signal.h"
#include "game/highway/highway_money.h"

namespace rl {
class Text;
}
namespace rl::kits {
class HighwayPlayer;
}

namespace game {

class TZ_GameOverPanel : public rl::Component {
 public:
  rl::Ref<rl::GameObject> content;  // the panel body, hidden until results are shown
  rl::Ref<rl::Text> totalScore, totalDistance, totalNearMiss, totalOverspeed, totalOppositeDirection;
  rl::Ref<rl::Text> totalDistanceMoney, totalNearMissMoney, totalOverspeedMoney, totalOppositeDirectionMoney;
  rl::Ref<rl::Text> totalMoney, subTotalMoney, RewardText;
  rl::Ref<rl::GameObject> NextBtn;
  float MONEY = 0;  // the last run's performance money

  // The kit's multipliers (0 when the kit has no properties object).
  int totalDistanceMoneyMP() const;
  int totalNearMissMoneyMP() const;
  int totalOverspeedMoneyMP() const;
  int totalOppositeDirectionMP() const;

  void onEnable() override;
  void onDisable() override;

  rl::Routine DisplayResults(rl::kits::HighwayPlayer* player);
  void UnlockLevels();

 private:
  void setLabel(const rl::Ref<rl::Text>& label, const char* field, const std::string& s);
  HighwayMultipliers multipliers();
  rl::Connection died_;
};

}  // namespace game
