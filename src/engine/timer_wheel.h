#pragma once
// The queue of timed routine waits: a timing wheel. Due times fall into slots of a fixed width
// (1/256 s) over a horizon of 16 s; a frame looks only at the slots its clock passed, so queueing a
// wait and taking it when due cost the same however many wait. Waits past the horizon wait in a heap
// and move into the wheel as it comes near.
#include <cstdint>
#include <functional>
#include <vector>

namespace rl::detail {

// A timed wait or delayed call queued for a slot. `id` names the wait it was queued for: an entry
// whose slot has since moved on (resumed, stopped, cancelled, reused) is stale.
struct DueEntry {
  double due;
  uint64_t seq;  // start order, so equal due times keep it
  uint32_t slot;
  uint64_t id;
};

class TimerWheel {
 public:
  static constexpr int kSlots = 4096;  // a power of two
  static constexpr double kWidth = 1.0 / 256;

  void push(const DueEntry& e);
  // Appends every entry due at `now` (within eps) to out, in no particular order; drops stale ones.
  // The clock never goes back.
  void takeDue(double now, double eps, const std::function<bool(const DueEntry&)>& valid,
               std::vector<DueEntry>& out);
  // One more entry in the wheel has gone stale; once they are half of it, it is swept.
  void markStale(const std::function<bool(const DueEntry&)>& valid);
  size_t size() const { return size_; }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // Entries of one slot are a list through a pool of nodes, so once the pool has grown to the most
  // waits there ever were at once, queueing allocates nothing.
  struct Node {
    DueEntry e;
    uint32_t next;
  };
  int64_t bucketOf(double due) const;  // INT64_MAX: beyond the horizon (or not a number)
  void place(const DueEntry& e, int64_t bucket);
  uint32_t take(uint32_t node);  // frees it, returning the next one
  void sweep(const std::function<bool(const DueEntry&)>& valid);

  std::vector<uint32_t> heads_;  // a list per slot, made on first use
  std::vector<Node> nodes_;
  uint32_t free_ = kNone;
  std::vector<DueEntry> far_;    // past the horizon: a min-heap by (due, seq)
  std::vector<DueEntry> carry_;  // kept to reuse its storage
  int64_t cursor_ = 0;           // the bucket the clock is in; earlier ones are empty
  size_t size_ = 0;
  size_t stale_ = 0;
};

}  // namespace rl::detail
