#pragma once
// The device the game believes it runs on: log, random numbers, the local clock, the device
// profile, the browser, quitting, screen sleep and text resources. All of it is plain state so that
// scenarios can set it up and tests can read what the game did; nothing reaches the real system
// except reading text resources.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl {

struct LogEntry {
  enum Level { Info, Warning, Error };
  Level level = Info;
  std::string text;
};

class Log {
 public:
  void info(std::string text) { add(LogEntry::Info, std::move(text)); }
  void warning(std::string text) { add(LogEntry::Warning, std::move(text)); }
  void error(std::string text) { add(LogEntry::Error, std::move(text)); }
  void add(LogEntry::Level level, std::string text);

  const std::vector<LogEntry>& entries() const { return entries_; }
  // True when any line, of any level, contains the text.
  bool contains(std::string_view text) const;
  std::size_t count(LogEntry::Level level) const;
  void clear() { entries_.clear(); }

  // Called for every new line (verbose runs print them as they happen).
  std::function<void(const LogEntry&)> onMessage;

 private:
  std::vector<LogEntry> entries_;
};

// The one random generator of a run. Its own algorithm (PCG32), so a seed gives the same numbers
// on every machine and standard library.
class Random {
 public:
  Random() { seed(1); }
  void seed(std::uint64_t s);

  // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // Uniform in [minInclusive, maxInclusive], both ends possible.
  float range(float minInclusive, float maxInclusive);
  // Uniform in [0, 1], both ends possible.
  float value();

  std::uint32_t nextU32();
  // Uniform in [0, bound), without modulo bias; bound > 0.
  std::uint32_t below(std::uint32_t bound);

 private:
  std::uint64_t state_ = 0;
};

// Local date and time, no time zones: seconds since 1970-01-01T00:00:00 on the proleptic Gregorian
// calendar, limited to the years 1..9999.
class Clock {
 public:
  static constexpr int kDefaultYear = 2026;

  Clock() { reset(); }
  void reset() { set(kDefaultYear, 1, 1, 12, 0, 0); }

  // Throws std::invalid_argument naming the bad field.
  void set(int year, int month, int day, int hour, int minute, int second);
  // "YYYY-MM-DDTHH:MM:SS". On failure the clock is unchanged and *err (if given) says why.
  bool setFromText(std::string_view text, std::string* err = nullptr);
  // Throws std::out_of_range, leaving the clock unchanged, when the result leaves the years 1..9999.
  void advance(std::chrono::seconds by);

  // "14d1h", "90s", "2h30m", "1d": counts with units d, h, m, s, each at most once, in that order.
  static std::optional<std::chrono::seconds> parseDuration(std::string_view text, std::string* err = nullptr);

  std::int64_t now() const { return now_; }
  std::int64_t dayNumber() const;  // whole days since the epoch
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;

  // The platform's default date-time text (en-US general form), e.g. "1/1/2026 12:00:00 PM".
  std::string defaultText() const { return formatDefaultText(now_); }
  static std::string formatDefaultText(std::int64_t secondsSinceEpoch);
  // Reads the default text back (also with a 24-hour time and no AM/PM, with the date alone, or
  // in the "YYYY-MM-DDTHH:MM:SS" form). Seconds since the epoch, or nullopt.
  static std::optional<std::int64_t> parseDefaultText(std::string_view text);

 private:
  std::int64_t now_ = 0;
};

struct DeviceProfile {
  std::string platform = "android";
  std::string os = "Android OS 10 / API-29";
  int memoryMb = 4096;
  bool network = true;

  // Keys platform, os, memory (whole MB), network (on/off). On failure nothing changes and *err
  // (if given) names the key and the problem.
  bool applyDeviceSetting(std::string_view key, std::string_view value, std::string* err = nullptr);
};

class Platform {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;

  Log log;
  Random random;
  Clock clock;
  DeviceProfile device;
  int sleepTimeout = SystemSetting;

  // Nothing is launched: the address is recorded and logged as "open url: <address>".
  void openUrl(std::string url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Text resources are "<dir>/<name>.txt". A name must be a plain file name; anything else, or no
  // directory set, is refused with an error in the log. A missing file is simply nullopt.
  void setResourceDir(std::string dir) { resourceDir_ = std::move(dir); }
  const std::string& resourceDir() const { return resourceDir_; }
  std::optional<std::string> textResource(std::string_view name);

  // Back to a fresh run: seed 1, default clock, default device, empty log and addresses, no quit,
  // system sleep setting. The resource directory and the log listener stay: they belong to the
  // host, not to the run.
  void resetForRun();

 private:
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
  std::string resourceDir_;
};

}  // namespace rl
