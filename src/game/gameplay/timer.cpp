/*
 * Counts timeLeft down by the frame time, splits it into minutes and seconds and drives the
 * optional slider. StartTimer sets a new length and clears stop, without which update does
 * nothing.
 */
#include "game/gameplay/timer.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/ui.h"

namespace game {

void Timer::StartTimer(float s) {
  stop = false;
  timeLeft = s;
  totalTime = s;
}

void Timer::update() {
  if (stop) return;
  timeLeft -= rl::engine().time.deltaTime;
  // With 125.5 seconds left this gives 2 minutes and 5 seconds. Any time below zero floors to -1
  // minutes, which is how the end is detected below.
  minutes = std::floor(timeLeft / 60.f);
  seconds = std::min(std::floor(std::fmod(timeLeft, 60.f)), 59.f);
  if (minutes < 0) {
    minutes = 0;
    seconds = 0;
    stop = true;
  }
  if (rl::Slider* s = timeSlider.get()) s->setValue(timeLeft);
}

static const auto reg = rl::Reflect<Timer, rl::Component>("Timer")
                            .field("timeLeft", &Timer::timeLeft)
                            .field("stop", &Timer::stop)
                            .field("timeSlider", &Timer::timeSlider)
                            .field("minutes", &Timer::minutes)
                            .field("seconds", &Timer::seconds)
                            .field("totalTime", &Timer::totalTime)
                            .op("StartTimer", &Timer::StartTimer);

}  // namespace game
