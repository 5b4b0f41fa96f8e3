#include "game/frontend/gunselection_check.h"

#include "engine/animator.h"
#include "engine/reflect.h"
#include "kits/weapons/weapons.h"

namespace game {

bool gunselectionCheck::_shoot = false;

void gunselectionCheck::onEnable() {
  if (auto* a = gameObject()->get<rl::Animator>()) a->setEnabled(true);
  _gunselec = true;
  _shoot = false;
}

// One frame late on purpose: the launchers start firing on the first frame after the display shows.
void gunselectionCheck::update() {
  _shoot = _gunselec;
}

void gunselectionCheck::onDisable() {
  if (auto* a = gameObject()->get<rl::Animator>()) a->setEnabled(false);
  _shoot = false;
  _gunselec = false;
}

namespace {
const auto reg = rl::Reflect<gunselectionCheck, rl::Component>("gunselectionCheck")
                     .field("_gunselec", &gunselectionCheck::_gunselec)
                     .staticField("_shoot", &gunselectionCheck::_shoot);
}  // namespace

}  // namespace game
