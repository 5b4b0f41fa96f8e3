/*
 * Formats numbers as text under a small set of format strings and rounds floats to int. Floating
 * values are reduced to a Decimal (sign, digits, power of ten), and whole ones too unless the
 * general form prints them directly. Fixed-point output rounds a floating value's digits as text
 * in roundTo and places them with layoutFixed, while general picks plain or exponent notation.
 * Because rounding sees decimal digits and not the binary value, the precision passed in decides
 * how ties fall. Malformed formats and out-of-range decimal counts throw std::invalid_argument.
 */
#include "engine/format.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace rl {
namespace {

// Float and double keep different numbers of significant digits before fixed-point rounding;
// this is what makes 2.675f show as "2.68" under "F2" although its binary value lies below.
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
// The general form switches to exponent notation above this many integer digits (or the
// number of digits of the value, when that is larger).
constexpr int kDoubleGeneralWidth = 15;
constexpr int kFloatGeneralWidth = 9;
constexpr int kMaxDecimals = 99;

// |value| = d0.d1d2... x 10^exponent; digits are ASCII, "0" with exponent 0 for zero.
struct Decimal {
  // Digits may or may not end in zeros: parseScientific strips them, whole() keeps them.
  // layoutFixed accepts both, since it reads places past the end as '0'.
  bool negative = false;
  std::string digits = "0";
  int exponent = 0;
};

// Reads the "d.ddde+XX" text printf and to_chars write in scientific form.
Decimal parseScientific(const char* text, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits.clear();
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  if (*p == 'e') d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits == "0") d.exponent = 0;
  return d;
}

Decimal significant(double v, int precision) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(v));
  return parseScientific(buf, std::signbit(v));
}

template <class F>
Decimal shortest(F v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(v), std::chars_format::scientific);
  *res.ptr = '\0';
  return parseScientific(buf, std::signbit(v));
}

Decimal whole(std::int64_t v) {
  Decimal d;
  d.negative = v < 0;
  // Through unsigned so that INT64_MIN has a magnitude.
  std::uint64_t mag = d.negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  d.digits = std::to_string(mag);
  d.exponent = static_cast<int>(d.digits.size()) - 1;
  return d;
}

// Keeps the digits down to 10^-decimals, rounding half away from zero on the next digit.
void roundTo(Decimal& d, int decimals) {
  // The number of leading digits that survive. It is 0 when the first digit lies just below the
  // last place kept, and negative when even that digit is too small to affect rounding: 0.006 to
  // one decimal gives -1, so plain zero.
  const long keep = static_cast<long>(d.exponent) + 1 + decimals;
  if (keep >= static_cast<long>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.assign(1, '0');
    d.exponent = 0;
    return;
  }
  // With keep 0 the first digit alone decides: 0.06 to one decimal has digits "6" and exponent -2,
  // rounds up from nothing to "1" with exponent -1, and so reads 0.1.
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    while (!d.digits.empty() && d.digits.back() == '9') d.digits.pop_back();
    // Every kept digit was a 9, or none was kept, so the carry becomes a new leading 1 one place
    // higher: 9.96 to one decimal goes from "99" to "1" with exponent 1, which is 10.0.
    if (d.digits.empty()) {
      d.digits.assign(1, '1');
      d.exponent += 1;
    } else {
      d.digits.back() += 1;
    }
  }
  // Reached when no digit was kept and none carried, as for 0.04 to one decimal. The rest of the
  // code expects zero as "0" with exponent 0.
  if (d.digits.empty()) {
    d.digits.assign(1, '0');
    d.exponent = 0;
  }
}

// Walks the powers of ten from the highest place down and looks up the digit for each, so padding
// on both sides comes from digitAt: 5 with two integer digits and one decimal gives "05.0".
// Callers pass minIntDigits of at least 1, which guarantees a digit before the point.
std::string layoutFixed(const Decimal& d, int decimals, int minIntDigits) {
  auto digitAt = [&](int place) {
    const long idx = static_cast<long>(d.exponent) - place;
    return idx >= 0 && idx < static_cast<long>(d.digits.size()) ? d.digits[idx] : '0';
  };
  std::string body;
  for (int place = std::max(d.exponent, minIntDigits - 1); place >= 0; --place) body += digitAt(place);
  if (decimals > 0) {
    body += '.';
    for (int place = -1; place >= -decimals; --place) body += digitAt(place);
  }
  // Judged on the finished text, so that -0.004 with two decimals shows "0.00" and not "-0.00".
  const bool allZero = body.find_first_of("123456789") == std::string::npos;
  if (d.negative && !allZero) body.insert(body.begin(), '-');
  return body;
}

