/*
 * Reports an empty reference as one log line, using a set kept in an engine module to drop repeats
 * for the same component and field.
 */
#include "game/support.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace game {

namespace {
class MissingRefs : public rl::EngineModule {
 public:
  explicit MissingRefs(rl::Engine&) {}
  bool first(const rl::Component& c, std::string_view field) {
    const rl::Handle h = c.handle();
    // The generation fills the upper 32 bits, so a reused index counts as new: generation 2, index
    // 7 gives 8589934599.
    return seen_.emplace((uint64_t(h.gen) << 32) | h.index, std::string(field)).second;
  }

 private:
  std::set<std::pair<uint64_t, std::string>> seen_;
};
}  // namespace

void MissingRef(const rl::Component& c, std::string_view cls, std::string_view field, std::string_view then) {
  rl::Engine& e = rl::engine();
  if (!e.module<MissingRefs>().first(c, field)) return;
  std::string text =
      std::string(cls) + " on '" + c.gameObject()->name() + "': field " + std::string(field) + " is not set";
  if (!then.empty()) text += "; " + std::string(then);
  e.platform.log.error(std::move(text));
}

}  // namespace game
