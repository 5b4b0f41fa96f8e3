/*
 * Runs queued tasks on threads started on demand, up to most_, and let go when idle. enqueue adds
 * a task and starts or wakes a thread for it, and work takes tasks from the front. A thread cannot
 * join itself, so it leaves its id in ended_ for the next enqueue or shutdown to join.
 */
#include "app/http_workers.h"

#include <chrono>

namespace rl::app::net {

namespace {
constexpr auto kIdleLife = std::chrono::seconds(20);
}

ConnectionThreads::ConnectionThreads(size_t most, size_t kept) : most_(most), kept_(kept) {}

ConnectionThreads::~ConnectionThreads() {
  shutdown();
}

size_t ConnectionThreads::threads() const {
  std::lock_guard lock(m_);
  return pool_.size() - ended_.size();
}

void ConnectionThreads::joinEnded(std::unique_lock<std::mutex>& lock) {
  std::vector<std::thread> done;
  for (const std::thread::id id : ended_) {
    auto it = pool_.find(id);
    done.push_back(std::move(it->second));
    pool_.erase(it);
  }
  ended_.clear();
  // Other threads can take tasks during the joins, so callers must reread shared state afterwards.
  lock.unlock();
  for (std::thread& t : done) t.join();
  lock.lock();
}

void ConnectionThreads::enqueue(std::function<void()> fn) {
  std::unique_lock lock(m_);
  joinEnded(lock);
  tasks_.push_back(std::move(fn));
  // Each waiting task needs an idle thread of its own, or a new one while there is room.
  if (tasks_.size() > idle_ && pool_.size() < most_) {
    // The new thread blocks on m_ until enqueue lets go, so its id is in pool_ before it can end.
    std::thread t([this] { work(); });
    const std::thread::id id = t.get_id();
    pool_.emplace(id, std::move(t));
  } else {
    cv_.notify_one();
  }
}

void ConnectionThreads::work() {
  std::unique_lock lock(m_);
  for (;;) {
    ++idle_;
    const bool woken = cv_.wait_for(lock, kIdleLife, [&] { return stopping_ || !tasks_.empty(); });
    --idle_;
    // With kept_ 2, three live threads timing out in turn leave two: 3 > 2 ends one, then 2 > 2 is
    // false.
    if (tasks_.empty() && (stopping_ || (!woken && pool_.size() - ended_.size() > kept_))) break;
    if (tasks_.empty()) continue;
    std::function<void()> fn = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    fn();
    lock.lock();
  }
  ended_.push_back(std::this_thread::get_id());
  ended_cv_.notify_all();
}

void ConnectionThreads::shutdown() {
  std::unique_lock lock(m_);
  stopping_ = true;
  cv_.notify_all();
  for (;;) {
    joinEnded(lock);
    if (pool_.empty()) break;
    ended_cv_.wait(lock, [&] { return !ended_.empty(); });
  }
}

}  // namespace rl::app::net
