// The small start-up and menu behaviours: consent, loading screen, start screen, carousel, display weapons.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/frontend/bike_selection.h"
#include "game/frontend/consent_script.h"
#include "game/frontend/gunselection_check.h"
#include "game/frontend/loading_manager.h"
#include "game/frontend/splash.h"
#include "kits/weapons/weapons.h"

namespace {

// Runs the consent screen's start-up with a given stored answer. The dialog starts hidden and is
// attached before adopt(), so it is already in the hierarchy when the script starts, and a visible
// dialog was shown by the script.
struct Consent {
  rl::Engine e;
  game::ConsentScript* consent = nullptr;
  rl::GameObject* dialog = nullptr;

  explicit Consent(int isFirstTime) {
    e.setBuildList({"Consent", "MainMenu"});
    // 0 leaves the key absent, as on a first launch; the test for No relies on this to prove that
    // nothing was written.
    if (isFirstTime) e.store().setInt("IsFirstTime", isFirstTime);
    auto root = std::make_unique<rl::GameObject>("Consent");
    auto d = std::make_unique<rl::GameObject>("Dialog");
    d->setActive(false);
    dialog = d.get();
    root->adoptChildForClone(std::move(d));
    consent = root->add<game::ConsentScript>();
    // An index into the build list above, so the expected scene is "MainMenu".
    consent->nextSceneIndex = 1;
    e.adopt(std::move(root), nullptr);
    e.frame();  // start-up
  }
};

TEST(ConsentScript, FirstLaunchShowsTheDialogAndWaits) {
  Consent c(0);
  EXPECT_TRUE(c.dialog->activeSelf());
  EXPECT_EQ(c.e.lastRequestedScene(), "");
}

TEST(ConsentScript, YesStoresAcceptanceAndLoadsTheNextScene) {
  Consent c(0);
  c.consent->Yes();
  EXPECT_EQ(c.e.store().getInt("IsFirstTime"), 1);
  EXPECT_EQ(c.e.lastRequestedScene(), "MainMenu");
}

// Refusing still goes on to the next scene. Because no answer is stored, the next launch is again
// a first launch and shows the dialog once more.
TEST(ConsentScript, NoHidesTheDialogAndStoresNothing) {
  Consent c(0);
  c.consent->No();
  EXPECT_FALSE(c.dialog->activeSelf());
  EXPECT_FALSE(c.e.store().hasKey("IsFirstTime"));
  EXPECT_EQ(c.e.lastRequestedScene(), "MainMenu");
}

TEST(ConsentScript, AcceptedBeforeSkipsTheDialog) {
  Consent c(1);
  EXPECT_FALSE(c.dialog->activeSelf());
  EXPECT_EQ(c.e.lastRequestedScene(), "MainMenu");
}

TEST(ConsentScript, PolicyButtonsOpenTheirAddresses) {
  Consent c(0);
  c.consent->PrivacyPolicyLink = "https://example.org/privacy";
  c.consent->TermConditionsLink = "https://example.org/terms";
  c.consent->openPrivacyPolicy();
  c.consent->openTermPolicy();
  ASSERT_EQ(c.e.platform.openedUrls().size(), 2u);
  EXPECT_EQ(c.e.platform.openedUrls()[0], "https://example.org/privacy");
  EXPECT_EQ(c.e.platform.openedUrls()[1], "https://example.org/terms");
}

// The text is rounded, not cut: 0.456 gives 45.6 and shows as 46 %, while the bar keeps the exact
// fraction. callOnce is set while the load is at 0.456 and cleared once it reaches 0.9.
TEST(LoadingManager, ShowsProgressAsBarAndRoundedPercentage) {
  rl::Engine e;
  rl::GameObject* g = e.create("Loading");
  auto* bar = e.create("Bar", g)->add<rl::Image>();
  auto* text = e.create("Percent", g)->add<rl::Text>();
  auto* lm = g->add<game::LoadingManager>();
  lm->LoadingFiller = bar;
  lm->PercentageText = text;
  lm->asyncLevelLoad = std::make_shared<rl::AsyncLoad>();
  lm->asyncLevelLoad->progress = 0.456f;
  e.frames(2);
  EXPECT_EQ(text->text, "46 %");
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.456f);
  EXPECT_TRUE(lm->callOnce);
  lm->asyncLevelLoad->progress = 0.9f;
  e.frames(2);
  EXPECT_EQ(text->text, "90 %");
  EXPECT_FALSE(lm->callOnce);
}

