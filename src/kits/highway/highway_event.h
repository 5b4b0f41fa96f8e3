#pragma once
// A list of listeners the kit calls back: how the game hears of the kit's moments without the kit
// knowing any game class. Subscribing and emitting happen on the main thread only.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace rl::kits {

template <class... A>
class HighwayEvent {
 public:
  using Listener = std::function<void(A...)>;

  // Returns the id to unsubscribe with; never 0.
  int subscribe(Listener fn) {
    listeners_.emplace_back(++lastId_, std::move(fn));
    return lastId_;
  }
  void unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  size_t size() const { return listeners_.size(); }

  // Each listener subscribed when the emit began and still subscribed when its turn comes is called
  // once, so a listener may subscribe or unsubscribe anyone, itself included.
  void emit(A... a) {
    const int last = lastId_;
    for (int done = 0;;) {
      auto it = std::find_if(listeners_.begin(), listeners_.end(),
                             [&](const auto& l) { return l.first > done && l.first <= last; });
      if (it == listeners_.end()) return;
      done = it->first;
      Listener fn = it->second;  // the list may change under the call
      fn(a...);
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;  // in subscription order: ids rise
  int lastId_ = 0;
};

}  // namespace rl::kits
