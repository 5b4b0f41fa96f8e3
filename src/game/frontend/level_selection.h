#pragma once
// A plain level map outside the main menu's lists: it opens the buttons up to the stored count of
// levels done and remembers the level chosen. LevelSelectionNew is its empty successor, kept for
// content.
#include <vector>

#include "engine/engine.h"

namespace game {

class LevelSelection : public rl::Component {
 public:
  static rl::Ref<LevelSelection> instance;  // no code reads it
  std::vector<rl::Ref<rl::GameObject>> levelBtns;
  int Total = 0;                // no code reads it
  bool asyncLevelLoad = false;  // no code reads it

  void start() override;
  void SelectLevel(int n);
  void BackToMenu();

 private:
  int unlocklevels = 0;
};

class LevelSelectionNew : public rl::Component {
 public:
  void start() override;
  void update() override;
};

}  // namespace game
