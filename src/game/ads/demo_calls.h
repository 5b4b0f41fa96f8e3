#pragma once
// Demonstration buttons: the ad controller's banner and interstitial, and a switch between the first
// two scenes of the build. Its banner "hide" destroys the banner.
#include "engine/engine.h"

namespace game {

class DemoCalls : public rl::Component {
 public:
  void ShowBanner();
  void ShowInterstitial();
  void HideBanner();
  void LoadNextScene();
  void LoadPrevScene();
};

}  // namespace game
