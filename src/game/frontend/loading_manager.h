#pragma once
// The loading screen of a gameplay scene: loads a scene asynchronously and shows its progress as a
// bar and a percentage.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

class LoadingManager : public rl::Component {
 public:
  std::shared_ptr<rl::AsyncLoad> asyncLevelLoad;
  rl::Ref<rl::Image> LoadingFiller;
  rl::Ref<rl::Text> PercentageText;
  float percentage = 0;
  bool callOnce = true;
  rl::Ref<rl::GameObject> LoadingDailog;

  rl::Routine Loading(std::string scene);
  void fixedUpdate() override;
};

}  // namespace game
