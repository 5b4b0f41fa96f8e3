#pragma once
// Timed routines: C++20 coroutines hosted by a component. A routine runs at once up to its first
// wait and is resumed by the engine in the routine phase of a later frame.
//
//   rl::Routine GameManager::IntroCountDown() {
//     for (int k = 0; k < 4; ++k) { ...; co_await rl::seconds(2.0f); }
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace rl {

struct AsyncLoad;

struct Wait {
  enum class Type { None, GameSeconds, RealSeconds, NextFrame, Until, Load } type = Type::None;
  double amount = 0;                // seconds for the timed waits
  std::function<bool()> until;      // for Until
  std::shared_ptr<AsyncLoad> load;  // for Load
};

class Routine {
 public:
  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return bool(h_); }

 private:
  Handle h_;
};

// Awaitable that records what the routine waits for; the engine decides when to resume.
struct WaitAwaiter {
  Wait w;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) noexcept {
    h.promise().wait = std::move(w);
  }
  void await_resume() const noexcept {}
};

// Waits in game time: scaled, stops while the time scale is 0.
inline WaitAwaiter seconds(double s) {
  return {Wait{Wait::Type::GameSeconds, s, {}, {}}};
}
// Waits in real time, unaffected by the time scale.
inline WaitAwaiter realSeconds(double s) {
  return {Wait{Wait::Type::RealSeconds, s, {}, {}}};
}
inline WaitAwaiter nextFrame() {
  return {Wait{Wait::Type::NextFrame, 0, {}, {}}};
}
inline WaitAwaiter until(std::function<bool()> cond) {
  return {Wait{Wait::Type::Until, 0, std::move(cond), {}}};
}
inline WaitAwaiter loaded(std::shared_ptr<AsyncLoad> op) {
  return {Wait{Wait::Type::Load, 0, {}, std::move(op)}};
}

}  // namespace rl
