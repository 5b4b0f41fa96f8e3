#include "kits/weapons/weapons.h"

#include "engine/reflect.h"

namespace rl::kits {

std::function<bool()> WeaponLauncher::menuFireGate;

void WeaponLauncher::fire() { ++fireCount; }

void WeaponLauncher::update() {
  if (menuFireGate && engine().activeSceneName() == kMenuScene && menuFireGate()) fire();
}

namespace {
const auto reg = Reflect<WeaponLauncher, Component>("WeaponLauncher")
                     .field("fireCount", &WeaponLauncher::fireCount)
                     .field("fireInterval", &WeaponLauncher::fireInterval)
                     .op("fire", &WeaponLauncher::fire);
}  // namespace

}  // namespace rl::kits