bool nonFinite(double v, std::string& out) {
  if (std::isnan(v)) {
    out = "NaN";
  } else if (std::isinf(v)) {
    out = v < 0 ? "-Infinity" : "Infinity";
  } else {
    return false;
  }
  return true;
}

void checkDecimals(int decimals) {
  if (decimals < 0 || decimals > kMaxDecimals)
    throw std::invalid_argument("fixed-point format: " + std::to_string(decimals) +
                                " decimals is outside 0.." + std::to_string(kMaxDecimals));
}

// The count is checked before the value, so a bad one throws even for NaN.
std::string fixedFrom(double v, int precision, int decimals, int minIntDigits) {
  checkDecimals(decimals);
  std::string special;
  if (nonFinite(v, special)) return special;
  Decimal d = significant(v, precision);
  roundTo(d, decimals);
  return layoutFixed(d, decimals, minIntDigits);
}

// Exponent notation starts above max(n, width) integer digits or below 0.0001. With the float
// width of 9, 1e9f has scale 10 and gives "1E+09"; 0.0001 has scale -3 and stays plain, while
// 0.00001 has scale -4 and gives "1E-05". Returning early for zero also loses the sign of -0.0.
std::string general(Decimal d, int width) {
  if (d.digits == "0") return "0";
  const int n = static_cast<int>(d.digits.size());
  const int scale = d.exponent + 1;  // digits before the decimal point
  std::string body;
  if (scale > std::max(n, width) || scale < -3) {
    body = d.digits.substr(0, 1);
    if (n > 1) body.append(1, '.').append(d.digits, 1);
    const int e = std::abs(d.exponent);
    body += d.exponent < 0 ? "E-" : "E+";
    if (e < 10) body += '0';
    body += std::to_string(e);
  } else if (scale <= 0) {
    body = std::string("0.").append(-scale, '0').append(d.digits);
  } else if (scale >= n) {
    body = d.digits + std::string(scale - n, '0');
  } else {
    body = d.digits.substr(0, scale) + "." + d.digits.substr(scale);
  }
  if (d.negative) body.insert(body.begin(), '-');
  return body;
}

// The parsed shape of a format string.
struct NumberPattern {
  enum Kind { General, Fixed, Whole } kind = General;
  int decimals = 0;      // Fixed
  int minIntDigits = 1;  // Fixed: custom zero patterns; Whole: the D width
};

std::invalid_argument badFormat(std::string_view fmt, const char* why) {
  return std::invalid_argument("unknown number format \"" + std::string(fmt) + "\": " + why);
}

// Reads the 0..2 digit count after a standard format letter.
int countAfterLetter(std::string_view fmt, int ifAbsent) {
  std::string_view rest = fmt.substr(1);
  if (rest.empty()) return ifAbsent;
  // The two-digit limit keeps the count within 0..99, the same range checkDecimals allows, and
  // leaves stoi nothing it could fail on.
  if (rest.size() > 2 || !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw badFormat(fmt, "expected up to two digits after the letter");
  return std::stoi(std::string(rest));
}

// A letter format is settled by its first character; whatever is left must be a zero pattern. "G"
// takes no digit count, so "G5" ends up there and throws.
NumberPattern parsePattern(std::string_view fmt) {
  NumberPattern s;
  if (fmt.empty() || fmt == "G" || fmt == "g") return s;
  if (fmt[0] == 'F' || fmt[0] == 'f') {
    s.kind = NumberPattern::Fixed;
    s.decimals = countAfterLetter(fmt, 2);  // en-US default number of decimals
    return s;
  }
  if (fmt[0] == 'D' || fmt[0] == 'd') {
    s.kind = NumberPattern::Whole;
    s.minIntDigits = std::max(1, countAfterLetter(fmt, 1));
    return s;
  }
  // Custom patterns: only runs of zeros, optionally split by one decimal point ("00", "0.0").
  const size_t dot = fmt.find('.');
  std::string_view intPart = fmt.substr(0, dot);
  std::string_view fracPart = dot == std::string_view::npos ? std::string_view{} : fmt.substr(dot + 1);
  auto zeros = [](std::string_view p) {
    return std::all_of(p.begin(), p.end(), [](char c) { return c == '0'; });
  };
  // Both sides of a point need a zero, so ".0" and "0." are refused. A second point fails too,
  // because it lands in fracPart and is not a zero.
  if (intPart.empty() || !zeros(intPart) ||
      (dot != std::string_view::npos && (fracPart.empty() || !zeros(fracPart))))
    throw badFormat(fmt, "supported are F<n>, D<n>, zero patterns such as \"0.0\", and \"\"");
  if (intPart.size() > kMaxDecimals || fracPart.size() > kMaxDecimals)
    throw badFormat(fmt, "pattern too long");
  s.kind = NumberPattern::Fixed;
  s.minIntDigits = static_cast<int>(intPart.size());
  s.decimals = static_cast<int>(fracPart.size());
  return s;
}

// The width counts digits without the sign: -5 at width 2 becomes "-05". A longer number is never
// cut.
std::string wholeWithWidth(std::int64_t v, int width) {
  Decimal d = whole(v);
  std::string body = d.digits;
  if (static_cast<int>(body.size()) < width) body.insert(0, width - body.size(), '0');
  if (d.negative) body.insert(body.begin(), '-');
  return body;
}

template <class F>
std::string formatFloating(F v, std::string_view fmt, int precision) {
  const NumberPattern s = parsePattern(fmt);
  switch (s.kind) {
    case NumberPattern::General:
      return formatGeneral(v);
    case NumberPattern::Fixed:
      return fixedFrom(v, precision, s.decimals, s.minIntDigits);
    case NumberPattern::Whole:
      break;
  }
  // The original runtime refuses "D" for fractional types altogether; a whole value is let through
  // because C++ callers often hand an int over as a double.
  if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(static_cast<double>(v)) >= 9.2e18)
    throw std::invalid_argument("number format \"" + std::string(fmt) + "\" needs a whole number, got " +
                                formatGeneral(v));
  // The 9.2e18 limit lies just below 2^63, so this cast cannot overflow.
  return wholeWithWidth(static_cast<std::int64_t>(v), s.minIntDigits);
}

