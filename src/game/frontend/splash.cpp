/*
 * Backs a start screen whose controls lock after a press. The pending button first tries to read a
 * scene number from the text field and then takes the same path as the initialize button. Loading
 * the next scene is a separate step, reached through LevelLoad or the ads callback and not from
 * either button.
 */
#include "game/frontend/splash.h"

#include <charconv>

#include "engine/reflect.h"

namespace game {

void Splash::start() {
  sceneIndex = 0;
}

void Splash::InitializeButtonPressed() {
  [[maybe_unused]] bool consent = UserConsentToggle && UserConsentToggle->isOn;
  if (rl::Button* b = initButton.get()) b->interactable = false;
  if (rl::Toggle* t = UserConsentToggle.get()) t->interactable = false;
}

void Splash::PendingButtonPressed() {
  rl::InputField* field = sceneIndextxtField.get();
  if (field && !field->text.empty()) {
    const std::string& s = field->text;
    int v = 0;
    // The whole text must be a number: "12" gives 12, while "12a" stops at the letter and a
    // leading space fails at once. In those cases, and when the number overflows int, sceneIndex
    // keeps its former value.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && end == s.data() + s.size())
      sceneIndex = v;
    else
      engine().platform.log.info("Unable to parse sceneIndex");
  }
  InitializeButtonPressed();
}

void Splash::LevelLoad() {
  engine().loadScene("ConsoliAdsSample");
}

void Splash::onConsoliAdsInitialization() {
  engine().platform.log.info("Splash: onConsoliAdsInitialization called ");
  LevelLoad();
}

namespace {
const auto reg = rl::Reflect<Splash, rl::Component>("Splash")
                     .field("UserConsentToggle", &Splash::UserConsentToggle)
                     .field("initButton", &Splash::initButton)
                     .field("sceneIndextxtField", &Splash::sceneIndextxtField)
                     .field("sceneIndex", &Splash::sceneIndex)
                     .op("InitializeButtonPressed", &Splash::InitializeButtonPressed)
                     .op("PendingButtonPressed", &Splash::PendingButtonPressed)
                     .op("LevelLoad", &Splash::LevelLoad)
                     .op("onConsoliAdsInitialization", &Splash::onConsoliAdsInitialization);
}  // namespace

}  // namespace game
