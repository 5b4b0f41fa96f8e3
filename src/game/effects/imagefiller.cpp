/*
 * Keeps the fire gauge's flags in statics and its charge in the store, so Launch needs no
 * instance. Launch drains the charge and sets _ref; the update of a live imagefiller then fills
 * its own image and restores the charge.
 */
#include "game/effects/imagefiller.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/progress/keys.h"
#include "kits/weapons/weapons.h"

namespace game {

bool imagefiller::_ref = false;
bool imagefiller::_fire = false;
rl::Ref<rl::AudioSource> imagefiller::_warn;

// _warn is static, so the imagefiller enabled last supplies the warning that Launch plays.
void imagefiller::onEnable() {
  _warn = _warning;
}

void imagefiller::update() {
  if (!_ref) return;
  auto& e = rl::engine();
  _fire = true;
  auto* img = gameObject()->get<rl::Image>();
  if (!img) {
    e.platform.log.error("imagefiller '" + gameObject()->name() +
                         "': no image to fill; the gauge refills at once");
  } else {
    img->fillAmount = std::min(1.f, img->fillAmount + e.time.deltaTime * 0.15f);
    if (img->fillAmount < 1.f) return;
  }
  _fire = false;
  _ref = false;
  e.platform.log.info("yes");
  e.store().setFloat(keys::_counter, 10.f);
}

void imagefiller::Launch(rl::Image* gauge) {
  auto& e = rl::engine();
  auto& s = e.store();
  const float left = s.getFloat(keys::_counter) - e.time.deltaTime;
  s.setFloat(keys::_counter, left);
  // With 0.01 s of charge and a 0.02 s frame, left is -0.01: the charge ends here, and the store
  // is set back to 0 below.
  if (left > 0) return;
  if (gauge) gauge->fillAmount = 0;
  if (rl::AudioSource* w = _warn.get(); w && !w->isPlaying()) w->play();
  s.setFloat(keys::_counter, 0.f);
  _ref = true;
}

namespace {
const auto reg = rl::Reflect<imagefiller, rl::Component>("imagefiller")
                     .field("_warning", &imagefiller::_warning)
                     .staticField("_ref", &imagefiller::_ref)
                     .staticField("_fire", &imagefiller::_fire)
                     .staticField("_warn", &imagefiller::_warn);
}  // namespace

}  // namespace game
