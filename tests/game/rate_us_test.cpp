/*
 * Walks the rating prompt through the player's choices and checks the panel, the stored answers
 * and the opened store page. ShowRateUsPanel decides from the store whether an occasion still
 * counts, and the button handlers hide the panel or record an answer that changes the next
 * decision. The order of steps therefore matters, and a table of sequences covers it, each on a
 * fresh engine and store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/reflect.h"
#include "game/frontend/rate_us_script.h"

namespace {

using game::LevelNum;
using game::RateUsScript;

class RateUs : public ::testing::Test {
 protected:
  // The prompt's object stays inactive until its panels and page address are set, so the script
  // wakes with its fields in place. Both panels are separate objects and start hidden.
  RateUs() {
    rl::GameObject* g = e.create("RateUs");
    g->setActive(false);
    prompt = g->add<RateUsScript>();
    prompt->rateUsPanel = e.create("RatePanel");
    prompt->rateUsPanel->setActive(false);
    auto states = std::make_unique<rl::AnimatorStates>();
    // The Thankyou state has to exist here, because choosing stars plays it on the panel's
    // animator.
    states->states = {"Idle", "Thankyou"};
    states->lengths = {1, 1};
    states->defaultState = "Idle";
    prompt->rateUsPanel->add<rl::Animator>()->controller =
        static_cast<rl::AnimatorStates*>(e.addAsset(std::move(states)));
    prompt->thanksPanel = e.create("Thanks");
    prompt->thanksPanel->setActive(false);
    prompt->storePageUrl = "https://store.example/apps/ridgeline";
    g->setActive(true);
  }
  bool shown() { return prompt->rateUsPanel->activeSelf(); }

  rl::Engine e;
  RateUsScript* prompt = nullptr;
};

// A step of the player's way through the prompt and what the panel shows after it.
struct Step {
  enum Kind { Show3, Show6, Ok, Later, Never, Stars, FiveStars } kind;
  bool shownAfter;
};

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

// Joins the prompt fixture to the parameter. The fixture is built anew for each sequence, so
// answers stored by one do not reach another.
class RateUsSequences : public RateUs, public ::testing::WithParamInterface<Sequence> {};

TEST_P(RateUsSequences, PanelFollowsTheStoredOccasions) {
  int i = 0;
  for (const Step& s : GetParam().steps) {
    // The trace gives the index of the failing step, which the shared check at the end of the loop
    // could not tell.
    SCOPED_TRACE("step " + std::to_string(i++));
    switch (s.kind) {
      case Step::Show3:
        prompt->ShowRateUsPanel(LevelNum::Level_3);
        break;
      case Step::Show6:
        prompt->ShowRateUsPanel(LevelNum::Level_6);
        break;
      case Step::Ok:
        prompt->OnOkBtnClick();
        break;
      case Step::Later:
        prompt->OnLaterBtnClick();
        break;
      case Step::Never:
        prompt->OnNeverButtonClick();
        break;
      case Step::Stars:
        prompt->OnStarsClick(false);
        break;
      case Step::FiveStars:
        prompt->OnStarsClick(true);
        break;
    }
    EXPECT_EQ(shown(), s.shownAfter);
  }
}

// The name of each sequence becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RateUsSequences,
    ::testing::Values(
        // OK stores nothing: the same occasion offers the prompt again.
        Sequence{"OkKeepsTheOccasion", {{Step::Show3, true}, {Step::Ok, false}, {Step::Show3, true}}},
        // Later uses up level 3, then level 6; after that the prompt never shows.
        Sequence{"LaterTwiceEndsIt",
                 {{Step::Show3, true},
                  {Step::Later, false},
                  {Step::Show3, false},
                  {Step::Show6, true},
                  {Step::Later, false},
                  {Step::Show6, false},
                  {Step::Show3, false}}},
        // Later at a first prompt of level 6 uses up level 3, so level 6 asks again.
        Sequence{"LaterAtSixUsesUpThree",
                 {{Step::Show6, true}, {Step::Later, false}, {Step::Show3, false}, {Step::Show6, true}}},
        Sequence{"NeverEndsIt", {{Step::Show3, true}, {Step::Never, false}, {Step::Show6, false}}},
        // With never stored, asking hides a prompt still showing.
        Sequence{"NeverHidesAVisiblePrompt",
                 {{Step::Show3, true}, {Step::Stars, true}, {Step::Show6, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RateUs, NoOccasionDoesNothing) {
  prompt->ShowRateUsPanel(LevelNum::none);
  EXPECT_FALSE(shown());
  // With never stored, a real occasion would hide this visible panel. The call with none returns
  // before that, so the panel stays.
  prompt->rateUsPanel->setActive(true);
  e.store().setInt("NeverShowRateUs", 1);
  prompt->ShowRateUsPanel(LevelNum::none);
  EXPECT_TRUE(shown());
}

TEST_F(RateUs, StarChoices) {
  // The second number is how many pages the choice opens: none for fewer stars, one for five.
  const std::pair<bool, size_t> cases[] = {{false, 0u}, {true, 1u}};
  for (auto [five, urls] : cases) {
    SCOPED_TRACE(five);
    e.platform.resetForRun();
    // Choosing stars stores 1 here, so without the reset the second case would find the prompt
    // switched off.
    e.store().setInt("NeverShowRateUs", 0);
    prompt->thanksPanel->setActive(false);
    prompt->ShowRateUsPanel(LevelNum::Level_3);
    prompt->OnStarsClick(five);
    // An assertion that stops the test, because the next check indexes the list.
    ASSERT_EQ(e.platform.openedUrls().size(), urls);
    if (urls) {
      EXPECT_EQ(e.platform.openedUrls()[0], prompt->storePageUrl);
    }
    // Thanks are shown and the prompt is ended for good whichever stars were chosen; only the
    // store page depends on five.
    EXPECT_TRUE(prompt->thanksPanel->activeSelf());
    EXPECT_EQ(e.store().getInt("NeverShowRateUs"), 1);
    EXPECT_EQ(prompt->rateUsPanel->get<rl::Animator>()->currentState(), "Thankyou");
  }
}

// A missing page address is logged and opens nothing, yet the answer still counts and the player
// is not asked again.
TEST_F(RateUs, FiveStarsWithoutAStorePageIsReported) {
  prompt->storePageUrl.clear();
  prompt->OnStarsClick(true);
  EXPECT_TRUE(e.platform.openedUrls().empty());
  EXPECT_TRUE(e.platform.log.contains(
      "RateUsScript on 'RateUs': field storePageUrl is not set; no store page opened"));
  EXPECT_EQ(e.store().getInt("NeverShowRateUs"), 1);
}

TEST_F(RateUs, TheFirstPromptStaysTheInstance) {
  EXPECT_EQ(RateUsScript::instance.get(), prompt);
  // A later prompt does not take the place of the first. When the first is destroyed the instance
  // becomes empty, and the second, though still alive, does not move up.
  auto* second = e.create("RateUs2")->add<RateUsScript>();
  EXPECT_EQ(RateUsScript::instance.get(), prompt);
  e.destroy(prompt->gameObject());
  e.frame();
  EXPECT_FALSE(RateUsScript::instance);
  (void)second;
}

TEST_F(RateUs, OccasionsAreCalledByName) {
  const rl::ClassInfo* ci = rl::registry::byName("RateUsScript");
  ASSERT_NE(ci, nullptr);
  const rl::OpInfo* op = ci->op("ShowRateUsPanel");
  ASSERT_NE(op, nullptr);
  // The occasion is passed as text, and the call turns it into the matching LevelNum value.
  // Renaming an enumerator would therefore break callers that hold the name as a string.
  rl::Value arg("Level_6");
  op->call(*prompt, std::span<const rl::Value>(&arg, 1));
  EXPECT_TRUE(shown());
}

}  // namespace
