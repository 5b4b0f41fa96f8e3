/*
 * Turns the end of a highway run into a results screen and a payout. The player-died event starts
 * DisplayResults, which waits, copies the run's statistics from the player, has highwayMoney price
 * them with the kit's multipliers, fills the labels and adds the sums to four stored balances. A
 * won mission then shows the next button and unlocks a level. The event is connected only between
 * onEnable and onDisable, so a panel that is disabled when the player dies does not react to it.
 * Each completed DisplayResults pays again, so it must start once per run.
 */
#include "game/highway/tz_game_over_panel.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/progress/keys.h"
#include "game/support.h"
#include "kits/highway/highway_gameplay.h"
#include "kits/highway/highway_player.h"
#include "kits/highway/highway_properties.h"

namespace game {

namespace {
// Added to both TotalCoins and Reward2 after every run that reaches the payout, whatever the score
// and whether or not the mission was won.
constexpr int kFlatReward = 500;

// Null when either the gameplay instance or its properties object is absent; the getters below
// turn both cases into 0.
const rl::kits::HighwayProperties* kitProperties() {
  const rl::kits::HighwayGameplay* g = rl::kits::HighwayGameplay::instance.get();
  return g ? g->properties.get() : nullptr;
}

}  // namespace

int TZ_GameOverPanel::totalDistanceMoneyMP() const {
  const auto* p = kitProperties();
  return p ? p->mD : 0;
}
int TZ_GameOverPanel::totalNearMissMoneyMP() const {
  const auto* p = kitProperties();
  return p ? p->mN : 0;
}
int TZ_GameOverPanel::totalOverspeedMoneyMP() const {
  const auto* p = kitProperties();
  return p ? p->mH : 0;
}
int TZ_GameOverPanel::totalOppositeDirectionMP() const {
  const auto* p = kitProperties();
  return p ? p->mO : 0;
}

void TZ_GameOverPanel::onEnable() {
  // The handler keeps a Ref and asks it again at each event, so an event that finds the panel gone
  // does nothing.
  rl::Ref<TZ_GameOverPanel> self(this);
  died_ = rl::kits::HighwayGameplay::playerDied().connect([self](rl::kits::HighwayPlayer& p) {
    if (TZ_GameOverPanel* panel = self.get())
      panel->startRoutine("DisplayResults", panel->DisplayResults(&p));
  });
  // This shows TotalCoins; DisplayResults later replaces it with the Reward2 balance.
  setLabel(RewardText, "RewardText", rl::plainInt(rl::engine().store().getInt(keys::TotalCoins)));
}

void TZ_GameOverPanel::onDisable() {
  died_.disconnect();
}

void TZ_GameOverPanel::setLabel(const rl::Ref<rl::Text>& label, const char* field, const std::string& s) {
  if (rl::Text* t = label.get()) {
    t->text = s;
    return;
  }
  MissingRef(*this, "TZ_GameOverPanel", field, "the panel does not show " + s);
}

// Reads the four values and logs those that will earn nothing, but changes none of them: a
// negative multiplier is returned as it is, and counting it as 0 is left to the calculation that
// receives it. Without a properties object the error is followed by four warnings, since each
// value is then 0.
HighwayMultipliers TZ_GameOverPanel::multipliers() {
  if (!kitProperties())
    log().error("TZ_GameOverPanel: the highway kit has no properties object: every multiplier counts as 0");
  HighwayMultipliers m{totalDistanceMoneyMP(), totalNearMissMoneyMP(), totalOverspeedMoneyMP(),
                       totalOppositeDirectionMP()};
  const struct {
    int value;
    const char* name;
    const char* what;
  } all[] = {{m.mD, "mD", "distance"},
             {m.mN, "mN", "near misses"},
             {m.mH, "mH", "overspeed"},
             {m.mO, "mO", "opposite direction"}};
  for (const auto& x : all) {
    if (x.value == 0)
      log().warning(std::string("TZ_GameOverPanel: the ") + x.what + " multiplier " + x.name + " is 0: no " +
                    x.what + " money");
    else if (x.value < 0)
      log().warning(std::string("TZ_GameOverPanel: the ") + x.what + " multiplier " + x.name + " is " +
                    std::to_string(x.value) + ": counted as 0, a run never takes money away");
  }
  return m;
}

rl::Routine TZ_GameOverPanel::DisplayResults(rl::kits::HighwayPlayer* player) {
  // The routine is suspended for a second, in which the player may be destroyed, so the raw
  // pointer is held as a Ref and looked up again after the wait. If it is gone, the routine ends
  // before any balance changes.
  const rl::Ref<rl::kits::HighwayPlayer> who(player);
  // Real time: the kit stops game time when the player dies.
  co_await rl::realSeconds(1);
  const rl::kits::HighwayPlayer* p = who.get();
  if (!p) {
    log().error("TZ_GameOverPanel: the player handler is gone: no results");
    co_return;
  }
  if (rl::GameObject* c = content.get())
    c->setActive(true);
  else
    MissingRef(*this, "TZ_GameOverPanel", "content", "the results stay hidden");

  // Filled by position: the order here must match the member order of HighwayRunStats.
  const HighwayRunStats s{p->score,    p->distance, p->nearMiss, p->highSpeed,
                          p->opposite, p->coins,    p->destroyed};
  const HighwayMoney m = highwayMoney(s, multipliers());
  // Floored first, so a score of 1234.9 shows as 1234 and not as a point the run did not reach.
  setLabel(totalScore, "totalScore", rl::formatFixed(std::floor(s.score), 0));
  setLabel(totalDistance, "totalDistance", rl::formatFixed(s.distance, 2));
  setLabel(totalNearMiss, "totalNearMiss", rl::formatFixed(s.nearMiss, 0));
  setLabel(totalOverspeed, "totalOverspeed", rl::formatFixed(s.highSpeed, 1));
  setLabel(totalOppositeDirection, "totalOppositeDirection", rl::formatFixed(s.opposite, 1));
  setLabel(totalDistanceMoney, "totalDistanceMoney", rl::formatFixed(m.distanceMoney, 0));
  setLabel(totalNearMissMoney, "totalNearMissMoney", rl::formatFixed(m.nearMissMoney, 0));
  setLabel(totalOverspeedMoney, "totalOverspeedMoney", rl::formatFixed(m.overspeedMoney, 0));
  setLabel(totalOppositeDirectionMoney, "totalOppositeDirectionMoney", rl::formatFixed(m.oppositeMoney, 0));
  setLabel(totalMoney, "totalMoney", rl::formatFixed(m.total, 0));

  // The sums are whole numbers; they are added to the balances as such, so a large balance loses
  // nothing to single precision.
  rl::ProgressStore& store = rl::engine().store();
  store.setInt(keys::Currency, addToBalance(store.getInt(keys::Currency), std::int64_t(m.currency)));
  MONEY = m.money;
  store.setInt(keys::Coins, addToBalance(store.getInt(keys::Coins), std::int64_t(MONEY)));
  store.setInt(keys::TotalCoins, addToBalance(store.getInt(keys::TotalCoins), kFlatReward));
  const int reward = addToBalance(store.getInt(keys::Reward2), kFlatReward);
  store.setInt(keys::Reward2, reward);
  setLabel(RewardText, "RewardText", rl::plainInt(reward));

  // Both messages go out after the labels are filled, so a handler that reads them finds this
  // run's figures.
  gameObject()->broadcastMessage("Animate");
  gameObject()->broadcastMessage("GetNumber");

  const rl::kits::HighwayGameplay* g = rl::kits::HighwayGameplay::instance.get();
  if (g && g->missionWon) {
    if (rl::GameObject* b = NextBtn.get()) b->setActive(true);
    UnlockLevels();
  } else {
    if (rl::GameObject* b = NextBtn.get()) b->setActive(false);
    setLabel(RewardText, "RewardText", rl::plainInt(store.getInt(keys::Reward2)));
  }
}

// With level 4 selected the key ends in 5, and 1 is stored there only if the entry is still 0, so
// a repeated win leaves it alone. The selected level itself does not move here.
void TZ_GameOverPanel::UnlockLevels() {
  rl::ProgressStore& store = rl::engine().store();
  // Widened to 64 bits before the addition, so the largest int does not overflow.
  const std::int64_t next = std::int64_t(store.getInt(keys::SelectedMissionLevel)) + 1;
  const std::string key = keys::UnlockedLevelsHigh + std::to_string(next);
  if (store.getInt(key) == 0) store.setInt(key, 1);
}

static const auto reg =
    rl::Reflect<TZ_GameOverPanel, rl::Component>("TZ_GameOverPanel")
        .field("content", &TZ_GameOverPanel::content)
        .field("totalScore", &TZ_GameOverPanel::totalScore)
        .field("totalDistance", &TZ_GameOverPanel::totalDistance)
        .field("totalNearMiss", &TZ_GameOverPanel::totalNearMiss)
        .field("totalOverspeed", &TZ_GameOverPanel::totalOverspeed)
        .field("totalOppositeDirection", &TZ_GameOverPanel::totalOppositeDirection)
        .field("totalDistanceMoney", &TZ_GameOverPanel::totalDistanceMoney)
        .field("totalNearMissMoney", &TZ_GameOverPanel::totalNearMissMoney)
        .field("totalOverspeedMoney", &TZ_GameOverPanel::totalOverspeedMoney)
        .field("totalOppositeDirectionMoney", &TZ_GameOverPanel::totalOppositeDirectionMoney)
        .field("totalMoney", &TZ_GameOverPanel::totalMoney)
        .field("subTotalMoney", &TZ_GameOverPanel::subTotalMoney)
        .field("RewardText", &TZ_GameOverPanel::RewardText)
        .field("NextBtn", &TZ_GameOverPanel::NextBtn)
        .field("MONEY", &TZ_GameOverPanel::MONEY)
        .op("totalDistanceMoneyMP", &TZ_GameOverPanel::totalDistanceMoneyMP)
        .op("totalNearMissMoneyMP", &TZ_GameOverPanel::totalNearMissMoneyMP)
        .op("totalOverspeedMoneyMP", &TZ_GameOverPanel::totalOverspeedMoneyMP)
        .op("totalOppositeDirectionMP", &TZ_GameOverPanel::totalOppositeDirectionMP)
        .op("DisplayResults", &TZ_GameOverPanel::DisplayResults)
        .op("UnlockLevels", &TZ_GameOverPanel::UnlockLevels);

}  // namespace game
