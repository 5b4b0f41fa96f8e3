#pragma once
// The weapon's fire gauge: "_counter" holds the seconds of fire left. Firing drains it; once empty
// the warning sounds, firing stops and the gauge refills in about 6.7 s, then holds 10 s again.
#include "engine/engine.h"

namespace rl {
class AudioSource;
class Image;
}  // namespace rl

namespace game {

class imagefiller : public rl::Component {
 public:
  rl::Ref<rl::AudioSource> _warning;
  static bool _ref;   // the gauge is refilling
  static bool _fire;  // the shared fire flag: true while refilling
  static rl::Ref<rl::AudioSource> _warn;

  void onEnable() override;
  void update() override;

  // The weapon system's launch step, once per launch frame: drains the charge by the frame time and,
  // when it runs out, empties the weapon's gauge image and starts the refill.
  static void Launch(rl::Image* gauge);
};

}  // namespace game
