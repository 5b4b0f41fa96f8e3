/*
 * Keeps a run's platform state in memory: a message log, a seedable random generator, a settable
 * clock, device settings, and requests such as opened URLs. The clock is one count of seconds
 * since 1970-01-01; compose turns calendar fields into that count and split turns it back, so the
 * setters, text parsers and accessors share one set of range rules. Parsers report through an
 * optional error string and leave the current value alone on failure, while set and advance throw.
 * Platform ties these parts together, and resetForRun puts them back to a starting state between
 * runs.
 */
#include "engine/platform.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rl {

// ---------------------------------------------------------------------------------------- Log

void Log::add(LogEntry::Level level, std::string text) {
  entries_.push_back(LogEntry{level, std::move(text)});
  // Copied first: a listener may log in turn, which can move the vector's storage.
  if (onMessage) {
    const LogEntry entry = entries_.back();
    onMessage(entry);
  }
}

// Plain case-sensitive substring search. An empty text matches as soon as the log holds one entry.
bool Log::contains(std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

std::size_t Log::count(LogEntry::Level level) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

// ------------------------------------------------------------------------------------- Random

namespace {
constexpr std::uint64_t kPcgMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kPcgIncrement = 1442695040888963407ULL;
// value() draws one of 2^24 + 1 evenly spaced points so that both 0 and 1 can come out.
constexpr std::uint32_t kValueSteps = 1u << 24;
}  // namespace

// The first step turns the zero state into the increment, then the seed is added and a second step
// multiplies it through the state. Both outputs are discarded. The order fixes the sequence each
// seed gives, so changing it changes every seeded result.
void Random::seed(std::uint64_t s) {
  state_ = 0;
  nextU32();
  state_ += s;
  nextU32();
}

// PCG step: the state advances modulo 2^64, and the output is taken from the state before the
// advance. The top five bits of that old state choose how far the 32-bit result is rotated.
std::uint32_t Random::nextU32() {
  const std::uint64_t old = state_;
  state_ = old * kPcgMultiplier + kPcgIncrement;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask matters when rot is 0: a shift by 32 would be undefined for a 32-bit value, while 32
  // & 31 gives a shift by 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// Returns a value in 0..bound-1 from the high half of a 64-bit product. A bound of 0 gives 0 and
// draws nothing. One call may use several draws, so the generator's position can't be worked out
// from the number of calls.
std::uint32_t Random::below(std::uint32_t bound) {
  if (bound == 0) return 0;
  // Multiply-and-shift with rejection of the few low products that would favour some results.
  std::uint64_t m = std::uint64_t{nextU32()} * bound;
  auto low = static_cast<std::uint32_t>(m);
  if (low < bound) {
    // This is 2^32 mod bound, worked out in 32 bits. For bound 6 it is 4, so products whose low
    // half is 0..3 are redrawn and each result keeps the same number of draws. It is always below
    // bound, so the outer test skips the division in the common case.
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      m = std::uint64_t{nextU32()} * bound;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32u);
}

int Random::range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Subtracting in 64 bits avoids signed overflow. The widest range, INT_MIN to INT_MAX, spans
  // 2^32 - 1, which still fits the unsigned bound.
  const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
  return static_cast<int>(std::int64_t{minInclusive} + below(span));
}

float Random::value() {
  // The draw is 0..16777216, and a float holds each of these integers exactly, so the division
  // adds no uneven rounding.
  return static_cast<float>(below(kValueSteps + 1)) / static_cast<float>(kValueSteps);
}

// The bounds may come in either order. The interpolation runs in double, so hi - lo can't overflow
// for finite floats.
float Random::range(float minInclusive, float maxInclusive) {
  const double t = value();
  const double lo = minInclusive, hi = maxInclusive;
  const auto r = static_cast<float>(lo + t * (hi - lo));
  // NaN bounds, or infinite ones that combine into NaN, leave here because clamp needs ordered
  // values.
  if (std::isnan(r)) return r;
  // Rounding to float must not step outside the bounds the caller gave.
  return std::clamp(r, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

// -------------------------------------------------------------------------------------- Clock

namespace {
using std::chrono::days;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

constexpr std::int64_t kSecondsPerDay = 86400;

struct Fields {
  int year, month, day, hour, minute, second;
};

// Built by appending: GCC 12 misreports `"literal" + std::string(...)` under -O2 (-Wrestrict).
std::string quoted(std::string_view text) {
  std::string q;
  q.reserve(text.size() + 2);
  return q.append(1, '"').append(text).append(1, '"');
}

// The false result lets bool functions write return fail(...). Functions returning an optional
// number must return nullopt separately, since false would convert to an engaged 0.
bool fail(std::string* err, std::string msg) {
  if (err) *err = std::move(msg);
  return false;
}

constexpr std::int64_t daysFromCivil(int y, int mo, int d) {
  const sys_days sd{std::chrono::year{y} / std::chrono::month{static_cast<unsigned>(mo)} /
                    std::chrono::day{static_cast<unsigned>(d)}};
  return sd.time_since_epoch().count();
}

// Checks run from year down to second, and the first failure is the one reported. The month must
// be checked before the day, because the day's limit depends on it: 2024-02-29 passes and
// 2023-02-29 fails.
std::optional<std::int64_t> compose(const Fields& f, std::string* err) {
  auto bad = [&](const char* what, int v, const char* range) -> std::optional<std::int64_t> {
    fail(err, std::string(what) + " " + std::to_string(v) + " is outside " + range);
    return std::nullopt;
  };
  if (f.year < 1 || f.year > 9999) return bad("year", f.year, "1..9999");
  if (f.month < 1 || f.month > 12) return bad("month", f.month, "1..12");
  // A negative day is raised to 0 before the unsigned cast; the f.day < 1 test below then refuses
  // it, and the message still shows the original number.
  const std::chrono::year_month_day ymd{std::chrono::year{f.year},
                                        std::chrono::month{static_cast<unsigned>(f.month)},
                                        std::chrono::day{static_cast<unsigned>(std::max(f.day, 0))}};
  if (f.day < 1 || !ymd.ok()) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "day %d is not a day of %04d-%02d", f.day, f.year, f.month);
    fail(err, buf);
    return std::nullopt;
  }
  if (f.hour < 0 || f.hour > 23) return bad("hour", f.hour, "0..23");
  if (f.minute < 0 || f.minute > 59) return bad("minute", f.minute, "0..59");
  if (f.second < 0 || f.second > 59) return bad("second", f.second, "0..59");
  return daysFromCivil(f.year, f.month, f.day) * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second;
}

Fields split(std::int64_t t) {
  const sys_seconds tp{seconds{t}};
  // floor rounds towards the past, so rest stays within 0..86399 before 1970 too. For t = -1 the
  // day is -1 and rest is 86399, giving 1969-12-31 23:59:59; truncation would give day 0 and
  // negative time fields.
  const sys_days dp = std::chrono::floor<days>(tp);
  const std::chrono::year_month_day ymd{dp};
  const std::int64_t rest = t - dp.time_since_epoch().count() * kSecondsPerDay;
  return Fields{int(ymd.year()),  int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                int(rest / 3600), int(rest / 60 % 60),        int(rest % 60)};
}

constexpr std::int64_t kEarliest = daysFromCivil(1, 1, 1) * kSecondsPerDay;
constexpr std::int64_t kLatest = daysFromCivil(9999, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;

// A small reader over the date-time texts.
struct Cursor {
  std::string_view s;
  size_t i = 0;
  bool done() const { return i == s.size(); }
  bool eat(char c) {
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  bool blanks() {
    const size_t from = i;
    while (i < s.size() && s[i] == ' ') ++i;
    return i > from;
  }
  // minDigits..maxDigits decimal digits.
  bool number(int minDigits, int maxDigits, int& out) {
    size_t n = 0;
    out = 0;
    while (i < s.size() && n < size_t(maxDigits) && s[i] >= '0' && s[i] <= '9')
      out = out * 10 + (s[i++] - '0'), ++n;
    // A further digit after maxDigits fails the read, so 123 is not taken as a two-digit field
    // with a 3 left over. A failure doesn't move the cursor back.
    return n >= size_t(minDigits) && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
  }
};

std::optional<std::int64_t> parseIso(std::string_view text, std::string* err) {
  Cursor c{text};
  Fields f{};
  const bool shaped = text.size() == 19 && c.number(4, 4, f.year) && c.eat('-') && c.number(2, 2, f.month) &&
                      c.eat('-') && c.number(2, 2, f.day) && c.eat('T') && c.number(2, 2, f.hour) &&
                      c.eat(':') && c.number(2, 2, f.minute) && c.eat(':') && c.number(2, 2, f.second) &&
                      c.done();
  if (!shaped) {
    fail(err, quoted(text) + " is not a date-time of the form YYYY-MM-DDTHH:MM:SS");
    return std::nullopt;
  }
  // The reason is collected locally because err may be null and the final message puts the quoted
  // input in front of it.
  std::string why;
  auto t = compose(f, &why);
  if (!t) fail(err, quoted(text) + ": " + why);
  return t;
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
}  // namespace

void Clock::set(int year, int month, int day, int hour, int minute, int second) {
  std::string why;
  auto t = compose(Fields{year, month, day, hour, minute, second}, &why);
  if (!t) throw std::invalid_argument("clock: " + why);
  now_ = *t;
}

bool Clock::setFromText(std::string_view text, std::string* err) {
  auto t = parseIso(text, err);
  if (!t) return false;
  now_ = *t;
  return true;
}

void Clock::advance(std::chrono::seconds by) {
  const std::int64_t d = by.count();
  // The limits are moved by d instead of adding d to now_, so even an extreme duration can't
  // overflow. On a throw now_ is unchanged.
  if ((d > 0 && now_ > kLatest - d) || (d < 0 && now_ < kEarliest - d))
    throw std::out_of_range("clock: moving " + formatDefaultText(now_) + " by " + std::to_string(d) +
                            " s leaves the years 1..9999");
  now_ += d;
}

// Reads number and unit pairs and sums them: 14d1h is 14 * 86400 + 3600 = 1213200 seconds. Signs
// and blanks are refused, so the result is never negative.
std::optional<std::chrono::seconds> Clock::parseDuration(std::string_view text, std::string* err) {
  static constexpr std::string_view kUnits = "dhms";
  static constexpr std::int64_t kUnitSeconds[] = {kSecondsPerDay, 3600, 60, 1};
  auto bad = [&](const std::string& why) -> std::optional<std::chrono::seconds> {
    fail(err, "bad duration " + quoted(text) + ": " + why);
    return std::nullopt;
  };
  if (text.empty()) return bad("empty; write e.g. 14d1h, 90s or 2h30m");
  size_t i = 0, nextUnit = 0;
  std::int64_t total = 0;
  while (i < text.size()) {
    std::int64_t n = 0;
    const size_t from = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (__builtin_mul_overflow(n, 10, &n) || __builtin_add_overflow(n, text[i] - '0', &n))
        return bad("too large");
    if (i == from) return bad("expected a number at \"" + std::string(text.substr(i)) + "\"");
    if (i == text.size())
      return bad("the number " + std::string(text.substr(from)) + " needs a unit (d, h, m or s)");
    const size_t u = kUnits.find(text[i]);
    if (u == std::string_view::npos)
      return bad(std::string("unknown unit '") + text[i] + "' (units are d, h, m, s)");
    // u is the unit's place in dhms and nextUnit the lowest place still allowed. After 2h it is 2,
    // so 30m or 5s may follow, but another h or a d may not.
    if (u < nextUnit) return bad("units must come in the order d, h, m, s, each at most once");
    std::int64_t part = 0;
    if (__builtin_mul_overflow(n, kUnitSeconds[u], &part) || __builtin_add_overflow(total, part, &total))
      return bad("too large");
    nextUnit = u + 1;
    ++i;
  }
  return std::chrono::seconds{total};
}

std::int64_t Clock::dayNumber() const {
  return std::chrono::floor<days>(sys_seconds{seconds{now_}}).time_since_epoch().count();
}

int Clock::year() const {
  return split(now_).year;
}
int Clock::month() const {
  return split(now_).month;
}
int Clock::day() const {
  return split(now_).day;
}
int Clock::hour() const {
  return split(now_).hour;
}
int Clock::minute() const {
  return split(now_).minute;
}
int Clock::second() const {
  return split(now_).second;
}

std::string Clock::formatDefaultText(std::int64_t secondsSinceEpoch) {
  const Fields f = split(secondsSinceEpoch);
  // Hours 0 and 12 both print as 12, and 13 prints as 1. Second 0 becomes 1/1/1970 12:00:00 AM.
  const int h12 = f.hour % 12 == 0 ? 12 : f.hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", f.month, f.day, f.year, h12, f.minute,
                f.second, f.hour < 12 ? "AM" : "PM");
  return buf;
}

// Accepts the ISO form, or month/day/year with an optional time, optional seconds and an optional
// AM or PM. Text written by formatDefaultText reads back to the same second.
std::optional<std::int64_t> Clock::parseDefaultText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (auto iso = parseIso(text, nullptr)) return iso;

  Cursor c{text};
  Fields f{};
  if (!(c.number(1, 2, f.month) && c.eat('/') && c.number(1, 2, f.day) && c.eat('/') &&
        c.number(4, 4, f.year)))
    return std::nullopt;
  // A date alone keeps the zeroed time fields and so means midnight.
  if (!c.done()) {
    if (!(c.blanks() && c.number(1, 2, f.hour) && c.eat(':') && c.number(2, 2, f.minute)))
      return std::nullopt;
    if (c.eat(':') && !c.number(2, 2, f.second)) return std::nullopt;
    if (!c.done()) {
      // After the blanks exactly two characters must remain, which also refuses trailing spaces or
      // text. Without a marker the hour is read as 0..23 and checked by compose.
      if (!c.blanks() || c.s.size() - c.i != 2 || upper(c.s[c.i + 1]) != 'M') return std::nullopt;
      const char half = upper(c.s[c.i]);
      if ((half != 'A' && half != 'P') || f.hour < 1 || f.hour > 12) return std::nullopt;
      // The remainder maps 12 AM to 0 and 12 PM to 12, while 1 PM becomes 13.
      f.hour = f.hour % 12 + (half == 'P' ? 12 : 0);
    }
  }
  return compose(f, nullptr);
}

// ------------------------------------------------------------------------------------- Device

bool DeviceProfile::applyDeviceSetting(std::string_view key, std::string_view value, std::string* err) {
  const std::string v(value);
  if (key == "platform") {
    if (v.empty()) return fail(err, "device platform: empty name");
    platform = v;
  } else if (key == "os") {
    os = v;
  } else if (key == "memory") {
    int mb = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), mb);
    // Comparing end with the end of the text refuses trailing characters such as 512MB. memoryMb
    // is assigned only after this test, so a refused value leaves the old one.
    if (v.empty() || ec != std::errc{} || end != v.data() + v.size() || mb < 0)
      return fail(err, "device memory: expected a whole number of MB, got \"" + v + "\"");
    memoryMb = mb;
  } else if (key == "network") {
    if (v != "on" && v != "off") return fail(err, "device network: expected on or off, got \"" + v + "\"");
    network = v == "on";
  } else {
    return fail(err, "unknown device key " + quoted(key) + " (keys: platform, os, memory, network)");
  }
  return true;
}

