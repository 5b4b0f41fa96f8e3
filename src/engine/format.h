#pragma once
// Number-to-text conversions the game's labels and logs use, matching the runtime the game was
// written for: fixed-point formats round half away from zero on the value's leading significant
// digits (15 for double, 7 for float), and a rounded-away minus sign never shows ("-0.00" is
// "0.00"). Everything that turns a number into text goes through here so the rules live in one place.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace rl {

template <class T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool>;

// "F<decimals>": fixed point, no grouping. decimals in 0..99, otherwise std::invalid_argument.
std::string formatFixed(double v, int decimals);
std::string formatFixed(float v, int decimals);
std::string formatFixedWhole(std::int64_t v, int decimals);
template <WholeNumber T>
std::string formatFixed(T v, int decimals) {
  return formatFixedWhole(static_cast<std::int64_t>(v), decimals);
}

// "D2": at least two digits after the sign ("05", "-05", "123").
std::string formatD2(std::int64_t v);

// The general form used when a number is shown without a format: the shortest text that reads
// back as the same value ("1.5", "2", "0.1", "1E-05", "3.4028235E+38").
std::string formatGeneral(float v);
std::string formatGeneral(double v);
template <WholeNumber T>
std::string formatGeneral(T v) {
  return std::to_string(v);
}

// A format string as the game's texts write them: "F0".."F99" (or "F" = "F2"), "D0".."D99",
// custom zero patterns such as "0", "00", "0.0", "0.00", and "" for the general form.
// Anything else throws std::invalid_argument naming the format. "D" formats need a whole number.
std::string formatNumber(double v, std::string_view fmt);
std::string formatNumber(float v, std::string_view fmt);
std::string formatNumberWhole(std::int64_t v, std::string_view fmt);
template <WholeNumber T>
std::string formatNumber(T v, std::string_view fmt) {
  return formatNumberWhole(static_cast<std::int64_t>(v), fmt);
}

// Round to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Values beyond the int range saturate and NaN gives 0, where the original cast was undefined.
int roundToInt(float v);
// Round down, with the same saturation.
int floorToInt(float v);

// Plain decimal, no grouping: the way counters show stored integers.
std::string plainInt(int v);

}  // namespace rl
