/*
 * Builds one calendar cell per template when the component wakes, and later pays prizes into
 * balances held in the engine's store. Whether a day is paid is read from that store, not from the
 * cells: awake() uses it to tint days already paid, and handOut() sets it after crediting the
 * balance. Days count from 0 in the code and from 1 in the texts shown. Paying does not need the
 * cells, but the tint does, so it appears at once only after awake() has run.
 */
#include "kits/dailyrewards/daily_rewards.h"

#include <climits>
#include <cstdint>

#include "engine/reflect.h"
#include "engine/ui.h"

namespace rl::kits {

namespace {

// A zero or negative amount gives an empty text, which blanks the label of a day without a prize;
// 50 gems gives "+50 GEMS".
std::string prizeLabel(int amount, PrizeKind kind) {
  std::string s;
  if (amount <= 0) return s;
  s += '+';
  s += std::to_string(amount);
  s += kind == PrizeKind::Gems ? " GEMS" : " COINS";
  return s;
}

void setChildText(GameObject* cell, const char* child, const std::string& s) {
  if (GameObject* c = cell->findChild(child))
    if (auto* t = c->get<Text>()) t->text = s;
}

}  // namespace

void DailyRewardsCalendar::awake() {
  GameObject* parent = grid ? grid.get() : gameObject();
  cells_.clear();
  for (size_t d = 0; d < dayTemplates.size(); ++d) {
    GameObject* tpl = dayTemplates[d].get();
    if (!tpl) {
      engine().platform.log.error("DailyRewardsCalendar '" + gameObject()->name() + "': dayTemplates[" +
                                  std::to_string(d) + "] is not set; day " + std::to_string(d + 1) +
                                  " has no cell");
      // The empty entry keeps each index in cells_ equal to its day; without it, later days would
      // tint the wrong cell.
      cells_.emplace_back();
      continue;
    }
    GameObject* c = engine().instantiate(*tpl, parent);
    cells_.emplace_back(c);
    const int amount = d < prizeAmount.size() ? prizeAmount[d] : 0;
    const PrizeKind kind = d < prizeKind.size() ? prizeKind[d] : PrizeKind::Coins;
    setChildText(c, "Day", "DAY " + std::to_string(d + 1));
    setChildText(c, "Prize", prizeLabel(amount, kind));
    if (paid(int(d))) markPaid(int(d));
  }
}

bool DailyRewardsCalendar::paid(int day) const {
  return engine().store().getInt(paidKey(day)) == 1;
}

// Gives null for a day out of range and for one whose template was not set, which markPaid() takes
// as nothing to tint.
GameObject* DailyRewardsCalendar::cell(int day) const {
  return day >= 0 && size_t(day) < cells_.size() ? cells_[size_t(day)].get() : nullptr;
}

void DailyRewardsCalendar::markPaid(int day) {
  if (GameObject* c = cell(day))
    if (auto* img = c->get<Image>()) img->color = paidColor;
}

// The prize check comes before the paid check, so a day without a prize is not marked as paid and
// can still pay if prizeAmount gains an entry for it.
int DailyRewardsCalendar::handOut(int day) {
  auto& e = engine();
  auto& log = e.platform.log;
  const std::string where = "DailyRewardsCalendar '" + gameObject()->name() + "': day " + std::to_string(day);
  if (day < 0 || size_t(day) >= prizeAmount.size() || prizeAmount[size_t(day)] <= 0) {
    log.info(where + " has no prize");
    return 0;
  }
  if (paid(day)) {
    log.warning(where + " was paid before; nothing is paid again");
    return 0;
  }
  const int amount = prizeAmount[size_t(day)];
  const PrizeKind kind = size_t(day) < prizeKind.size() ? prizeKind[size_t(day)] : PrizeKind::Coins;
  const char* key = kind == PrizeKind::Gems ? kGemsKey : kCoinsKey;
  auto& s = e.store();
  // The balance saturates rather than wraps.
  const std::int64_t sum = std::int64_t(s.getInt(key)) + amount;
  // The sum is made in 64 bits because int overflow is undefined: 2147483600 plus 100 is stored as
  // 2147483647.
  s.setInt(key, sum > INT_MAX ? INT_MAX : int(sum));
  s.setInt(paidKey(day), 1);
  markPaid(day);
  if (Text* t = prizeText.get()) t->text = prizeLabel(amount, kind);
  log.info(where + " pays " + prizeLabel(amount, kind));
  return amount;
}

namespace {
const bool enumReg = [] {
  registerEnum<PrizeKind>("PrizeKind", {{"Coins", 0}, {"Gems", 1}});
  return true;
}();
const auto reg = Reflect<DailyRewardsCalendar, Component>("DailyRewardsCalendar")
                     .field("dayTemplates", &DailyRewardsCalendar::dayTemplates)
                     .field("grid", &DailyRewardsCalendar::grid)
                     .field("prizeAmount", &DailyRewardsCalendar::prizeAmount)
                     .field("prizeKind", &DailyRewardsCalendar::prizeKind)
                     .field("prizeText", &DailyRewardsCalendar::prizeText)
                     .field("paidColor", &DailyRewardsCalendar::paidColor)
                     .op("handOut", &DailyRewardsCalendar::handOut)
                     .op("paid", &DailyRewardsCalendar::paid);
}  // namespace

}  // namespace rl::kits