// Neither the bar nor the text is set here; the behaviour has to log this and get through its
// frames without them.
TEST(LoadingManager, MissingBarIsLoggedAndTheLoadGoesOn) {
  rl::Engine e;
  auto* lm = e.create("Loading")->add<game::LoadingManager>();
  lm->asyncLevelLoad = std::make_shared<rl::AsyncLoad>();
  e.frames(2);
  EXPECT_TRUE(e.platform.log.contains("Async not loaded!"));
}

// The whole field must be a number. "3x" leaves the earlier index in place; since reading just the
// leading digit would also give 3, the log line is what shows that the text was refused. The
// controls are disabled whether or not the text parses.
TEST(Splash, UnparsableSceneIndexIsLoggedAndControlsStillDisabled) {
  rl::Engine e;
  rl::GameObject* g = e.create("Splash");
  auto* toggle = e.create("Consent", g)->add<rl::Toggle>();
  auto* button = e.create("Init", g)->add<rl::Button>();
  auto* field = e.create("Index", g)->add<rl::InputField>();
  auto* s = g->add<game::Splash>();
  s->UserConsentToggle = toggle;
  s->initButton = button;
  s->sceneIndextxtField = field;
  e.frame();
  field->text = "3";
  s->PendingButtonPressed();
  EXPECT_EQ(s->sceneIndex, 3);
  field->text = "3x";
  s->PendingButtonPressed();
  EXPECT_EQ(s->sceneIndex, 3);
  EXPECT_TRUE(e.platform.log.contains("Unable to parse sceneIndex"));
  EXPECT_FALSE(button->interactable);
  EXPECT_FALSE(toggle->interactable);
}

// The carousel starts at entry 0, so one step back wraps to 6 and one step forward returns to 0.
// All seven objects start active, so the first click must also hide the six others, not just the
// entry it leaves.
TEST(BikeSelection, WrapsOverSevenEntriesShowingOnlyOne) {
  rl::Engine e;
  rl::GameObject* g = e.create("Carousel");
  auto* sel = g->add<game::BikeSelection>();
  std::vector<rl::GameObject*> bikes;
  for (int i = 0; i < 7; ++i) {
    bikes.push_back(e.create("Bike" + std::to_string(i), g));
    sel->bikes.emplace_back(bikes.back());
  }
  sel->OnPreviousClick();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bikes[i]->activeSelf(), i == 6) << i;
  sel->OnNextClick();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bikes[i]->activeSelf(), i == 0) << i;
}

TEST(gunselectionCheck, DisplayWeaponsFireInTheMenuWhileShownFromTheNextFrame) {
  rl::Engine e;
  e.setBuildList({"MainMenu"});
  rl::kits::WeaponLauncher* gun = nullptr;
  rl::GameObject* display = nullptr;
  // The launcher sits on the active root and the check on a hidden child, so showing or hiding the
  // child is the only thing that changes between the phases below.
  e.setSceneBuilder([&](rl::Engine& eng, const std::string&, std::string*) {
    auto root = std::make_unique<rl::GameObject>("Garage");
    auto shown = std::make_unique<rl::GameObject>("Display");
    shown->setActive(false);
    shown->add<game::gunselectionCheck>();
    display = shown.get();
    root->adoptChildForClone(std::move(shown));
    gun = root->add<rl::kits::WeaponLauncher>();
    eng.stageScene(std::move(root));
    return true;
  });
  ASSERT_TRUE(e.loadSceneNow("MainMenu"));
  e.frames(3);
  EXPECT_EQ(gun->fireCount, 0);
  display->setActive(true);
  e.frame();  // the launcher runs before the check turns _shoot on
  // Taken as the baseline because the frame in which the display appears depends on update order;
  // from here on each frame must add exactly one shot.
  const int afterFirst = gun->fireCount;
  e.frames(5);
  EXPECT_EQ(gun->fireCount, afterFirst + 5);
  display->setActive(false);
  // The flag is static, so it outlives the object that set it. It must drop as soon as the display
  // is hidden, before another frame runs, or the launcher would go on firing.
  EXPECT_FALSE(game::gunselectionCheck::_shoot);
  e.frames(3);
  EXPECT_EQ(gun->fireCount, afterFirst + 5);
}

}  // namespace
