#pragma once
// Makes the menu's display weapons fire while its object is shown: the weapon system reads _shoot.
#include "engine/engine.h"

namespace game {

class gunselectionCheck : public rl::Component {
 public:
  bool _gunselec = false;
  static bool _shoot;

  void onEnable() override;
  void update() override;
  void onDisable() override;
};

}  // namespace game
