/*
 * Decides at start-up whether to ask for consent or go straight on. Analytics is initialised
 * first, whatever the answer. Yes and No both lead to nextSceneIndex, and the stored IsFirstTime
 * value is the only thing that tells them apart at the next launch.
 */
#include "game/frontend/consent_script.h"

#include "engine/reflect.h"
#include "game/progress/keys.h"
#include "kits/analytics/analytics.h"

namespace game {

void ConsentScript::start() {
  engine().module<rl::kits::Analytics>().initialize();
  // Fetched before the branch because No hides it. This replaces any reference set in the scene.
  dialog = gameObject()->child(0);
  // A non-zero value means that Yes was chosen earlier. No then serves as the plain way onward,
  // since it writes nothing and leaves the stored answer intact.
  if (engine().store().getInt(keys::IsFirstTime) != 0) {
    No();
  } else if (rl::GameObject* d = dialog.get()) {
    d->setActive(true);
  }
}

void ConsentScript::Yes() {
  // Stored before the scene changes, so the answer is already recorded when this dialog goes away.
  engine().store().setInt(keys::IsFirstTime, 1);
  engine().loadScene(nextSceneIndex);
}

// Declining stores nothing, so the dialog comes back at the next launch.
void ConsentScript::No() {
  if (rl::GameObject* d = dialog.get()) d->setActive(false);
  engine().loadScene(nextSceneIndex);
}

void ConsentScript::openPrivacyPolicy() {
  engine().platform.openUrl(PrivacyPolicyLink);
}
void ConsentScript::openTermPolicy() {
  engine().platform.openUrl(TermConditionsLink);
}

// The ad network starts itself with the ad controller; these remain as targets for the dialog's events.
void ConsentScript::InitialAds() {}
void ConsentScript::onConsoliAdsInitialization() {}

namespace {
const auto reg = rl::Reflect<ConsentScript, rl::Component>("ConsentScript")
                     .field("nextSceneIndex", &ConsentScript::nextSceneIndex)
                     .field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
                     .field("TermConditionsLink", &ConsentScript::TermConditionsLink)
                     .field("devMode", &ConsentScript::devMode)
                     .field("dialog", &ConsentScript::dialog)
                     .op("Yes", &ConsentScript::Yes)
                     .op("No", &ConsentScript::No)
                     .op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
                     .op("openTermPolicy", &ConsentScript::openTermPolicy)
                     .op("InitialAds", &ConsentScript::InitialAds)
                     .op("onConsoliAdsInitialization", &ConsentScript::onConsoliAdsInitialization);
}  // namespace

}  // namespace game
