/*
 * Drives the multiplayer screens, the race hooks and the profile panels on a real engine and
 * checks what they leave in the store, the log and the scene. Most fixtures build a screen on an
 * inactive object, set its fields and then activate it, because activation is what makes the
 * components read those fields. A screen hands its choice to the race through store keys such as
 * MM and RaceRivals, so some tests write with a screen and read back through RaceRewards. Tests
 * advance time by running frames, 60 to the second, which lets waits be checked to within a few
 * frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/multiplayer/avatar_controller.h"
#include "game/multiplayer/control_opponentbikes.h"
#include "game/multiplayer/easy_mode.h"
#include "game/multiplayer/multiplayer_mode_selection.h"
#include "game/multiplayer/player_vs_player.h"
#include "game/multiplayer/profile_controller.h"
#include "game/multiplayer/race_rewards.h"
#include "game/multiplayer/racer_names.h"
#include "kits/racing/race_controller.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// An engine with a resource folder of its own for "RacerNames".
class Multiplayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side from sharing, and at the end
    // deleting, one folder.
    dir = fs::temp_directory_path() / ("rl_multiplayer_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    e.platform.setResourceDir(dir.string());
  }
  void TearDown() override { fs::remove_all(dir); }
  // Replaces the file with Name0 up to Name(n-1), one a line. The number after the four letters is
  // the line's index, so tests recover the index of a drawn name with substr(4).
  void writeNames(int n) {
    std::ofstream out(dir / "RacerNames.txt");
    for (int i = 0; i < n; ++i) out << "Name" << i << "\n";
  }
  bool logged(const char* text) const { return e.platform.log.contains(text); }
  // The engine takes ownership of the sprite; the returned pointer is only borrowed, and its name
  // is what tests compare.
  rl::Sprite* sprite(const std::string& name) {
    auto s = std::make_unique<rl::Sprite>();
    s->setName(name);
    return static_cast<rl::Sprite*>(e.addAsset(std::move(s)));
  }
  // Rounds to the nearest whole frame, so a product that lands just under a whole number in float
  // does not lose a frame: 2.45 s gives 147 frames.
  void seconds(float s) { e.frames(int(std::lround(s * 60))); }

  rl::Engine e;
  fs::path dir;
};

// ---- racer names

TEST_F(Multiplayer, RacerNamesLoadAsReadAndASecondLoadAddsOnlyNewLines) {
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded. The carriage return is dropped, while the empty line and the space after Birch are
  // kept, and the final newline adds no fourth entry.
  std::ofstream(dir / "RacerNames.txt") << "Ash\r\n\nBirch \n";
  std::vector<std::string> list;
  LoadRacerNamesInto(list);
  EXPECT_EQ(list, (std::vector<std::string>{"Ash", "", "Birch "}));
  LoadRacerNamesInto(list);
  EXPECT_EQ(list.size(), 3u);
  // Three of these four lines are in the list already, so only Cedar is added, at the end.
  std::ofstream(dir / "RacerNames.txt") << "Ash\n\nBirch \nCedar\n";
  LoadRacerNamesInto(list);
  EXPECT_EQ(list, (std::vector<std::string>{"Ash", "", "Birch ", "Cedar"}));

  // A missing file leaves the four loaded names in place and is reported in the log.
  fs::remove(dir / "RacerNames.txt");
  LoadRacerNamesInto(list);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_TRUE(
      logged("Names not found! Please add a .txt file named 'RacerNames' with a list of names to /Resources "
             "folder."));
}

TEST_F(Multiplayer, BothLoadersKeepTheirNameReaderInReflection) {
  writeNames(5);
  auto* g = e.create("Matchmaking");
  auto* mm = g->add<MultiplayerModeSelection>();
  auto* screen = g->add<EasyMode>();
  screen->mm = mm;
  for (const char* cls : {"MultiplayerModeSelection", "EasyMode"}) {
    const rl::ClassInfo* ci = rl::registry::byName(cls);
    ASSERT_NE(ci, nullptr) << cls;
    EXPECT_NE(ci->field("nameReader"), nullptr) << cls;
  }
  // The two components load into one list, the one on mm. The first load reads 5 lines; the second
  // reads 7, of which Name0 to Name4 are known, so the list grows by two to 7 while each
  // nameReader holds the number of lines its own component read.
  mm->LoadRacerNames();
  EXPECT_EQ(mm->nameReader, 5);
  EXPECT_EQ(rl::registry::byName("MultiplayerModeSelection")->field("nameReader")->get(*mm).as<int>(), 5);
  writeNames(7);
  screen->LoadRacerNames();
  EXPECT_EQ(screen->nameReader, 7);
  EXPECT_EQ(mm->opponentNamesList.size(), 7u);
}

// ---- matchmaking

// The matchmaking screen with its three tier screens, two gauges a screen at most.
class Matchmaking : public Multiplayer {
 protected:
  // The whole tree is built under an inactive root and switched on at the end, with one frame for
  // the components to start. Tier t gets t + 1 slots, so the screens have one, two and three
  // gauges, and screens[t] is the component on ModesScreen[t].
  void SetUp() override {
    Multiplayer::SetUp();
    // With 32 names the middle of the list is index 16, which leaves the three-rival tier a middle
    // band [15, 16) of exactly one name. A different count changes what the band test below may
    // expect.
    writeNames(32);
    auto* g = e.create("Matchmaking");
    g->setActive(false);
    mm = g->add<MultiplayerModeSelection>();
    mm->easyModePrice = 100, mm->MediumModePrice = 200, mm->ExpertModePrice = 300;
    mm->MultiplayerModeScreen = e.create("TierChoice", g);
    mm->NoCoinsDialog = e.create("NoCoins", g);
    mm->NoCoinsDialog->setActive(false);
    for (int t = 0; t < 3; ++t) {
      auto* s = e.create("Tier", g);
      s->setActive(false);
      auto* m = s->add<EasyMode>();
      m->mm = mm;
      m->audio = s->add<rl::AudioSource>();
      for (int k = 0; k <= t; ++k) {
        auto* slot = e.create("Slot", s);
        m->OpponentProfile.push_back(e.create("Gauge", slot)->add<rl::Scrollbar>());
        auto* name = e.create("Name", slot);
        // The name label starts hidden because its activation is the sign that the slot's gauge
        // has settled; framesToSettle waits for it.
        name->setActive(false);
        m->PlayerName.push_back(name->add<rl::Text>());
        m->PlayerName.back()->text = "Authored";
      }
      mm->ModesScreen.push_back(s);
      screens.push_back(m);
    }
    g->setActive(true);
    e.frames(1);
  }
  // Frames until every gauge of the screen has settled, or `limit` frames.
  int framesToSettle(EasyMode* m, int limit = 1000) {
    // The check comes before the frame, so a screen that has already settled gives 0, and the
    // result is the number of frames run until all labels were active. Reaching the limit gives
    // -1.
    for (int f = 0; f < limit; ++f) {
      bool all = true;
      for (auto& t : m->PlayerName) all = all && t->gameObject()->activeSelf();
      if (all) return f;
      e.frame();
    }
    return -1;
  }

  MultiplayerModeSelection* mm = nullptr;
  std::vector<EasyMode*> screens;
};

// Each tier is tried at exactly its price and at one coin less. At 100 coins the first tier is
// chosen and 0 remain; at 99 the dialog opens and the 99 stay.
TEST_F(Matchmaking, TheFeeIsPaidWhenTheCoinsReachItAndOnlyThen) {
  struct Case {
    int tier, coins;
    bool chosen;
  } cases[] = {{0, 100, true},  {0, 99, false}, {1, 200, true},
               {1, 199, false}, {2, 300, true}, {2, 299, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tier) + " with " + std::to_string(c.coins));
    // One screen serves all the cases, so the earlier choice and dialog are undone first. The -1
    // in mmMode is no tier, which shows that a refused choice writes nothing there.
    mm->BackToModeSelection();
    mm->NoCoinsDialog->setActive(false);
    e.store().setInt("TotalCoins", c.coins);
    e.store().setInt("mmMode", -1);
    mm->ModesSelection(c.tier);
    EXPECT_EQ(mm->NoCoinsDialog->activeSelf(), !c.chosen);
    EXPECT_EQ(mm->ModesScreen[size_t(c.tier)]->activeSelf(), c.chosen);
    EXPECT_EQ(mm->MultiplayerModeScreen->activeSelf(), !c.chosen);
    EXPECT_EQ(e.store().getInt("TotalCoins"), c.chosen ? 0 : c.coins);
    EXPECT_EQ(e.store().getInt("mmMode"), c.chosen ? c.tier : -1);
  }
  // Indexes on either side of the three tiers cost nothing, even with coins enough for each of
  // them.
  for (int other : {3, -1}) {
    e.store().setInt("TotalCoins", 1000);
    mm->ModesSelection(other);
    EXPECT_EQ(e.store().getInt("TotalCoins"), 1000);
  }
}

TEST_F(Matchmaking, ATierSetsTheRaceItShowsAndOverridesAStaleMenuTier) {
  for (int tier : {2, 0, 1}) {
    SCOPED_TRACE(tier);
    mm->BackToModeSelection();
    e.store().setInt("TotalCoins", 1000);
    // The stale value is picked to differ from the tier under test, 2 for tier 0 and 0 for the
    // others, so the check on MM cannot pass unless the screen writes it.
    e.store().setInt("MM", tier == 0 ? 2 : 0);  // a fee paid earlier on the menu's own panel
    mm->ModesSelection(tier);
    EXPECT_EQ(e.store().getInt("MM"), tier);
    std::vector<std::string> shown;
    for (auto& t : screens[size_t(tier)]->PlayerName) shown.push_back(t->text);
    // SplitRivals turns the stored string back into names, which must match the labels on the
    // screen in slot order.
    EXPECT_EQ(SplitRivals(e.store().getString("RaceRivals")), shown);
    RaceRewards hooks;
    auto* race = e.create("Race")->add<rl::kits::RaceController>();
    // The race counts the player too: tier 2 has 3 opponents and so 4 racers.
    race->opponents = tier + 1;
    hooks.raceCreated(*race);
    EXPECT_EQ(race->racers, tier + 2);
    EXPECT_EQ(race->rivalNames, shown);
  }
  EXPECT_EQ(SplitRivals("Authored"), std::vector<std::string>{"Authored"});
}

// Draws are random, so the bands are checked over 50 rounds. A round costs 200 + 300 coins, 25000
// in all, so the 100000 coins never run out and no choice is refused for want of money.
TEST_F(Matchmaking, EachTierDrawsItsSlotsFromItsOwnBand) {
  e.store().setInt("TotalCoins", 100000);
  for (int round = 0; round < 50; ++round) {
    mm->ModesSelection(1);
    const std::string a = e.store().getString("OpponentName0"), b = e.store().getString("OpponentName1");
    EXPECT_LT(std::stoi(a.substr(4)), 16);
    EXPECT_GE(std::stoi(b.substr(4)), 16);
    EXPECT_EQ(screens[1]->PlayerName[1]->text, b);
    mm->ModesSelection(2);
    EXPECT_LT(std::stoi(e.store().getString("OpponentName0").substr(4)), 15);
    // The middle slot's band holds index 15 alone, so its draw is the same in each round.
    EXPECT_EQ(e.store().getString("OpponentName1"), "Name15");
    EXPECT_GE(std::stoi(e.store().getString("OpponentName2").substr(4)), 16);
  }
  // The one-rival tier writes neither the numbered key nor its label. UserName draws the single
  // opponent instead and stores it under OpponentName, even with no label assigned to show it.
  e.store().setString("OpponentName0", "untouched");
  mm->ModesSelection(0);
  EXPECT_EQ(e.store().getString("OpponentName0"), "untouched");
  EXPECT_EQ(screens[0]->PlayerName[0]->text, "Authored");
  mm->UserName();
  EXPECT_EQ(mm->PlayerName.get(), nullptr);
  EXPECT_EQ(e.store().getString("OpponentName").substr(0, 4), "Name");
}

TEST_F(Matchmaking, TooFewNamesDrawFromTheWholeListAndNoNamesDrawNothing) {
  // The three-rival tier's middle band runs from 15 to half the list. Half of 10 is 5, so [15, 5)
  // is empty and the draw falls back to all ten names, giving an index below 10.
  mm->opponentNamesList.resize(10);
  e.store().setInt("TotalCoins", 1000);
  mm->ModesSelection(2);
  EXPECT_TRUE(logged("10 racer names leave the band [15, 5) empty; drawing from the whole list"));
  EXPECT_LT(std::stoi(e.store().getString("OpponentName1").substr(4)), 10);

  mm->opponentNamesList.clear();
  // With an empty list there is nothing to draw, so both the stored name and the label on the card
  // must survive the choice.
  e.store().setString("OpponentName0", "kept");
  mm->ModesSelection(1);
  EXPECT_TRUE(logged("the racer-name list is empty; the opponent keeps its shown name"));
  EXPECT_EQ(e.store().getString("OpponentName0"), "kept");
  EXPECT_EQ(screens[1]->PlayerName[0]->text, "Authored");
}

TEST_F(Matchmaking, GaugesShareOneFillThatIsNeverReset) {
  // A wait of 0.022 s ends on the second frame of 1/60 s: one slot settles after 101 additions and
  // the 102nd resume; three slots add three times each resume and settle together, three times sooner.
  e.store().setInt("TotalCoins", 1000);
  // One slot needs 102 resumes of two frames each, 204 frames in all.
  mm->ModesSelection(0);
  EXPECT_EQ(framesToSettle(screens[0]), 2 * 102);
  EXPECT_GT(screens[0]->v, 1.f);
  EXPECT_FALSE(screens[0]->flag);
  EXPECT_FLOAT_EQ(screens[0]->OpponentProfile[0]->value, screens[0]->value);

  mm->BackToModeSelection();
  mm->ModesSelection(2);
  // Three slots share the fill, so about 102 / 3 = 34 resumes are enough, some 68 frames. The
  // bounds of 60 and 72 leave room for float rounding in the sum.
  const int three = framesToSettle(screens[2]);
  EXPECT_GT(three, 2 * 30);
  EXPECT_LT(three, 2 * 36);

  // The same screen again: the shared fill is full, so every slot settles on the first resume.
  mm->BackToModeSelection();
  // The labels are still active from the last run and would make framesToSettle return 0 at once,
  // so they are hidden before the screen is chosen again.
  for (auto& t : screens[2]->PlayerName) t->gameObject()->setActive(false);
  mm->ModesSelection(2);
  EXPECT_EQ(framesToSettle(screens[2]), 2);
}

// The draw is a multiple of 0.1 from 0 to 1 with both ends allowed. It is also left in the value
// field, which the gauges take their final position from.
TEST_F(Matchmaking, RandomValuesHaveOneDecimal) {
  for (int i = 0; i < 500; ++i) {
    const float v = screens[0]->RandomValue();
    EXPECT_GE(v, 0.f);
    EXPECT_LE(v, 1.f);
    EXPECT_FLOAT_EQ(v * 10, std::round(v * 10)) << v;
    EXPECT_EQ(screens[0]->value, v);
  }
}

TEST_F(Matchmaking, TheNoCoinsDialogClosesAMomentLaterAndTheScreensOwnGaugeStartsTheGame) {
  mm->NoCoinsDialog->setActive(true);
  // The call only starts the closing: the dialog is still active when it returns and goes in the
  // next frame.
  mm->Close_NoCoins();
  EXPECT_TRUE(mm->NoCoinsDialog->activeSelf());
  e.frames(1);
  EXPECT_FALSE(mm->NoCoinsDialog->activeSelf());

  // This gauge belongs to the selection screen itself, not to a tier, and its routine is started
  // by name. At 3.3 s the start has not been logged; by 4.6 s, 78 frames later, it has.
  mm->OpponentProfile = e.create("OwnGauge")->add<rl::Scrollbar>();
  mm->startRoutine("OpponentPlayerProfile");
  seconds(3.3f);
  EXPECT_FALSE(logged("Start gameplay"));
  seconds(1.3f);
  EXPECT_TRUE(logged("Opponent player Profile"));
  EXPECT_TRUE(logged("Start gameplay"));
  EXPECT_EQ(mm->OpponentProfile->value, 0.f) << "nothing sets its final value";
}

// ---- the race hooks

TEST_F(Multiplayer, TheRaceRewardDependsOnTheRankAndTheTierAndIsPaidOnce) {
  struct Case {
    int pos, mm, coins;
    const char* log;
  } cases[] = {{1, 0, 3000, "Easy Mode Reward"},
               {1, 1, 5000, "Medium Mode Reward"},
               {1, 2, 8000, "Difficult Mode Reward"},
               {2, 2, RaceRewards::kConsolationReward, nullptr},
               {3, 0, RaceRewards::kConsolationReward, nullptr},
               {1, 7, RaceRewards::kConsolationReward, nullptr}};
  RaceRewards hooks;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pos) + " at MM " + std::to_string(c.mm));
    // A line left by the case before would still be found, and the check that the other tiers'
    // lines are absent would fail.
    e.platform.log.clear();
    e.store().setInt("TotalCoins", 100);
    e.store().setInt("MM", c.mm);
    // Each case needs its own race, because giveReward is spent once the results have been shown.
    // Showing the results a second time then finds it false and pays nothing, so the total stays
    // at 100 plus the one reward.
    auto* g = e.create("Race");
    auto* race = g->add<rl::kits::RaceController>();
    EXPECT_TRUE(race->giveReward);
    hooks.playerFinished(*race, c.pos);
    EXPECT_EQ(e.store().getInt("_mypos"), c.pos);
    hooks.resultsShown(*race);
    EXPECT_EQ(e.store().getInt("TotalCoins"), 100 + c.coins);
    EXPECT_FALSE(race->giveReward);
    for (const char* l : {"Easy Mode Reward", "Medium Mode Reward", "Difficult Mode Reward"})
      EXPECT_EQ(logged(l), c.log && std::string(c.log) == l) << l;
    hooks.resultsShown(*race);
    EXPECT_EQ(e.store().getInt("TotalCoins"), 100 + c.coins);
    e.destroy(g);
    e.frames(1);
  }
}

TEST_F(Multiplayer, TheRaceHasOneLapAndTheShownRivalsAndEveryLastLapIsCounted) {
  RaceRewards hooks;
  auto* race = e.create("Race")->add<rl::kits::RaceController>();
  race->opponents = 2;
  // The 5 laps are there to be overwritten: raceCreated sets one lap whatever the race held. Two
  // opponents and the player make 3 racers.
  race->laps = 5;
  hooks.raceCreated(*race);
  EXPECT_EQ(race->laps, 1);
  EXPECT_EQ(race->racers, 3);
  rl::kits::Racer r;
  hooks.lastLapCompleted(*race, r);
  hooks.lastLapCompleted(*race, r);
  EXPECT_TRUE(e.platform.log.contains("Multi Player Mode  Completed"));
}

// The rival has no gravity and stays away from the volume at x = 50, so only the volume's script
// can make it kinematic. An untagged stone dropped from above is what enters, which shows that the
// script does not look at who came in.
TEST_F(Multiplayer, ATrackVolumeFreezesTheFirstOpponentWhateverEntersIt) {
  auto* opponent = e.create("Rival");
  opponent->tag = "Opponent";
  auto* body = opponent->add<rl::Rigidbody>();
  body->useGravity = false;
  auto* volume = e.create("Volume");
  volume->setPosition({50, 0, 0});
  volume->add<rl::BoxCollider>()->isTrigger = true;
  volume->add<ControlOpponentbikes>();
  auto* stone = e.create("Stone");
  stone->setPosition({50, 5, 0});
  stone->add<rl::Rigidbody>();
  stone->add<rl::BoxCollider>();
  seconds(2);
  EXPECT_TRUE(logged("Trigger Triggered"));
  EXPECT_TRUE(body->isKinematic);
}

// ---- versus screens

// The seed whose first draws match `want` for a screen drawing with these bounds, from a twin generator.
uint64_t seedFor(const std::vector<std::pair<int, int>>& bounds, const std::vector<int>& want) {
  // Tries seeds in turn with a fresh generator for each, so a draw abandoned at the first mismatch
  // does not affect the next seed. The bounds must be in the order in which the screen draws. Zero
  // means that no seed matched, and callers assert against it before seeding.
  for (uint64_t s = 1; s < 200000; ++s) {
    rl::Random r;
    r.seed(s);
    bool ok = true;
    for (size_t i = 0; i < bounds.size() && ok; ++i)
      ok = r.range(bounds[i].first, bounds[i].second) == want[i];
    if (ok) return s;
  }
  return 0;
}

class Versus : public Multiplayer {
 protected:
  // Returns the screen still inactive, with 12 faces and 10 preset names. The caller connects the
  // rival labels, whose field names differ between the screen classes, and then activates it.
  // Labels and pictures are appended to the fixture's lists, so the indexes used by the tests hold
  // for one call in a test.
  template <class T>
  T* screen(int rivals) {
    auto* g = e.create("Versus");
    g->setActive(false);
    T* v = g->template add<T>();
    for (int i = 0; i < 12; ++i) v->avatars.push_back(sprite("Face" + std::to_string(i)));
    for (int i = 0; i < 10; ++i) {
      v->opponentsNames.push_back(e.create("Preset", g)->add<rl::Text>());
      v->opponentsNames.back()->text = "Rival" + std::to_string(i);
    }
    v->userImage = e.create("You", g)->add<rl::Image>();
    v->userName = e.create("YouName", g)->add<rl::Text>();
    for (int k = 0; k < rivals; ++k) {
      names.push_back(e.create("Name", g)->add<rl::Text>());
      pictures.push_back(e.create("Picture", g)->add<rl::Image>());
    }
    start = e.create("Start", g);
    start->setActive(false);
    return v;
  }
  std::vector<rl::Text*> names;
  std::vector<rl::Image*> pictures;
  rl::GameObject* start = nullptr;
};

TEST_F(Versus, ASecondDrawEqualToTheFirstMovesOnByOne) {
  auto* v = screen<PlayerVSPlayer2>(2);
  v->opponentName = names[0], v->opponentimage = pictures[0];
  v->opponentName1 = names[1], v->opponentimage1 = pictures[1];
  v->StartButton = start;
  const uint64_t s = seedFor({{0, 10}, {1, 9}}, {3, 3});
  ASSERT_NE(s, 0u);
  // Seeding comes right before activation, because the screen draws its rivals as it is activated
  // and a draw in between would shift the sequence.
  e.platform.random.seed(s);
  v->gameObject()->setActive(true);
  EXPECT_EQ(names[0]->text, "Rival3");
  EXPECT_EQ(names[1]->text, "Rival4");
  EXPECT_EQ(pictures[1]->sprite->name(), "Face4");
  // Five pictures 0.5 s apart, then the start button.
  seconds(2.45f);
  // At 60 frames a second, 2.45 s ends at frame 147 and the next 0.1 s at frame 153, so the 2.5 s
  // mark at frame 150 lies between the two checks.
  EXPECT_FALSE(start->activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(start->activeSelf());
}

TEST_F(Versus, AThirdDrawIsCorrectedOnceAndMayStillMeetAnother) {
  auto* v = screen<PlayerVSPlayer3>(3);
  v->opponentName = names[0], v->opponentimage = pictures[0];
  v->opponentName1 = names[1], v->opponentimage1 = pictures[1];
  v->opponentName2 = names[2], v->opponentimage2 = pictures[2];
  v->startbutton = start;
  // The third draw of 3 meets the second and is moved to 2, which is the first rival's index. It
  // is not checked again, so Rival2 stands on the card twice.
  const uint64_t s = seedFor({{0, 10}, {1, 9}, {2, 8}}, {2, 3, 3});
  ASSERT_NE(s, 0u);
  e.platform.random.seed(s);
  v->gameObject()->setActive(true);
  EXPECT_EQ(names[0]->text, "Rival2");
  EXPECT_EQ(names[1]->text, "Rival3");
  EXPECT_EQ(names[2]->text, "Rival2");
  seconds(3.45f);
  EXPECT_FALSE(start->activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(start->activeSelf());
}

TEST_F(Versus, TheRivalsOnTheCardAreHandedToTheRaceInCardOrder) {
  auto* v = screen<PlayerVSPlayer3>(3);
  v->opponentName = names[0], v->opponentimage = pictures[0];
  v->opponentName1 = names[1], v->opponentimage1 = pictures[1];
  v->opponentName2 = names[2], v->opponentimage2 = pictures[2];
  v->startbutton = start;
  // The stale value proves that activation replaces the list. The draw is not seeded here: the
  // expected names are read from the labels, so the test holds for any draw.
  e.store().setString("RaceRivals", "Stale");
  v->gameObject()->setActive(true);
  const std::vector<std::string> card = {names[0]->text, names[1]->text, names[2]->text};
  EXPECT_EQ(e.store().getString("RaceRivals"), card[0] + "\n" + card[1] + "\n" + card[2]);
  RaceRewards hooks;
  auto* race = e.create("Race")->add<rl::kits::RaceController>();
  race->opponents = 3;
  hooks.raceCreated(*race);
  EXPECT_EQ(race->rivalNames, card);
}

// With 12 faces, index 11 is the last valid one and 40 falls back to picture 0 with a log line.
// Switching the screen off and on makes it read the store again, and the wait for the start button
// is counted from that second activation.
TEST_F(Versus, ThePlayersCardShowsTheStoredNameAndAvatarOrPictureZero) {
  auto* v = screen<PlayerVSPlayer>(1);
  v->opponentName = names[0], v->opponentimage = pictures[0];
  v->startBtn = start;
  e.store().setString("UserName", "Nova");
  e.store().setInt("SelectedAvatar", 11);
  v->gameObject()->setActive(true);
  EXPECT_EQ(v->userName->text, "Nova");
  EXPECT_EQ(v->userImage->sprite->name(), "Face11");
  EXPECT_NE(pictures[0]->sprite.get(), nullptr) << "the first shuffle step sets the rival's picture";
  v->gameObject()->setActive(false);
  e.store().setInt("SelectedAvatar", 40);
  v->gameObject()->setActive(true);
  EXPECT_EQ(v->userImage->sprite->name(), "Face0");
  EXPECT_TRUE(logged("SelectedAvatar 40 is past the avatar pictures"));
  seconds(1.95f);
  EXPECT_FALSE(start->activeSelf());
  seconds(0.1f);
  EXPECT_TRUE(start->activeSelf());
}

// ---- avatar bars

class AvatarBars : public Multiplayer {
 protected:
  // Builds a row of three bars: the player's starts the first rival through _next, and that one
  // starts the second through _nextObj. Only the rivals are listed in the controller's _bars.
  // Everything sits under an inactive root, so each test can fill the store before the row starts.
  void SetUp() override {
    Multiplayer::SetUp();
    set = e.create("Bars");
    set->setActive(false);
    controller = set->add<avatarControlller>();
    for (int i = 0; i < 6; ++i) controller->_avatar.push_back(sprite("Pic" + std::to_string(i)));
    controller->avatar = controller->_avatar;
    controller->_flag = {sprite("FlagA"), sprite("FlagB")};
    controller->_name = {"Ash", "Birch", "Cedar"};
    nextBtn = e.create("NextButton", set);
    // The button must begin hidden, as its appearance is how the tests see that the row has ended.
    nextBtn->setActive(false);
    ready = e.create("Ready", set);
    ready->setActive(false);
    player = bar("PlayerBar", true);
    for (int i = 0; i < 2; ++i) {
      rivals.push_back(bar("RivalBar", false));
      controller->_bars.push_back(rivals.back()->gameObject());
    }
    player->_next = rivals[0]->gameObject();
    rivals[0]->_nextObj = rivals[1]->gameObject();
  }
  avatar_barController* bar(const char* name, bool isPlayer) {
    auto* g = e.create(name, set);
    auto* b = g->add<avatar_barController>();
    b->_avatar = controller;
    b->_player = isPlayer;
    b->_avatr = e.create("Picture", g)->add<rl::Image>();
    b->_avatr->sprite = sprite("Authored");
    b->_flag = e.create("Flag", g)->add<rl::Image>();
    b->_name = e.create("Name", g)->add<rl::Text>();
    b->_names = {"_changeSprite", "_changeName", "_changeFlag"};
    b->_nextBtn = nextBtn;
    b->_profOBj = ready;
    b->_audio = g->add<rl::AudioSource>();
    return b;
  }
  // Runs until the next button shows, at most 20 s.
  bool runToTheNextButton() {
    for (int f = 0; f < 20 * 60 && !nextBtn->activeSelf(); ++f) e.frame();
    return nextBtn->activeSelf();
  }
  rl::GameObject* set = nullptr;
  rl::GameObject *nextBtn = nullptr, *ready = nullptr;
  avatarControlller* controller = nullptr;
  avatar_barController* player = nullptr;
  std::vector<avatar_barController*> rivals;
};

TEST_F(AvatarBars, TheRowSpinsBarByBarAndTheBarAtSelectedModeEndsIt) {
  // The number in selectedMode is the index of the last rival to spin: 0 ends the row after the
  // first, 1 lets the second run too.
  struct Case {
    int selectedMode;
    bool secondRuns;
  } cases[] = {{0, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selectedMode);
    e.store().setInt("selectedMode", c.selectedMode);
    // The pool is measured anew for each case because both use one controller. From the six
    // pictures of the fixture the first case leaves five.
    const size_t pool = controller->_avatar.size();
    set->setActive(true);
    EXPECT_FALSE(rivals[0]->gameObject()->activeSelf());
    seconds(1.05f);
    EXPECT_TRUE(rivals[0]->gameObject()->activeSelf());
    ASSERT_TRUE(runToTheNextButton());
    EXPECT_TRUE(ready->activeSelf());
    EXPECT_EQ(rivals[1]->gameObject()->activeSelf(), c.secondRuns);
    EXPECT_EQ(controller->_avatar.size(), pool - (c.secondRuns ? 2 : 1)) << "settled pictures leave the pool";
    EXPECT_FALSE(rivals[0]->_name->text.empty());
    EXPECT_TRUE(rivals[0]->_flag->enabled());
    // Switching the row off hides the button and clears _last. The next case relies on this, since
    // a button still showing would end its wait at once.
    set->setActive(false);
    EXPECT_FALSE(nextBtn->activeSelf());
    EXPECT_FALSE(rivals[0]->_last);
  }
}

TEST_F(AvatarBars, ThePlayersBarShowsTheStoredPictureAndNameAtOnce) {
  e.store().setString("PlayerName", "Rook");
  e.store().setString("avatarImg", "Pic4");
  set->setActive(true);
  EXPECT_EQ(player->_avatr->sprite->name(), "Pic4");
  EXPECT_EQ(player->_name->text, "Rook");
  EXPECT_TRUE(player->_avatr->enabled());
  set->setActive(false);
  e.store().setString("avatarImg", "NoSuchPicture");
  // The first activation left Pic4 on the bar, so a known picture is put back before checking that
  // an unmatched name changes nothing.
  player->_avatr->sprite = sprite("Authored");
  set->setActive(true);
  EXPECT_EQ(player->_avatr->sprite->name(), "Authored");
}

TEST_F(AvatarBars, AnEmptyPoolLeavesTheBarShowingNothingAndTheRowStillEnds) {
  // With nothing to draw from, the first rival's bar must still go through its steps and reach the
  // next button, or the player would be stuck on this screen.
  controller->_avatar.clear();
  controller->_name.clear();
  set->setActive(true);
  ASSERT_TRUE(runToTheNextButton());
  EXPECT_EQ(rivals[0]->_avatr->sprite.get(), nullptr);
  EXPECT_EQ(rivals[0]->_name->text, "");
}

// ---- profiles

TEST_F(Multiplayer, PlayTimeShowsWholeUnitsOfTheSpan) {
  auto* p = e.create("Profile")->add<ProfileController>();
  p->_TimerText = e.create("Timer")->add<rl::Text>();
  // 93784 s is 86400 + 2 * 3600 + 3 * 60 + 4, so one day and 02:03:04. Fractions are cut, not
  // rounded: 59.6 shows 59 seconds. The day count may grow past two digits.
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{93784, "D:01  02:03:04"},
               {59.6f, "D:00  00:00:59"},
               {0, "D:00  00:00:00"},
               {3599.9f, "D:00  00:59:59"},
               {864000, "D:10  00:00:00"}};
  for (const Case& c : cases) {
    p->updateTime(c.seconds);
    EXPECT_EQ(p->_timeTxt, c.text);
    EXPECT_EQ(p->_TimerText->text, c.text);
  }
}

TEST_F(Multiplayer, APlayTimeOutOfRangeIsClampedWithALogLine) {
  auto* p = e.create("Profile")->add<ProfileController>();
  p->_TimerText = e.create("Timer")->add<rl::Text>();
  // The top of the range is 9999 days, or 863913600 s. Larger values and infinity end there;
  // negative values and NaN, which compares false with everything, end at zero.
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{1e20f, "D:9999  00:00:00"},
               {inf, "D:9999  00:00:00"},
               {std::nanf(""), "D:00  00:00:00"},
               {-inf, "D:00  00:00:00"},
               {-5, "D:00  00:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    e.platform.log.clear();
    p->updateTime(c.seconds);
    EXPECT_EQ(p->_TimerText->text, c.text);
    EXPECT_TRUE(logged("the stored play time \"_time\""));
  }
  e.platform.log.clear();
  // The limit itself is still in range, so it is shown without a log line.
  p->updateTime(ProfileController::kMaxPlayTime);
  EXPECT_EQ(p->_TimerText->text, "D:9999  00:00:00");
  EXPECT_FALSE(logged("the stored play time"));

  // A stored time out of range is brought in when the profile loads, so the counter goes on from there.
  e.store().setFloat("_time", 1e20f);
  auto* q = e.create("Profile2")->add<ProfileController>();
  EXPECT_EQ(q->time, ProfileController::kMaxPlayTime);
}

TEST_F(Multiplayer, TheUserCardSavesThePickAndFallsBackOnAStoredIndexPastThePictures) {
  auto* g = e.create("User");
  g->setActive(false);
  auto* u = g->add<UserProfileController>();
  for (int i = 0; i < 4; ++i) u->avatar.push_back(sprite("Face" + std::to_string(i)));
  u->userAvatar = {e.create("Card")->add<rl::Image>()};
  u->UserName = {e.create("CardName")->add<rl::Text>()};
  u->EditAvatar = e.create("Preview")->add<rl::Image>();
  // Only four pictures exist, so index 9 shows picture 0. Saving without a pick then stores 0 over
  // the 9, and the bad index is gone from the store.
  e.store().setInt("SelectedAvatar", 9);
  g->setActive(true);
  e.frames(1);
  EXPECT_EQ(u->UserName[0]->text, "Player123");
  EXPECT_EQ(u->userAvatar[0]->sprite->name(), "Face0");
  EXPECT_TRUE(logged("SelectedAvatar 9 is past the avatar pictures; showing picture 0"));
  u->SaveButtonPressed();
  EXPECT_EQ(e.store().getInt("SelectedAvatar"), 0) << "nothing picked since the panel was created";
  u->AvatarSelection(7);
  EXPECT_EQ(u->EditAvatar->sprite->name(), "Face0");
  EXPECT_EQ(u->SelectedAvatar, 7);
}

}  // namespace
