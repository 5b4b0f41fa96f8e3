/*
 * Prices each kind of achievement as a whole amount, then builds three sums from those amounts
 * that differ in which kinds they include. Negative inputs are raised to 0 before multiplying, so
 * two negatives cannot make a positive amount.
 */
#include "game/highway/highway_money.h"

#include <algorithm>
#include <climits>

#include "engine/format.h"

namespace game {

namespace {
// Callers multiply or add in 64 bits first, so a result too large for int is capped here and does
// not wrap.
int clampInt(std::int64_t v) {
  return int(std::clamp<std::int64_t>(v, 0, INT_MAX));
}
float atLeast0(float v) {
  return v > 0 ? v : 0.f;  // NaN too
}
}  // namespace

HighwayMoney highwayMoney(const HighwayRunStats& s, const HighwayMultipliers& m) {
  HighwayMoney r;
  const int mD = std::max(0, m.mD), mN = std::max(0, m.mN), mH = std::max(0, m.mH), mO = std::max(0, m.mO);
  // The fraction is dropped per part, before summing: a distance of 2.5 at a multiplier of 3 pays
  // 7.
  r.distanceMoney = std::max(0, rl::floorToInt(atLeast0(s.distance) * float(mD)));
  r.nearMissMoney = clampInt(std::int64_t(std::max(0, s.nearMiss)) * mN);
  r.overspeedMoney = std::max(0, rl::floorToInt(atLeast0(s.highSpeed) * float(mH)));
  r.oppositeMoney = std::max(0, rl::floorToInt(atLeast0(s.opposite) * float(mO)));
  const float coins = float(std::max(0, s.coins));
  const float wrecks = float(clampInt(std::int64_t(std::max(0, s.destroyed)) * 100));
  r.total = float(r.distanceMoney) + coins + wrecks + float(r.nearMissMoney) + float(r.overspeedMoney) +
            float(r.oppositeMoney);
  r.money =
      float(r.distanceMoney) + float(r.nearMissMoney) + float(r.overspeedMoney) + float(r.oppositeMoney);
  r.currency = float(r.distanceMoney) + float(r.nearMissMoney) + float(r.overspeedMoney);
  return r;
}

int addToBalance(int balance, std::int64_t amount) {
  return clampInt(std::int64_t(balance) + amount);
}

}  // namespace game
