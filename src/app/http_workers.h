#pragma once
// The threads `ridgeline serve` answers connections on: one for each open connection, so that an
// event stream held open for as long as a page watches, or a client slow to send its request, never
// holds up another request. Threads are kept a while for the next connections and end when idle.
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace rl::app::net {

class ConnectionThreads : public httplib::TaskQueue {
 public:
  // Past `most` connections at once, new ones wait for one to end; `kept` idle threads stay.
  ConnectionThreads(size_t most, size_t kept);
  ~ConnectionThreads() override;
  ConnectionThreads(const ConnectionThreads&) = delete;
  ConnectionThreads& operator=(const ConnectionThreads&) = delete;

  void enqueue(std::function<void()> fn) override;
  // Runs what is queued, then ends every thread.
  void shutdown() override;

  size_t threads() const;

 private:
  void work();
  void joinEnded(std::unique_lock<std::mutex>& lock);

  const size_t most_, kept_;
  mutable std::mutex m_;
  std::condition_variable cv_;        // a task, or stopping
  std::condition_variable ended_cv_;  // a thread ended
  std::deque<std::function<void()>> tasks_;
  std::map<std::thread::id, std::thread> pool_;
  std::vector<std::thread::id> ended_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace rl::app::net
