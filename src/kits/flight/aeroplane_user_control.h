#pragma once
// The pilot's side of a plane: every physics step it reads the stick (the "Horizontal" and
// "Vertical" axes, or the keys a/d and w/s), the rudder (keys q/e) and the throttle (its scroll bar
// when it has one, full otherwise) and hands them to the plane's flight controller. It also holds
// the plane's two guns, which the game fires through the weapon system.
#include "engine/object.h"
#include "engine/ui.h"
#include "kits/weapons/weapons.h"

namespace rl::kits {

class AeroplaneController;

class AeroplaneUserControl : public rl::Component {
 public:
  rl::Ref<WeaponLauncher> gun1, gun2;
  rl::Ref<rl::Scrollbar> throttle;  // optional: full throttle without one

  WeaponLauncher* gun(int i) const { return i == 0 ? gun1.get() : i == 1 ? gun2.get() : nullptr; }

  void fixedUpdate() override;
  void onDisable() override;  // the stick springs back to the centre

 private:
  AeroplaneController* controller() const;
};

}  // namespace rl::kits
