// Timed waits against a plain model of when each is due: every game-second wait resumes on the first
// frame after the one it began in whose game time has reached it (never at time scale 0), and waits
// due in one frame resume in start order. Waits short and long (past the queue's 16 s horizon), and
// frames that jump further than the whole horizon at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core_support.h"

namespace rl::coretest {
namespace {

struct Resume {
  int id;
  uint64_t queuedFrame, frame;
  double target;
};

Routine sleeper(int id, std::vector<double> waits, std::vector<Resume>* out) {
  for (double w : waits) {
    const uint64_t queued = engine().time.frameCount;
    const double target = engine().time.gameTime + w;
    co_await seconds(w);
    out->push_back({id, queued, engine().time.frameCount, target});
  }
}

TEST(CoreWheel, GameSecondWaitsResumeWhenDueInStartOrder) {
  Engine e;
  Component* host = e.create("Host")->add<Plain>();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> shortWait(0, 3), longWait(16, 40);
  std::vector<Resume> log;
  constexpr int kRoutines = 400;
  std::vector<std::vector<double>> all;
  for (int id = 0; id < kRoutines; ++id) {
    std::vector<double> waits;
    for (int k = 0; k < 30; ++k) {
      const int kind = int(rng() % 10);
      waits.push_back(kind == 0 ? 0.0 : kind == 1 ? longWait(rng) : kind == 2 ? 1e9 : shortWait(rng));
    }
    all.push_back(waits);
    host->startRoutine(sleeper(id, waits, &log));
  }
  // Game time of each frame and whether it moved; frame 0 is before the first.
  std::vector<double> times{e.time.gameTime};
  std::vector<bool> moving{false};
  for (int f = 1; f <= 4000; ++f) {
    const int phase = f % 500;
    e.time.timeScale = phase < 40 ? 0.f : phase < 120 ? 0.5f : phase == 250 ? 2000.f : 1.f;
    e.frame();
    times.push_back(e.time.gameTime);
    moving.push_back(e.time.timeScale > 0);
  }
  ASSERT_GT(log.size(), 2000u);
  size_t i = 0;
  while (i < log.size()) {
    // One frame's resumes: in start order.
    size_t j = i;
    while (j < log.size() && log[j].frame == log[i].frame) ++j;
    for (size_t k = i + 1; k < j; ++k) EXPECT_LT(log[k - 1].id, log[k].id) << "frame " << log[i].frame;
    for (size_t k = i; k < j; ++k) {
      const Resume& r = log[k];
      SCOPED_TRACE("routine " + std::to_string(r.id) + " frame " + std::to_string(r.frame));
      ASSERT_GT(r.frame, r.queuedFrame);
      EXPECT_TRUE(moving[r.frame]);
      EXPECT_GE(times[r.frame] + 1e-7, r.target) << "not early";
      for (uint64_t g = r.queuedFrame + 1; g < r.frame; ++g) {
        if (moving[g]) {
          ASSERT_LT(times[g] + 1e-7, r.target) << "not late: due at frame " << g;
        }
      }
    }
    i = j;
  }
  // And none is missing: the model's count of resumes by the last frame, routine by routine.
  std::vector<int> seen(kRoutines, 0), expected(kRoutines, 0);
  for (const Resume& r : log) ++seen[size_t(r.id)];
  for (int id = 0; id < kRoutines; ++id) {
    uint64_t at = 0;
    for (double w : all[size_t(id)]) {
      const double target = times[at] + w;
      uint64_t g = at + 1;
      while (g < times.size() && !(moving[g] && times[g] + 1e-7 >= target)) ++g;
      if (g >= times.size()) break;
      ++expected[size_t(id)];
      at = g;
    }
  }
  EXPECT_EQ(seen, expected);
}

TEST(CoreWheel, StoppedWaitsLeaveTheOthersOnTime) {
  Engine e;
  Component* stopped = e.create("Stopped")->add<Plain>();
  Component* kept = e.create("Kept")->add<Plain>();
  std::vector<Resume> log;
  for (int i = 0; i < 1000; ++i) {
    stopped->startRoutine(sleeper(-1, {i % 2 ? 5.0 : 25.0}, &log));
    if (i % 100 == 0) kept->startRoutine(sleeper(i, {i % 200 ? 5.0 : 25.0}, &log));
  }
  e.frames(10);
  stopped->stopAllRoutines();
  e.frames(60 * 30);
  ASSERT_EQ(log.size(), 10u);
  for (const Resume& r : log) {
    EXPECT_GE(r.id, 0);
    EXPECT_NEAR(double(r.frame), r.target * 60, 1.0);
  }
  EXPECT_EQ(e.routineCount(), 0u);
}

}  // namespace
}  // namespace rl::coretest
