// The page's build only (included before every file): what emscripten's libc++ lacks of the C++20
// library the game uses: std::bit_cast, and from_chars/to_chars for floating point. Each stands in
// only where the library has none, and behaves as the standard says for the forms the game uses
// (from_chars in the general format, to_chars in shortest scientific form).
#pragma once
#ifdef __cplusplus
#include <bit>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

namespace rl_compat {

// The longest text a number in the general format can take that is worth reading.
inline constexpr size_t kMostNumberText = 512;

template <class F>
from_chars_result parseFloat(const char* first, const char* last, F& value) {
  // No leading space or '+', and no hex form: strtod takes all three, from_chars none.
  if (first == last || *first == '+' || isspace(static_cast<unsigned char>(*first)))
    return {first, errc::invalid_argument};
  char buf[kMostNumberText + 1];
  size_t n = size_t(last - first) < kMostNumberText ? size_t(last - first) : kMostNumberText;
  memcpy(buf, first, n);
  buf[n] = '\0';
  const char* digits = buf + (buf[0] == '-' ? 1 : 0);
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) buf[digits - buf + 1] = '\0';
  char* end = nullptr;
  errno = 0;
  const double v = strtod(buf, &end);
  if (end == buf) return {first, errc::invalid_argument};
  const char* ptr = first + (end - buf);
  const F narrowed = static_cast<F>(v);
  if (errno == ERANGE || (isinf(narrowed) && !isinf(v))) return {ptr, errc::result_out_of_range};
  value = narrowed;
  return {ptr, errc{}};
}

template <class F>
to_chars_result shortestScientific(char* first, char* last, F value) {
  char buf[64];
  int len = 0;
  for (int precision = 0; precision <= 17; ++precision) {
    len = snprintf(buf, sizeof buf, "%.*e", precision, double(value));
    if (static_cast<F>(strtod(buf, nullptr)) == value || isnan(value)) break;
  }
  if (len < 0 || len > last - first) return {last, errc::value_too_large};
  memcpy(first, buf, size_t(len));
  return {first + len, errc{}};
}

}  // namespace rl_compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 17000
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return rl_compat::parseFloat(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return rl_compat::parseFloat(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
  return rl_compat::shortestScientific(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format) {
  return rl_compat::shortestScientific(first, last, value);
}
#endif

}  // namespace std
#endif
