#include "engine/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace rl {
namespace {

TEST(Signal, HandlersHearEachEmitInTheOrderTheyConnected) {
  Signal<int> s;
  std::vector<int> calls;
  Connection a = s.connect([&](int v) { calls.push_back(v); });
  Connection b = s.connect([&](int v) { calls.push_back(10 * v); });
  s.emit(2);
  s.emit(3);
  EXPECT_EQ(calls, (std::vector<int>{2, 20, 3, 30}));
  EXPECT_EQ(s.size(), 2u);
}

TEST(Signal, AConnectionDisconnectsWhenDestroyedOrReassigned) {
  Signal<> s;
  int heard = 0;
  {
    Connection c = s.connect([&] { ++heard; });
    s.emit();
  }
  s.emit();
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(s.empty());

  Connection c = s.connect([&] { ++heard; });
  c = s.connect([&] { heard += 100; });  // the first handler goes
  s.emit();
  EXPECT_EQ(heard, 101);
  EXPECT_EQ(s.size(), 1u);
  Connection moved = std::move(c);  // the handler stays, with its new owner
  s.emit();
  EXPECT_EQ(heard, 201);
  EXPECT_TRUE(moved.connected());
  moved.disconnect();
  moved.disconnect();
  EXPECT_FALSE(moved.connected());
  EXPECT_TRUE(s.empty());
}

TEST(Signal, HandlersMayDisconnectAnyoneAndConnectOthersWhileItIsEmitted) {
  Signal<int> s;
  std::vector<int> calls;
  Connection first, second, third, later;
  first = s.connect([&](int) {
    calls.push_back(1);
    second.disconnect();  // not yet called: skipped in this emit already
  });
  second = s.connect([&](int) { calls.push_back(2); });
  third = s.connect([&](int v) {
    calls.push_back(v);
    third.disconnect();                                    // itself, while it runs
    later = s.connect([&](int) { calls.push_back(99); });  // from the next emit on
  });
  s.emit(3);
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  calls.clear();
  s.emit(4);
  EXPECT_EQ(calls, (std::vector<int>{1, 99}));
}

TEST(Signal, EitherSideMayGoFirst) {
  Connection c;
  int heard = 0;
  {
    auto s = std::make_unique<Signal<>>();
    c = s->connect([&] { ++heard; });
    s->emit();
  }
  EXPECT_FALSE(c.connected());
  c.disconnect();  // the signal is gone: nothing to do

  // A handler may destroy the signal that is calling it; the emit finishes without it.
  auto owner = std::make_unique<Signal<>>();
  Connection dropper = owner->connect([&] { owner.reset(); });
  Connection after = owner->connect([&] { ++heard; });
  owner->emit();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(heard, 2) << "a handler connected when the emit began still hears it";
}

}  // namespace
}  // namespace rl
