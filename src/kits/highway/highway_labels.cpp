/*
 * Two label animations, each a named routine that steps once per frame on unscaled time and
 * finishes by writing the exact end state. Calling one again stops its running routine first, so
 * two never write to the same label together.
 */
#include "kits/highway/highway_labels.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"

namespace rl::kits {

void HighwaySlideLabel::Animate() {
  rl::GameObject* g = gameObject();
  // The home place is taken only on the first call; a later call may come in mid-slide, when the
  // current position is not the label's own place.
  if (!homeKnown_) {
    home_ = g->localPosition;
    homeKnown_ = true;
  }
  stopRoutine("slide");
  startRoutine("slide", slide());
}

rl::Routine HighwaySlideLabel::slide() {
  rl::GameObject* g = gameObject();
  const glm::vec3 from = home_ + offset;
  g->localPosition = from;
  // A duration of 0 skips the loop and puts the label straight at home.
  for (float t = 0; t < duration;) {
    co_await rl::nextFrame();
    t += engine().time.unscaledDeltaTime;
    const float k = std::clamp(duration > 0 ? t / duration : 1.f, 0.f, 1.f);
    gameObject()->localPosition = from + (home_ - from) * k;
  }
  gameObject()->localPosition = home_;
}

void HighwayCountLabel::GetNumber() {
  rl::Text* text = gameObject()->get<rl::Text>();
  if (!text) return;
  const std::string& s = text->text;
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Parsing stops at the first character that is not part of the number, so a unit after it is
  // allowed.
  if (ec != std::errc() || v <= 0) return;  // nothing to count up to: the label keeps its text
  const char* dot = std::find(s.data(), end, '.');
  // Keeps the label's precision while counting: "2.50 KM" parses up to the space and gives 2
  // decimals.
  const int decimals = dot == end ? 0 : int(end - dot - 1);
  stopRoutine("count");
  // The text goes in by value, as the routine overwrites the label it came from.
  startRoutine("count", count(s, v, decimals));
}

rl::Routine HighwayCountLabel::count(std::string finalText, double target, int decimals) {
  for (float t = 0; t < duration;) {
    // Halfway to 2.50 this shows 1.25 without the unit, which returns with the final text.
    if (rl::Text* text = gameObject()->get<rl::Text>())
      text->text = rl::formatFixed(target * std::clamp(double(t / duration), 0.0, 1.0), decimals);
    co_await rl::nextFrame();
    t += engine().time.unscaledDeltaTime;
  }
  // The label ends on exactly what it was given.
  if (rl::Text* text = gameObject()->get<rl::Text>()) text->text = finalText;
}

namespace {
const auto regSlide = rl::Reflect<HighwaySlideLabel, rl::Component>("HighwaySlideLabel")
                          .field("offset", &HighwaySlideLabel::offset)
                          .field("duration", &HighwaySlideLabel::duration)
                          .op("Animate", &HighwaySlideLabel::Animate);
const auto regCount = rl::Reflect<HighwayCountLabel, rl::Component>("HighwayCountLabel")
                          .field("duration", &HighwayCountLabel::duration)
                          .op("GetNumber", &HighwayCountLabel::GetNumber);
}  // namespace

}  // namespace rl::kits
