#include "engine/timer_wheel.h"

#include <algorithm>
#include <cmath>

namespace rl::detail {

namespace {
bool laterDue(const DueEntry& a, const DueEntry& b) {
  return a.due > b.due || (a.due == b.due && a.seq > b.seq);
}
constexpr int64_t kMask = TimerWheel::kSlots - 1;
}  // namespace

int64_t TimerWheel::bucketOf(double due) const {
  const double b = std::floor(due / kWidth);
  // Far beyond the horizon (or not a number): the heap holds it, compared by time.
  if (!(b < double(cursor_ + kSlots))) return INT64_MAX;
  return b < double(cursor_) ? cursor_ : int64_t(b);
}

void TimerWheel::place(const DueEntry& e, int64_t bucket) {
  if (bucket == INT64_MAX) {
    far_.push_back(e);
    std::push_heap(far_.begin(), far_.end(), laterDue);
    return;
  }
  if (heads_.empty()) heads_.assign(kSlots, kNone);
  uint32_t n = free_;
  if (n != kNone) {
    free_ = nodes_[n].next;
  } else {
    n = uint32_t(nodes_.size());
    nodes_.push_back({});
  }
  uint32_t& head = heads_[size_t(bucket & kMask)];
  nodes_[n] = {e, head};
  head = n;
}

uint32_t TimerWheel::take(uint32_t n) {
  const uint32_t next = nodes_[n].next;
  nodes_[n].next = free_;
  free_ = n;
  return next;
}

void TimerWheel::push(const DueEntry& e) {
  ++size_;
  place(e, bucketOf(e.due));
}

void TimerWheel::takeDue(double now, double eps, const std::function<bool(const DueEntry&)>& valid,
                         std::vector<DueEntry>& out) {
  if (size_ == 0) return;
  // The bucket the clock has reached. A jump past the whole wheel visits each slot once: all it
  // holds is due then.
  const double limitAt = std::floor((now + eps) / kWidth);
  const int64_t limit = !(limitAt > double(cursor_)) ? cursor_
                        : limitAt < 4e18             ? int64_t(limitAt)
                                                     : int64_t(4e18);
  carry_.clear();
  if (!heads_.empty()) {
    const int64_t last = std::min(limit, cursor_ + kSlots - 1);
    for (int64_t b = cursor_; b <= last; ++b) {
      uint32_t& head = heads_[size_t(b & kMask)];
      uint32_t kept = kNone;
      for (uint32_t n = head; n != kNone;) {
        const DueEntry e = nodes_[n].e;
        if (!valid(e)) {
          --size_;
          if (stale_ > 0) --stale_;
        } else if (e.due <= now + eps) {
          out.push_back(e);
          --size_;
        } else if (b < limit) {
          carry_.push_back(e);  // a hair past its slot's edge in floating point: on to the clock's
        } else {
          const uint32_t next = nodes_[n].next;
          nodes_[n].next = kept;
          kept = n;
          n = next;
          continue;
        }
        n = take(n);
      }
      head = kept;
    }
  }
  cursor_ = limit;
  // Waits the horizon has reached move into the wheel, or out if they are due already.
  while (!far_.empty() && (far_.front().due <= now + eps || bucketOf(far_.front().due) != INT64_MAX)) {
    std::pop_heap(far_.begin(), far_.end(), laterDue);
    const DueEntry e = far_.back();
    far_.pop_back();
    if (!valid(e)) {
      --size_;
      if (stale_ > 0) --stale_;
    } else if (e.due <= now + eps) {
      out.push_back(e);
      --size_;
    } else {
      place(e, bucketOf(e.due));
    }
  }
  for (const DueEntry& e : carry_) place(e, cursor_);
}

void TimerWheel::markStale(const std::function<bool(const DueEntry&)>& valid) {
  ++stale_;
  if (stale_ >= 64 && stale_ * 2 >= size_) sweep(valid);
}

// Stale entries leave the wheel as its clock passes them; waits stopped long before they were due
// would keep the heap large meanwhile, so once they are half of it everything is swept at once.
void TimerWheel::sweep(const std::function<bool(const DueEntry&)>& valid) {
  size_t n = 0;
  for (uint32_t& head : heads_) {
    uint32_t kept = kNone;
    for (uint32_t at = head; at != kNone;) {
      if (!valid(nodes_[at].e)) {
        at = take(at);
        continue;
      }
      const uint32_t next = nodes_[at].next;
      nodes_[at].next = kept;
      kept = at;
      at = next;
      ++n;
    }
    head = kept;
  }
  far_.erase(std::remove_if(far_.begin(), far_.end(), [&](const DueEntry& e) { return !valid(e); }),
             far_.end());
  std::make_heap(far_.begin(), far_.end(), laterDue);
  size_ = n + far_.size();
  stale_ = 0;
}

}  // namespace rl::detail
