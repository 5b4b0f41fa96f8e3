// The number formats: a value and a format text taken from the input. Unknown formats are
// std::invalid_argument by contract; everything else must return text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  double d;
  std::memcpy(&d, data, sizeof d);
  std::int64_t i;
  std::memcpy(&i, data, sizeof i);
  const std::string_view fmt(reinterpret_cast<const char*>(data + 8), size - 8);
  const float f = float(d);  // may be inf or NaN on purpose
  try {
    rl::formatNumber(d, fmt);
  } catch (const std::invalid_argument&) {
  }
  try {
    rl::formatNumber(f, fmt);
  } catch (const std::invalid_argument&) {
  }
  try {
    rl::formatNumberWhole(i, fmt);
  } catch (const std::invalid_argument&) {
  }
  const int decimals = int(size % 100);
  rl::formatFixed(d, decimals);
  rl::formatFixed(f, decimals);
  rl::formatFixedWhole(i, decimals);
  rl::formatD2(i);
  rl::formatGeneral(d);
  rl::formatGeneral(f);
  rl::roundToInt(f);
  rl::floorToInt(f);
  rl::plainInt(int(i));
  return 0;
}