// Converting an out-of-range double to int is undefined, so the limits are tested first. They are
// asymmetric because -2147483648 fits in an int and 2147483648 does not.
int saturate(double r) {
  if (std::isnan(r)) return 0;
  if (r >= 2147483648.0) return INT_MAX;
  if (r < -2147483648.0) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace

std::string formatFixed(double v, int decimals) {
  return fixedFrom(v, kDoubleDigits, decimals, 1);
}
// Digits beyond the seventh are rounded away even in the integer part: 12345678.0f with no
// decimals prints "12345680".
std::string formatFixed(float v, int decimals) {
  return fixedFrom(v, kFloatDigits, decimals, 1);
}

// Works from the integer's own digits, so large values keep all of them, where the double overload
// would round to 15.
std::string formatFixedWhole(std::int64_t v, int decimals) {
  checkDecimals(decimals);
  return layoutFixed(whole(v), decimals, 1);
}

std::string formatD2(std::int64_t v) {
  return wholeWithWidth(v, 2);
}

std::string formatGeneral(float v) {
  std::string special;
  if (nonFinite(v, special)) return special;
  return general(shortest(v), kFloatGeneralWidth);
}

std::string formatGeneral(double v) {
  std::string special;
  if (nonFinite(v, special)) return special;
  return general(shortest(v), kDoubleGeneralWidth);
}

std::string formatNumber(double v, std::string_view fmt) {
  return formatFloating(v, fmt, kDoubleDigits);
}
std::string formatNumber(float v, std::string_view fmt) {
  return formatFloating(v, fmt, kFloatDigits);
}

// Nothing needs rounding here, so decimals are only zeros appended, and the general form never
// turns to exponent notation.
std::string formatNumberWhole(std::int64_t v, std::string_view fmt) {
  const NumberPattern s = parsePattern(fmt);
  switch (s.kind) {
    case NumberPattern::General:
      return std::to_string(v);
    case NumberPattern::Fixed:
      return layoutFixed(whole(v), s.decimals, s.minIntDigits);
    case NumberPattern::Whole:
      return wholeWithWidth(v, s.minIntDigits);
  }
  return std::to_string(v);
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 floors to -3, which is odd,
// so it moves up to -2. For NaN and infinities both comparisons on diff are false, and saturate
// settles the result.
int roundToInt(float v) {
  const double x = v;
  double r = std::floor(x);
  const double diff = x - r;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
  return saturate(r);
}

// Rounds towards negative infinity, unlike a plain cast: -0.5 gives -1.
int floorToInt(float v) {
  return saturate(std::floor(static_cast<double>(v)));
}

std::string plainInt(int v) {
  return std::to_string(v);
}

}  // namespace rl
