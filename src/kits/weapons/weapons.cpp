#include "kits/weapons/weapons.h"

#include "engine/reflect.h"

namespace rl::kits {

std::function<bool()>& WeaponLauncher::menuFireGate() {
  static std::function<bool()> gate;
  return gate;
}

void WeaponLauncher::fire() { ++fireCount; }

void WeaponLauncher::update() {
  auto& gate = menuFireGate();
  if (gate && engine().activeSceneName() == kMenuScene && gate()) fire();
}

namespace {
const auto reg = Reflect<WeaponLauncher, Component>("WeaponLauncher")
                     .field("fireCount", &WeaponLauncher::fireCount)
                     .field("fireInterval", &WeaponLauncher::fireInterval)
                     .op("fire", &WeaponLauncher::fire);
}  // namespace

}  // namespace rl::kits
