#pragma once
// Generational handles: every engine object (game object, component, asset) owns a slot in one
// table; a handle names the slot and the generation it was issued for, so a handle to something
// destroyed resolves to nothing instead of to whatever reused the slot.
#include <cstdint>
#include <functional>

namespace rl {

class Object;

struct Handle {
  uint32_t index = 0;  // 0 means none
  uint32_t gen = 0;
  bool valid() const;  // names a live object
  explicit operator bool() const { return index != 0; }
  friend bool operator==(Handle a, Handle b) { return a.index == b.index && a.gen == b.gen; }
};

namespace detail {
Handle registerObject(Object* o);
void unregisterObject(Handle h);
Object* resolve(Handle h);
}  // namespace detail

inline bool Handle::valid() const {
  return detail::resolve(*this) != nullptr;
}

// A weak reference. Reads as null once its target is gone; resolve it for the moment it is used.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p);  // defined after Object
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& o) : h_(o.handle()) {}

  T* get() const { return static_cast<T*>(detail::resolve(h_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }
  Handle handle() const { return h_; }
  void reset() { h_ = {}; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.h_ == b.h_ || (!a && !b); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

  static Ref fromHandle(Handle h) {
    Ref r;
    r.h_ = h;
    return r;
  }

 private:
  Handle h_;
};

}  // namespace rl

template <>
struct std::hash<rl::Handle> {
  // Through 64 bits: size_t is 32 bits wide in the page's build.
  size_t operator()(rl::Handle h) const noexcept {
    return std::hash<std::uint64_t>{}((std::uint64_t(h.gen) << 32) | h.index);
  }
};
