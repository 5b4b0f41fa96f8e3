#pragma once
// Weapon system stand-in: launchers that fire projectiles from their object. The menu's display
// weapons fire on their own while the game says so, when the kit asks it.
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/signal.h"
#include "engine/ui.h"

namespace rl::kits {

class WeaponLauncher : public Component {
 public:
  int fireCount = 0;       // shots fired since the launcher came alive
  float fireInterval = 0;  // seconds between shots when fired by the player; 0 = every frame

  void fire();
  void update() override;

  // ---- launching: one projectile now, from the launcher's pose along its forward axis
  rl::Ref<rl::GameObject> projectile;  // template of the projectile; without one a launch is only counted
  float launchSpeed = 120;             // m/s on top of the launcher's own body's velocity
  float projectileLifetime = 3;        // game seconds before a launched projectile goes
  int launchCount = 0;                 // launches since the launcher came alive

  void launch();

  // The fire gauge this launcher drains, if any: every launch of a launcher with a gauge is told to
  // the game (the gauge's charge lives in the game's progress keys).
  rl::Ref<rl::Image> gauge;
  static Signal<WeaponLauncher&>& gaugedLaunch();

  // Asked every frame of the menu scene, with `fire` false: a handler sets it to make the display
  // weapons fire this frame.
  static Signal<bool&>& menuFireAsked();
  static constexpr const char* kMenuScene = "MainMenu";
};

}  // namespace rl::kits
