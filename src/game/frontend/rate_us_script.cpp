/*
 * Runs a rating prompt that remembers its past through three stored flags: one for each of two
 * level occasions and one that silences it for good. ShowRateUsPanel reads the flags and decides
 * whether the panel opens. The later button uses up one occasion, the never button and a click on
 * the stars set the silencing flag, and the ok button just hides the panel.
 */
#include "game/frontend/rate_us_script.h"

#include "engine/animator.h"
#include "engine/reflect.h"
#include "game/progress/keys.h"
#include "game/support.h"

namespace game {

rl::Ref<RateUsScript> RateUsScript::instance;

void RateUsScript::awake() {
  if (!instance) instance = this;
}

void RateUsScript::ShowRateUsPanel(LevelNum o) {
  if (o == LevelNum::none) return;
  auto& s = rl::engine().store();
  // With none already turned away above, whatever is not Level_3 uses the level 6 flag.
  const char* k = o == LevelNum::Level_3 ? keys::level3RateUsShown : keys::level6RateUsShown;
  // The silencing flag outranks both occasions and also hides a panel that is already showing.
  if (s.getInt(keys::NeverShowRateUs) != 0) {
    if (rateUsPanel) rateUsPanel->setActive(false);
    return;
  }
  // Showing stores nothing: only the later button uses an occasion up.
  if (s.getInt(k) != 0) return;
  if (rateUsPanel) rateUsPanel->setActive(true);
}

void RateUsScript::OnStarsClick(bool fiveStars) {
  auto& e = rl::engine();
  if (fiveStars) {
    if (storePageUrl.empty())
      MissingRef(*this, "RateUsScript", "storePageUrl", "no store page opened");
    else
      e.platform.openUrl(storePageUrl);
  }
  if (thanksPanel) thanksPanel->setActive(true);
  // A rating of either kind silences the prompt, while the store page opens for five stars only.
  e.store().setInt(keys::NeverShowRateUs, 1);
  // The panel stays active here because its animator plays the thank-you state; OnOkBtnClick can
  // hide it afterwards.
  if (rateUsPanel)
    if (auto* anim = rateUsPanel->get<rl::Animator>()) anim->play("Thankyou");
}

void RateUsScript::OnLaterBtnClick() {
  auto& s = rl::engine().store();
  // The level-3 occasion goes first, whichever occasion showed the prompt.
  if (s.getInt(keys::level3RateUsShown) == 0)
    s.setInt(keys::level3RateUsShown, 1);
  else if (s.getInt(keys::level6RateUsShown) == 0)
    s.setInt(keys::level6RateUsShown, 1);
  if (rateUsPanel) rateUsPanel->setActive(false);
}

void RateUsScript::OnNeverButtonClick() {
  rl::engine().store().setInt(keys::NeverShowRateUs, 1);
  if (rateUsPanel) rateUsPanel->setActive(false);
}

void RateUsScript::OnOkBtnClick() {
  if (rateUsPanel) rateUsPanel->setActive(false);
}

void RateUsScript::Restart() {
  rl::engine().loadScene(rl::engine().activeSceneIndex());
}

static const bool enumReg = [] {
  // The names and numbers repeat the LevelNum enum by hand, so a new enumerator needs an entry
  // here too.
  rl::registerEnum<LevelNum>("LevelNum", {{"none", 0}, {"Level_3", 1}, {"Level_6", 2}});
  return true;
}();

static const auto reg = rl::Reflect<RateUsScript, rl::Component>("RateUsScript")
                            .staticField("instance", &RateUsScript::instance)
                            .field("rateUsPanel", &RateUsScript::rateUsPanel)
                            .field("thanksPanel", &RateUsScript::thanksPanel)
                            .field("starsPanel", &RateUsScript::starsPanel)
                            .field("storePageUrl", &RateUsScript::storePageUrl)
                            .op("ShowRateUsPanel", &RateUsScript::ShowRateUsPanel)
                            .op("OnStarsClick", &RateUsScript::OnStarsClick)
                            .op("OnLaterBtnClick", &RateUsScript::OnLaterBtnClick)
                            .op("OnNeverButtonClick", &RateUsScript::OnNeverButtonClick)
                            .op("OnOkBtnClick", &RateUsScript::OnOkBtnClick)
                            .op("Restart", &RateUsScript::Restart);

}  // namespace game
