#pragma once
// How a lower layer tells a higher one that something happened without knowing it: the kit owns a
// Signal and emits it at its moments; the game connects handlers and keeps the Connection for as long
// as it wants to hear. Main thread only, like the rest of the engine.
//
//   rl::Connection died_ = HighwayGameplay::playerDied().connect([](HighwayPlayer& p) { ... });
//
// A Connection disconnects when it is destroyed or reassigned, so a component holding one stops
// hearing when it goes away. Either side may go first: a Connection that outlives its Signal does
// nothing on disconnect.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rl {

namespace signal_detail {
struct SlotBase {
  bool connected = true;
};
struct Owner {
  virtual ~Owner() = default;
  virtual void remove(const SlotBase* slot) = 0;
};
}  // namespace signal_detail

// A handler's place in one Signal. Move-only; default-constructed it is connected to nothing.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<signal_detail::Owner> owner, std::weak_ptr<signal_detail::SlotBase> slot)
      : owner_(std::move(owner)), slot_(std::move(slot)) {}
  Connection(Connection&& o) noexcept : owner_(std::move(o.owner_)), slot_(std::move(o.slot_)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      disconnect();
      owner_ = std::move(o.owner_);
      slot_ = std::move(o.slot_);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  // The handler is not called again, not even later in an emit under way. Safe to call twice, and
  // from inside the handler itself.
  void disconnect() {
    if (auto slot = slot_.lock()) {
      slot->connected = false;
      if (auto owner = owner_.lock()) owner->remove(slot.get());
    }
    owner_.reset();
    slot_.reset();
  }
  bool connected() const {
    auto slot = slot_.lock();
    return slot && slot->connected;
  }

 private:
  std::weak_ptr<signal_detail::Owner> owner_;
  std::weak_ptr<signal_detail::SlotBase> slot_;
};

template <class... A>
class Signal {
 public:
  using Handler = std::function<void(A...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  Connection connect(Handler fn) {
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    state_->slots.push_back(slot);
    return Connection(state_, slot);
  }

  // Calls the handlers connected when the emit began, in the order they connected, each once: a
  // handler may connect others (they hear the next emit) or disconnect any, itself included (one not
  // yet called is then skipped).
  void emit(A... a) const {
    const std::vector<std::shared_ptr<Slot>> snapshot = state_->slots;
    for (const auto& s : snapshot)
      if (s->connected) s->fn(a...);
  }

  bool empty() const { return state_->slots.empty(); }
  std::size_t size() const { return state_->slots.size(); }

 private:
  struct Slot : signal_detail::SlotBase {
    Handler fn;
  };
  struct State : signal_detail::Owner {
    std::vector<std::shared_ptr<Slot>> slots;
    void remove(const signal_detail::SlotBase* slot) override {
      std::erase_if(slots, [slot](const std::shared_ptr<Slot>& s) { return s.get() == slot; });
    }
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace rl
