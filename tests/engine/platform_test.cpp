/*
 * Checks the engine's random generator, clock, device profile and platform object against fixed
 * numbers and texts. Random and Clock are exercised on their own first, because Platform holds one
 * of each and its reset is judged against freshly built ones. Rejected input is tested as closely
 * as accepted input: the setters must report failure and keep their earlier state, and most
 * messages must name the culprit. The TextResources fixture builds a small directory tree on disk
 * for each of its tests and removes it afterwards.
 */
#include "engine/platform.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace rl {
namespace {

using namespace std::chrono_literals;

// ------------------------------------------------------------------------------------- Random

TEST(Random, SameSeedSameSequenceOnEveryMachine) {
  // Pinned outputs: the generator is our own so these hold on any compiler and library.
  Random fresh;
  EXPECT_EQ(fresh.nextU32(), 1412771199u);
  EXPECT_EQ(fresh.nextU32(), 1791099446u);
  EXPECT_EQ(fresh.nextU32(), 124312908u);

  Random a, b, c;
  a.seed(42);
  b.seed(42);
  c.seed(43);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const int ia = a.range(0, 1000);
    EXPECT_EQ(ia, b.range(0, 1000));
    EXPECT_EQ(a.range(-1.f, 1.f), b.range(-1.f, 1.f));
    EXPECT_EQ(a.value(), b.value());
    differs |= ia != c.range(0, 1000);
    // The results are dropped: c makes the same kinds of draws as a so the two stay in step, and a
    // difference can come only from the seed.
    c.range(-1.f, 1.f);
    c.value();
  }
  EXPECT_TRUE(differs);

  // Seed 1 must match a default-constructed generator. Reseeding a after 600 draws also shows that
  // seed() discards the earlier state.
  a.seed(1);
  Random defaultSeeded;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.nextU32(), defaultSeeded.nextU32());
}

