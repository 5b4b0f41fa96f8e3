#pragma once
// The rate-us prompt offered after career levels 3 and 6. All of its state is in the progress store.
#include <string>

#include "engine/engine.h"

namespace game {

enum class LevelNum { none = 0, Level_3 = 1, Level_6 = 2 };

class RateUsScript : public rl::Component {
 public:
  static rl::Ref<RateUsScript> instance;

  rl::Ref<rl::GameObject> rateUsPanel;  // carries the animator with the "Thankyou" state
  rl::Ref<rl::GameObject> thanksPanel;
  rl::Ref<rl::GameObject> starsPanel;  // placed by content, not driven here
  std::string storePageUrl;            // the app's store page, a content setting

  void awake() override;

  void ShowRateUsPanel(LevelNum o);
  void OnStarsClick(bool fiveStars);
  void OnLaterBtnClick();
  void OnNeverButtonClick();
  void OnOkBtnClick();
  void Restart();
};

}  // namespace game
