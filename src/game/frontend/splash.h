#pragma once
// A leftover start screen: its buttons disable themselves and it can switch to the ad sample scene.
#include "engine/engine.h"
#include "engine/ui.h"

namespace game {

class Splash : public rl::Component {
 public:
  rl::Ref<rl::Toggle> UserConsentToggle;
  rl::Ref<rl::Button> initButton;
  rl::Ref<rl::InputField> sceneIndextxtField;

  void start() override;
  void InitializeButtonPressed();
  void PendingButtonPressed();
  void LevelLoad();
  void onConsoliAdsInitialization();

  int sceneIndex = 0;  // parsed from the input field; nothing uses it afterwards
};

}  // namespace game