TEST(Random, IntegerRangeExcludesTheUpperBound) {
  Random r;
  int counts[4] = {};
  for (int i = 0; i < 40000; ++i) {
    const int v = r.range(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 2);
    ++counts[v + 2];
  }
  // Four equally likely values over 40000 draws average 10000 each, with a standard deviation of
  // about 87 (the root of 40000 * 1/4 * 3/4), so 500 leaves more than five deviations of room.
  for (int n : counts) EXPECT_NEAR(n, 10000, 500);

  // A span of one has a single answer, and an empty or reversed integer range returns its first
  // argument.
  EXPECT_EQ(r.range(5, 6), 5);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    // The width here is 4294967295, which does not fit in an int, so a signed subtraction of the
    // bounds would overflow.
    const int v = r.range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(Random, FloatRangeIncludesBothBounds) {
  // Seeds found by search whose first draw lands exactly on an end of [0, 1].
  Random top, bottom;
  top.seed(6789416);
  EXPECT_EQ(top.value(), 1.f);
  // Seeding again rewinds to the same first draw. A draw of 1 must give exactly 0.7f, although
  // rounding in a formula such as lo + (hi - lo) * t can miss the end.
  top.seed(6789416);
  EXPECT_EQ(top.range(0.1f, 0.7f), 0.7f);
  bottom.seed(10483741);
  EXPECT_EQ(bottom.range(0.1f, 0.7f), 0.1f);

  Random r;
  for (int i = 0; i < 10000; ++i) {
    const float v = r.range(0.1f, 0.7f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.7f);
    // Reversed float bounds still give a value between them, unlike the integer form.
    const float reversed = r.range(3.f, -3.f);
    ASSERT_GE(reversed, -3.f);
    ASSERT_LE(reversed, 3.f);
  }
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
}

// -------------------------------------------------------------------------------------- Clock

TEST(Clock, StartsAtNoonOnNewYearsDay2026) {
  Clock c;
  // 56 years of 365 days are 20440, and the 14 leap days from 1972 to 2024 make 20454 days since 1
  // January 1970. now() counts seconds, so noon adds 43200.
  EXPECT_EQ(c.now(), 20454 * 86400LL + 12 * 3600);
  EXPECT_EQ(c.dayNumber(), 20454);
  EXPECT_EQ(c.defaultText(), "1/1/2026 12:00:00 PM");
  EXPECT_EQ(c.year(), 2026);
  EXPECT_EQ(c.hour(), 12);
}

TEST(Clock, SetFromTextChecksShapeAndCalendar) {
  Clock c;
  std::string err;
  ASSERT_TRUE(c.setFromText("2024-02-29T23:59:58", &err)) << err;
  EXPECT_EQ(c.year(), 2024);
  EXPECT_EQ(c.month(), 2);
  EXPECT_EQ(c.day(), 29);
  EXPECT_EQ(c.hour(), 23);
  EXPECT_EQ(c.minute(), 59);
  EXPECT_EQ(c.second(), 58);

  const std::int64_t before = c.now();
  // Each text is paired with a fragment its error must contain: the expected pattern when the
  // shape is wrong, the field and its value when the shape is right but the calendar has no such
  // date or time.
  const std::pair<const char*, const char*> bad[] = {
      {"2025-02-29T00:00:00", "day 29"},
      {"2026-13-01T00:00:00", "month 13"},
      {"2026-01-01T24:00:00", "hour 24"},
      {"2026-01-01T12:60:00", "minute 60"},
      {"2026-01-01 12:00:00", "YYYY-MM-DDTHH:MM:SS"},
      {"2026-1-01T12:00:00", "YYYY-MM-DDTHH:MM:SS"},
      {"2026-01-01T12:00:00Z", "YYYY-MM-DDTHH:MM:SS"},
      {"", "YYYY-MM-DDTHH:MM:SS"},
      {"0000-01-01T00:00:00", "year 0"},
  };
  for (const auto& [text, why] : bad) {
    err.clear();
    EXPECT_FALSE(c.setFromText(text, &err)) << text;
    EXPECT_NE(err.find(why), std::string::npos) << text << ": " << err;
    EXPECT_NE(err.find(std::string("\"") + text + "\""), std::string::npos) << err;
  }
  // After nine rejections the clock still reads 2024-02-29 23:59:58, so nothing may be stored
  // until the whole text has passed.
  EXPECT_EQ(c.now(), before);
  EXPECT_THROW(c.set(2026, 2, 30, 0, 0, 0), std::invalid_argument);
}

TEST(Clock, ParseDuration) {
  // For example, 1d2h3m4s is 86400 + 7200 + 180 + 4 = 93784. Units may be skipped, and a count may
  // exceed the next unit, as in 100m.
  const std::pair<const char*, std::int64_t> good[] = {
      {"14d1h", 14 * 86400 + 3600}, {"90s", 90},    {"2h30m", 9000}, {"1d", 86400},
      {"1d2h3m4s", 93784},          {"100m", 6000}, {"0s", 0},       {"1d30s", 86430},
  };
  for (const auto& [text, secs] : good) {
    auto d = Clock::parseDuration(text);
    ASSERT_TRUE(d) << text;
    EXPECT_EQ(d->count(), secs) << text;
  }
  // Units must run from large to small without repeats. Of the last two texts, the first number
  // does not fit in 64 bits; the second does, but times 86400 it is about 1.7e19 seconds, above
  // the signed 64-bit limit of about 9.2e18.
  for (const char* text : {"", "90", "1h1d", "1d1d", "1.5h", "-1d", "1x", "d", "1D", " 1d", "1d ", "1 d",
                           "99999999999999999999s", "200000000000000d"}) {
    std::string err;
    EXPECT_FALSE(Clock::parseDuration(text, &err)) << '"' << text << '"';
    EXPECT_NE(err.find(std::string("\"") + text + "\""), std::string::npos) << err;
  }
}

TEST(Clock, AdvanceCrossesDaysMonthsAndLeapDays) {
  Clock c;
  c.advance(*Clock::parseDuration("14d1h"));
  EXPECT_EQ(c.defaultText(), "1/15/2026 1:00:00 PM");
  c.set(2025, 12, 31, 23, 59, 30);
  c.advance(45s);
  EXPECT_EQ(c.defaultText(), "1/1/2026 12:00:15 AM");
  c.set(2024, 2, 28, 12, 0, 0);
  c.advance(24h);
  EXPECT_EQ(c.day(), 29);
  c.advance(-48h);
  EXPECT_EQ(c.day(), 27);

  // One more hour would reach year 10000, which is out of range; the throw must leave the time
  // unchanged.
  c.set(9999, 12, 31, 23, 0, 0);
  const std::int64_t before = c.now();
  EXPECT_THROW(c.advance(1h), std::out_of_range);
  EXPECT_EQ(c.now(), before);
}

TEST(Clock, DefaultTextRoundTrip) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* text;
  };
  // Covers both meanings of twelve, unpadded month, day and hour beside padded minutes and
  // seconds, a year padded to four digits, the first and last years, and a moment before 1970,
  // whose second count is negative.
  const Case cases[] = {
      {2026, 1, 1, 0, 0, 0, "1/1/2026 12:00:00 AM"},
      {2026, 1, 1, 12, 0, 0, "1/1/2026 12:00:00 PM"},
      {2026, 3, 7, 13, 5, 9, "3/7/2026 1:05:09 PM"},
      {2026, 11, 30, 11, 59, 59, "11/30/2026 11:59:59 AM"},
      {1, 1, 1, 0, 0, 0, "1/1/0001 12:00:00 AM"},
      {9999, 12, 31, 23, 59, 59, "12/31/9999 11:59:59 PM"},
      {1969, 12, 31, 18, 30, 0, "12/31/1969 6:30:00 PM"},
  };
  Clock c;
  for (const auto& k : cases) {
    c.set(k.y, k.mo, k.d, k.h, k.mi, k.s);
    EXPECT_EQ(c.defaultText(), k.text);
    EXPECT_EQ(Clock::parseDefaultText(k.text), c.now()) << k.text;
  }
}

