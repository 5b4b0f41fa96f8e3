#pragma once
// The money a finished highway run earns, from its statistics and the kit's four multipliers.
// Pure arithmetic, apart from the results panel, so the rules can be checked on their own.
#include <cstdint>

namespace game {

struct HighwayRunStats {
  float score = 0;
  float distance = 0;  // km
  int nearMiss = 0;
  float highSpeed = 0;
  float opposite = 0;
  int coins = 0;
  int destroyed = 0;
};

struct HighwayMultipliers {
  int mD = 0, mN = 0, mH = 0, mO = 0;
};

struct HighwayMoney {
  int distanceMoney = 0;   // floor(d x mD)
  int nearMissMoney = 0;   // n x mN
  int overspeedMoney = 0;  // floor(h x mH)
  int oppositeMoney = 0;   // floor(o x mO)
  // The sums, formed in single precision from the parts above as the panel shows them.
  float total = 0;     // everything, with the coins and 100 per destroyed car: the displayed total
  float money = 0;     // distance, near-miss, overspeed and opposite money: into "Coins"
  float currency = 0;  // distance, near-miss and overspeed money: into "Currency"
};

// Negative statistics or multipliers count as 0: a run never takes money away.
HighwayMoney highwayMoney(const HighwayRunStats& s, const HighwayMultipliers& m);

// balance + amount, kept within 0 .. the largest int: a balance never goes negative or wraps.
int addToBalance(int balance, std::int64_t amount);

}  // namespace game
