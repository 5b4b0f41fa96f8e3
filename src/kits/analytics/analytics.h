#pragma once
// Analytics stand-in: progression events are recorded for scenarios and printed with --verbose
// through the engine log's listener.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace rl::kits {

enum class ProgressionStatus { Start, Complete, Fail };

struct ProgressionEvent {
  std::string status;  // "Start", "Complete" or "Fail"
  std::string text;
};

class Analytics : public EngineModule {
 public:
  explicit Analytics(Engine& e) : engine_(e) {}
  void initialize();  // the SDK's start-up; events are recorded either way
  bool initialized() const { return initialized_; }
  void progressionEvent(ProgressionStatus status, std::string text);
  bool received(std::string_view text) const;
  std::vector<ProgressionEvent> events;

 private:
  Engine& engine_;
  bool initialized_ = false;
};

// The game's call site: the engine's current analytics.
inline void progressionEvent(ProgressionStatus status, std::string text) {
  engine().module<Analytics>().progressionEvent(status, std::move(text));
}

}  // namespace rl::kits
