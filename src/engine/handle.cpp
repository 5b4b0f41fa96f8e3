/*
 * Keeps a table of slots in which registering takes a freed slot or appends one, and unregistering
 * clears the slot and raises its generation, so that resolving an older handle gives null.
 */
#include "engine/handle.h"

#include <vector>

namespace rl::detail {
namespace {
struct Slot {
  Object* obj = nullptr;
  uint32_t gen = 1;
};
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
  std::vector<uint32_t> free;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

Handle registerObject(Object* o) {
  Table& t = table();
  uint32_t idx;
  if (!t.free.empty()) {
    idx = t.free.back();
    t.free.pop_back();
  } else {
    idx = uint32_t(t.slots.size());
    t.slots.push_back({});
  }
  t.slots[idx].obj = o;
  return Handle{idx, t.slots[idx].gen};
}

void unregisterObject(Handle h) {
  Table& t = table();
  if (h.index == 0 || h.index >= t.slots.size() || t.slots[h.index].gen != h.gen) return;
  t.slots[h.index].obj = nullptr;
  // Once slot 5 goes from generation 1 to 2, a second unregister of {5, 1} returns early above and
  // cannot free the slot twice.
  ++t.slots[h.index].gen;
  t.free.push_back(h.index);
}

Object* resolve(Handle h) {
  const Table& t = table();
  if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.gen == h.gen ? s.obj : nullptr;
}
}  // namespace rl::detail
