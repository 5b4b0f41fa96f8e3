#pragma once
// Weapon system stand-in: launchers that fire projectiles from their object. The menu's display
// weapons fire on their own while the game says so, through a hook the game registers.
#include <functional>

#include "engine/engine.h"

namespace rl::kits {

class WeaponLauncher : public Component {
 public:
  int fireCount = 0;         // shots fired since the launcher came alive
  float fireInterval = 0;    // seconds between shots when fired by the player; 0 = every frame

  void fire();
  void update() override;

  // Whether the display weapons of the menu scene fire this frame; registered by the game from a
  // static initializer, hence a function-local static rather than a static member.
  static std::function<bool()>& menuFireGate();
  static constexpr const char* kMenuScene = "MainMenu";
};

}  // namespace rl::kits