// ----------------------------------------------------------------------------------- Platform

void Platform::openUrl(std::string url) {
  // The log line is built before url is moved into the list; the reverse order would log a
  // moved-from string.
  log.info("open url: " + url);
  openedUrls_.push_back(std::move(url));
}

std::optional<std::string> Platform::textResource(std::string_view name) {
  // Keeps the name to a single path component under resourceDir_. The double-dot test looks
  // anywhere in the name, so a..b is refused as well.
  const bool plain = !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
                     name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
  if (!plain) {
    log.error("text resource " + quoted(name) + ": not a plain resource name");
    return std::nullopt;
  }
  if (resourceDir_.empty()) {
    log.error("text resource " + quoted(name) + ": no resource directory set");
    return std::nullopt;
  }
  const std::filesystem::path path = std::filesystem::path(resourceDir_) / (std::string(name) + ".txt");
  std::error_code ec;
  // An absent file returns nullopt without a log entry, unlike the other failures here. The
  // error_code overload keeps file system errors from throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log.error("text resource " + quoted(name) + ": cannot read " + path.string());
    return std::nullopt;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  // An empty file sets the fail bit on buf, since nothing was inserted, but str() still gives an
  // empty string, so the caller gets empty text and not nullopt.
  std::string text = buf.str();
  // Editors on the content side may save a byte-order mark; it is not part of the text.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

void Platform::resetForRun() {
  log.clear();
  // A fixed seed makes each run start from the same random sequence. resourceDir_ is not touched
  // here, so it carries over between runs.
  random.seed(1);
  clock.reset();
  device = DeviceProfile{};
  sleepTimeout = SystemSetting;
  openedUrls_.clear();
  quitRequested_ = false;
}

}  // namespace rl