TEST(Clock, ParseDefaultTextOtherFormsAndRejections) {
  Clock noon;
  const std::int64_t noonNow = noon.now();
  for (const char* text : {"2026-01-01T12:00:00", "01/01/2026 12:00:00 PM", "1/1/2026 12:00:00 pm",
                           "1/1/2026 12:00 PM", "1/1/2026 12:00:00", "  1/1/2026 12:00:00 PM "})
    EXPECT_EQ(Clock::parseDefaultText(text), noonNow) << text;
  EXPECT_EQ(Clock::parseDefaultText("1/1/2026"), noonNow - 12 * 3600);
  EXPECT_EQ(Clock::parseDefaultText("1/1/2026 13:00:00"), noonNow + 3600);
  // With AM or PM the hour must be 1 to 12, so 13 PM and 0 AM fail although a bare 13:00:00 passes
  // above. The month comes first, which makes 13/1 month 13.
  for (const char* text :
       {"", "garbage", "13/1/2026 1:00:00 PM", "2/30/2026 1:00:00 PM", "1/1/2026 13:00:00 PM",
        "1/1/2026 0:00:00 AM", "1/1/26 1:00:00 PM", "1/1/2026 1:00:00 XM", "1/1/2026 1:0:00"})
    EXPECT_FALSE(Clock::parseDefaultText(text)) << text;
}

// ------------------------------------------------------------------------------------- Device

TEST(DeviceProfile, Settings) {
  DeviceProfile d;
  std::string err;
  EXPECT_TRUE(d.applyDeviceSetting("platform", "ios", &err));
  // Settings are not checked against each other: an Android os text is accepted beside the ios
  // platform.
  EXPECT_TRUE(d.applyDeviceSetting("os", "Android OS 11 / API-30", &err));
  EXPECT_TRUE(d.applyDeviceSetting("memory", "1024", &err));
  EXPECT_TRUE(d.applyDeviceSetting("network", "off", &err));
  EXPECT_EQ(d.platform, "ios");
  EXPECT_EQ(d.os, "Android OS 11 / API-30");
  EXPECT_EQ(d.memoryMb, 1024);
  EXPECT_FALSE(d.network);

  const DeviceProfile before = d;
  // Numbers must fill the whole value, so 4096MB is refused rather than read as 4096, and
  // 99999999999 is too big for a 32-bit int.
  const std::pair<const char*, const char*> bad[] = {
      {"memory", "-1"},          {"memory", "abc"},  {"memory", ""},   {"memory", "4096MB"},
      {"memory", "99999999999"}, {"network", "yes"}, {"platform", ""},
  };
  for (const auto& [key, value] : bad) {
    err.clear();
    EXPECT_FALSE(d.applyDeviceSetting(key, value, &err)) << key << '=' << value;
    EXPECT_NE(err.find(key), std::string::npos) << err;
  }
  EXPECT_FALSE(d.applyDeviceSetting("ram", "1", &err));
  EXPECT_NE(err.find("\"ram\""), std::string::npos) << err;
  EXPECT_EQ(d.memoryMb, before.memoryMb);
  EXPECT_EQ(d.network, before.network);
  EXPECT_EQ(d.platform, before.platform);
}

// ----------------------------------------------------------------------------------- Platform

class TextResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test programs running side by side from sharing a
    // directory and deleting each other's files.
    root_ = std::filesystem::temp_directory_path() /
            ("rl-platform-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "resources");
    write(root_ / "resources" / "RacerNames.txt", "\xEF\xBB\xBFZed\n\nMira\n");
    // Sits one level above the resource directory, so "../secret" points at a file that exists and
    // an empty result cannot be put down to a missing one.
    write(root_ / "secret.txt", "do not read");
    platform_.setResourceDir((root_ / "resources").string());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  static void write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }

  std::filesystem::path root_;
  Platform platform_;
};

TEST_F(TextResources, ReadsByNameWithoutByteOrderMark) {
  EXPECT_EQ(platform_.textResource("RacerNames"), "Zed\n\nMira\n");
  // A missing resource is an ordinary answer: empty, with no error logged. Only a refused name
  // logs one.
  EXPECT_EQ(platform_.textResource("Missing"), std::nullopt);
  EXPECT_EQ(platform_.log.count(LogEntry::Error), 0u);
}

TEST_F(TextResources, RefusesAnythingButAPlainName) {
  for (const char* name :
       {"", "../secret", "..", "sub/RacerNames", "sub\\RacerNames", "/etc/passwd", "a..b"}) {
    // Clearing first ties the count to this name, so each refusal must log exactly one error.
    platform_.log.clear();
    EXPECT_EQ(platform_.textResource(name), std::nullopt) << name;
    ASSERT_EQ(platform_.log.count(LogEntry::Error), 1u) << name;
    EXPECT_TRUE(platform_.log.contains(std::string("\"") + name + "\"")) << name;
  }
  Platform unset;
  EXPECT_EQ(unset.textResource("RacerNames"), std::nullopt);
  EXPECT_TRUE(unset.log.contains("no resource directory"));
}

TEST(Platform, OpenUrlIsRecordedAndLogged) {
  Platform p;
  std::vector<std::string> heard;
  p.log.onMessage = [&](const LogEntry& e) { heard.push_back(e.text); };
  p.openUrl("https://example.invalid/app");
  p.log.warning("careful");
  EXPECT_EQ(p.openedUrls(), std::vector<std::string>{"https://example.invalid/app"});
  EXPECT_TRUE(p.log.contains("open url: https://example.invalid/app"));
  EXPECT_EQ(heard, (std::vector<std::string>{"open url: https://example.invalid/app", "careful"}));
  EXPECT_EQ(p.log.entries().at(1).level, LogEntry::Warning);
  EXPECT_FALSE(p.log.contains("absent"));
}

TEST(Platform, ResetForRunRestoresEveryDefault) {
  Platform p;
  int heard = 0;
  p.log.onMessage = [&](const LogEntry&) { ++heard; };
  // Everything compared after the reset is first moved off its default; otherwise a part the reset
  // skipped would go unnoticed.
  p.setResourceDir("/content/resources");
  p.random.seed(99);
  p.random.nextU32();
  p.clock.set(2030, 5, 5, 5, 5, 5);
  p.device.applyDeviceSetting("memory", "512", nullptr);
  p.device.applyDeviceSetting("network", "off", nullptr);
  p.device.applyDeviceSetting("platform", "ios", nullptr);
  p.device.applyDeviceSetting("os", "other", nullptr);
  p.openUrl("https://example.invalid/");
  p.quit();
  p.sleepTimeout = Platform::NeverSleep;

  p.resetForRun();
  const Platform fresh;
  Random seeded;
  EXPECT_EQ(p.random.nextU32(), seeded.nextU32());
  EXPECT_EQ(p.clock.now(), fresh.clock.now());
  EXPECT_EQ(p.device.platform, "android");
  EXPECT_EQ(p.device.os, "Android OS 10 / API-29");
  EXPECT_EQ(p.device.memoryMb, 4096);
  EXPECT_TRUE(p.device.network);
  EXPECT_TRUE(p.log.entries().empty());
  EXPECT_TRUE(p.openedUrls().empty());
  EXPECT_FALSE(p.quitRequested());
  EXPECT_EQ(p.sleepTimeout, Platform::SystemSetting);
  // The host's settings outlive the run.
  EXPECT_EQ(p.resourceDir(), "/content/resources");
  p.log.info("after");
  // One message came from openUrl before the reset and one from info after it, so the hook
  // survives, and neither quit() nor the reset logs anything.
  EXPECT_EQ(heard, 2);
}

}  // namespace
}  // namespace rl
