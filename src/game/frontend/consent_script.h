#pragma once
// The first-launch consent dialog of the first scene; it then loads the scene at nextSceneIndex.
#include <string>

#include "engine/engine.h"

namespace game {

class ConsentScript : public rl::Component {
 public:
  int nextSceneIndex = 1;
  std::string PrivacyPolicyLink;
  std::string TermConditionsLink;
  bool devMode = false;

  void start() override;
  void Yes();
  void No();
  void openPrivacyPolicy();
  void openTermPolicy();
  void InitialAds();
  void onConsoliAdsInitialization();

  rl::Ref<rl::GameObject> dialog;  // fetched at start-up: the first child
};

}  // namespace game
