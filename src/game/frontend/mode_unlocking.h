#pragma once
// Opens the locked modes of the menu from the stored level selections, each time its result panel is
// shown. Which panels carry it decides when the unlocks happen.
#include "engine/engine.h"

namespace game {

class _playerPrefsController;

class ModeUnlocking : public rl::Component {
 public:
  rl::Ref<_playerPrefsController> Data;

  void onEnable() override;
};

}  // namespace game
