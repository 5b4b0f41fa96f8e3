/*
 * Pins the exact text that the number formatters produce and the integers that the rounding
 * helpers return, mostly through tables of input and expected result. Fixed formatting first cuts
 * a value to the digits its type can hold, 15 for double and 7 for float, and then rounds halves
 * away from zero, whereas roundToInt sends halves to the even neighbour. formatNumber picks among
 * these styles by a format string and throws std::invalid_argument for one it does not know.
 */
#include "engine/format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace rl {
namespace {

struct FixedCase {
  double v;
  int decimals;
  const char* want;
};

TEST(FormatFixed, DoubleRoundsHalfAwayFromZeroOnFifteenDigits) {
  const FixedCase cases[] = {
      {0.5, 0, "1"},
      {1.5, 0, "2"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.125, 2, "0.13"},
      {-0.125, 2, "-0.13"},
      // Binary values just below the half still round up once cut to 15 digits.
      {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},
      {9.995, 2, "10.00"},
      {0.96, 0, "1"},
      {99.96, 1, "100.0"},
      {0.44, 1, "0.4"},
      {1234567.891, 1, "1234567.9"},
      {0, 2, "0.00"},
      {12, 1, "12.0"},
      {0.0001, 2, "0.00"},
      // A minus sign that rounded away does not show.
      {-0.001, 2, "0.00"},
      {-0.4, 0, "0"},
      {-0.0, 1, "0.0"},
      {-0.05, 1, "-0.1"},
      {1e20, 0, "100000000000000000000"},
      {123456789012345678.0, 0, "123456789012346000"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFixed(c.v, c.decimals), c.want) << c.v << " F" << c.decimals;
}

TEST(FormatFixed, FloatKeepsSevenDigitsBeforeRounding) {
  // The argument type picks the rule. As a float, 0.35 becomes 0.3500000 at seven digits and
  // rounds up; widened to double, the digits below the half survive and it rounds down. By the
  // same cut 16777216 turns into 16777220.
  EXPECT_EQ(formatFixed(0.35f, 1), "0.4");
  EXPECT_EQ(formatFixed(static_cast<double>(0.35f), 1), "0.3");  // 0.349999994... as a double
  EXPECT_EQ(formatFixed(2.675f, 2), "2.68");
  EXPECT_EQ(formatFixed(16777216.f, 0), "16777220");
  EXPECT_EQ(formatFixed(-0.04f, 1), "0.0");
  EXPECT_EQ(formatFixed(1.0f / 3.0f, 2), "0.33");
}

TEST(FormatFixed, WholeNumbersAndSpecialValues) {
  EXPECT_EQ(formatFixed(1500, 0), "1500");
  EXPECT_EQ(formatFixed(-7, 2), "-7.00");
  // Whole numbers skip the cut to 15 digits: all 19 digits come out.
  EXPECT_EQ(formatFixed(std::numeric_limits<std::int64_t>::min(), 0), "-9223372036854775808");
  EXPECT_EQ(formatFixed(std::nan(""), 2), "NaN");
  EXPECT_EQ(formatFixed(-std::numeric_limits<float>::infinity(), 2), "-Infinity");
  EXPECT_THROW(formatFixed(1.0, -1), std::invalid_argument);
  EXPECT_THROW(formatFixed(1.0, 100), std::invalid_argument);
}

// Two is a minimum and the sign is not counted, so -5 becomes "-05" and 123 stays as it is.
// INT_MIN is in the table because its magnitude does not fit an int.
TEST(FormatD2, PadsToTwoDigitsAfterTheSign) {
  const std::pair<int, const char*> cases[] = {
      {0, "00"}, {5, "05"}, {-5, "-05"}, {12, "12"}, {123, "123"}, {-123, "-123"}, {INT_MIN, "-2147483648"}};
  for (const auto& [v, want] : cases) EXPECT_EQ(formatD2(v), want) << v;
}

// The switch to an exponent depends on the type: a float changes at 1E+09, a double at 1E+15.
// Small values change between 0.0001 and 0.00001. Negative zero loses its sign.
TEST(FormatGeneral, ShortestTextThatReadsBack) {
  const std::pair<float, const char*> floats[] = {
      {1.5f, "1.5"},
      {2.f, "2"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {1.f / 3.f, "0.33333334"},
      {123456.7f, "123456.7"},
      {-0.f, "0"},
      {0.f, "0"},
      {1e8f, "100000000"},
      {1e9f, "1E+09"},
      {0.0001f, "0.0001"},
      {0.00001f, "1E-05"},
      {FLT_MAX, "3.4028235E+38"},
      {-60.f, "-60"},
  };
  for (const auto& [v, want] : floats) EXPECT_EQ(formatGeneral(v), want) << want;
  EXPECT_EQ(formatGeneral(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(formatGeneral(1e14), "100000000000000");
  EXPECT_EQ(formatGeneral(1e15), "1E+15");
  EXPECT_EQ(formatGeneral(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(formatGeneral(42), "42");
}

// An empty format gives the shortest text, a bare "F" means two decimals, and the letter may be
// lower case. In patterns of zeros, those before the point set the least number of digits: 5 with
// "00" gives "05".
TEST(FormatNumber, FormatStringsOfTheTexts) {
  struct Case {
    double v;
    const char* fmt;
    const char* want;
  };
  const Case cases[] = {
      {2.5, "F0", "3"},  {2.25, "F1", "2.3"},  {3.14159, "F2", "3.14"}, {7, "D2", "07"},
      {-3, "D2", "-03"}, {0.25, "0.0", "0.3"}, {-0.04, "0.0", "0.0"},   {12.5, "0", "13"},
      {5, "00", "05"},   {1.5, "", "1.5"},     {1.5, "F", "1.50"},      {0.5, "f0", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.v, c.fmt), c.want) << c.v << " \"" << c.fmt << "\"";
  // The draw of a gauge value goes through "0.0": a float keeps its seven digits first.
  EXPECT_EQ(formatNumber(0.05f, "0.0"), "0.1");
  EXPECT_EQ(formatNumber(1500, ""), "1500");
  EXPECT_EQ(formatNumber(1500, "F0"), "1500");
  EXPECT_EQ(formatNumber(3, "0.0"), "3.0");
  EXPECT_EQ(formatNumber(-5, "D2"), "-05");
}

TEST(FormatNumber, RejectsWhatItDoesNotKnow) {
  for (const char* fmt : {"X", "N2", "F1x", "F123", "0.", ".0", "#.#", "0.0#", " F2", "D-1"})
    EXPECT_THROW(formatNumber(1.0, fmt), std::invalid_argument) << '"' << fmt << '"';
  // D2 takes a double such as 7 as long as it is whole; a fraction is rejected, not rounded.
  EXPECT_THROW(formatNumber(2.5, "D2"), std::invalid_argument);
  try {
    formatNumber(1.0, "N2");
    FAIL();
  } catch (const std::invalid_argument& e) {
    // The message has to quote the rejected format, so that a faulty text can be found from it.
    EXPECT_NE(std::string(e.what()).find("\"N2\""), std::string::npos) << e.what();
  }
}

// 0.5 gives 0 and 1.5 gives 2. Values beyond the int range stop at INT_MAX or INT_MIN, and NaN
// gives 0, where a plain cast would be undefined.
TEST(RoundToInt, HalvesGoToTheEvenNeighbour) {
  const std::pair<float, int> cases[] = {
      {0.5f, 0},         {1.5f, 2},
      {2.5f, 2},         {3.5f, 4},
      {-0.5f, 0},        {-1.5f, -2},
      {-2.5f, -2},       {2.4999998f, 2},
      {2.6f, 3},         {-2.6f, -3},
      {10.4f, 10},       {1e10f, INT_MAX},
      {-1e10f, INT_MIN}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& [v, want] : cases) EXPECT_EQ(roundToInt(v), want) << v;
  // Rounds down, not towards zero, so -0.5 becomes -1.
  EXPECT_EQ(floorToInt(-0.5f), -1);
  EXPECT_EQ(floorToInt(59.6f), 59);
  EXPECT_EQ(plainInt(-1500), "-1500");
}

}  // namespace
}  // namespace rl
