/*
 * Keeps progression events in memory in arrival order and writes each one to the engine log,
 * whether or not initialize() has run.
 */
#include "kits/analytics/analytics.h"

namespace rl::kits {

namespace {
const char* statusName(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "?";
}
}  // namespace

void Analytics::initialize() {
  if (initialized_) return;
  initialized_ = true;
  engine_.platform.log.info("analytics: initialised");
}

void Analytics::progressionEvent(ProgressionStatus status, std::string text) {
  events.push_back({statusName(status), text});
  engine_.platform.log.info("analytics: progression " + std::string(statusName(status)) + " \"" + text +
                            "\"");
}

// Compares the whole text, case included, and ignores the status, so a Start and a Fail with one
// text both match.
bool Analytics::received(std::string_view text) const {
  for (auto& e : events)
    if (e.text == text) return true;
  return false;
}

}  // namespace rl::kits
