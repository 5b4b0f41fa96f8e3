// The page's entry (src/wasm/page_game), built natively: the save it keeps for the page, when it
// tells the page to store it, and the same answers the server gives.
#include "wasm/page_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using rl::page::PageGame;

const std::string kContent = RIDGELINE_SOURCE_CONTENT_DIR;

class PageGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's directory;
    // the removal below clears what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("ridgeline-page-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string save() const { return (dir_ / "save.db").string(); }
  // Each call uses the same save path, so a second game opened within one test starts from what
  // the first left on disk. The callback writes into the fixture, so a game must not outlive it.
  std::unique_ptr<PageGame> open(std::string* notice = nullptr) {
    return std::make_unique<PageGame>(
        kContent, save(), [this](const std::string& f) { flushed_.push_back(f); }, notice);
  }
  json state(PageGame& g) { return json::parse(g.state(0)); }

  fs::path dir_;
  std::vector<std::string> flushed_;
};

TEST_F(PageGameTest, TellsThePageAfterACommitThatChangedTheSaveAndNotOtherwise) {
  auto g = open();
  g->frames(5);
  // Forgets what the opening frames reported, so the check below sees the next thirty frames
  // alone.
  flushed_.clear();
  g->frames(30);  // the consent dialog waiting: nothing new to store
  EXPECT_TRUE(flushed_.empty());
  const rl::page::Reply r =
      g->input(R"({"action":"press","target":"ConsentCanvas/Consent/ConsentDialog/Yes"})");
  ASSERT_EQ(r.status, 200) << r.body;
  g->frames(1);
  ASSERT_FALSE(flushed_.empty());
  EXPECT_EQ(flushed_.back(), save());
  // What the page stores is the file alone, taken when told: it must be the whole save.
  EXPECT_FALSE(fs::exists(save() + "-wal"));
  fs::create_directories(dir_ / "copy");
  fs::copy_file(save(), dir_ / "copy/save.db");
  // Opened from the copied file with no callback. Reaching MainMenu instead of Consent shows that
  // the Yes press was already in the file when the page was told.
  PageGame copy(kContent, (dir_ / "copy/save.db").string(), nullptr, nullptr);
  copy.frames(2);
  EXPECT_EQ(json::parse(copy.state(0))["scene"], "MainMenu");
}

TEST_F(PageGameTest, TheSaveOutlivesTheGameAndInputIsCommittedWithoutAFrame) {
  {
    auto g = open();
    ASSERT_EQ(g->input(R"({"action":"press","target":"ConsentCanvas/Consent/ConsentDialog/Yes"})").status,
              200);
    g->frames(60);
    ASSERT_EQ(g->input(R"({"action":"press","target":"MenuCanvas/MainPanel/Settings"})").status, 200);
    ASSERT_EQ(
        g->input(R"({"action":"slide","target":"MenuCanvas/SettingsPanel/Sensitivity","value":1.5})").status,
        200);
    flushed_.clear();
    // No frame has run since the slide and the list was just cleared, so the flush checked next
    // comes from this call. An empty string means it succeeded.
    EXPECT_EQ(g->commit(), "");  // the page going away: no frame comes
    EXPECT_FALSE(flushed_.empty());
    EXPECT_EQ(g->stop(), "");
    EXPECT_TRUE(g->frames(1));  // stopped: nothing runs
    // A running game answers 400 to a target it cannot find; 503 shows the request is turned away
    // because the game has stopped.
    EXPECT_EQ(g->input(R"({"action":"press","target":"X"})").status, 503);
  }
  // The block above has destroyed the first game, so the value read below can only come from the
  // save file.
  auto g = open();
  g->frames(2);
  EXPECT_EQ(state(*g)["scene"], "MainMenu");
  ASSERT_EQ(g->input(R"({"action":"press","target":"MenuCanvas/MainPanel/Settings"})").status, 200);
  g->frames(30);
  // Without this flag the test would pass if the slider were missing from the list, since the loop
  // would compare nothing.
  bool found = false;
  // Kept in a variable because looping over a member of the temporary would leave the loop with a
  // dangling reference.
  const json now = state(*g);
  for (const json& item : now["ui"]) {
    if (item["path"] != "MenuCanvas/SettingsPanel/Sensitivity") continue;
    found = true;
    EXPECT_EQ(item["value"], 1.5);
  }
  EXPECT_TRUE(found);
}

TEST_F(PageGameTest, AnUnreadableSaveIsMovedAsideWithANotice) {
  // The unnamed stream closes at the end of this statement, so the text is on disk before the game
  // opens it.
  std::ofstream(save()) << "this is not a save, it is a shopping list";
  std::string notice;
  auto g = open(&notice);
  EXPECT_NE(notice.find("unreadable-1"), std::string::npos) << notice;
  EXPECT_TRUE(fs::exists(save() + ".unreadable-1"));
  EXPECT_EQ(state(*g)["scene"], "Consent");
}

TEST_F(PageGameTest, InputIsAnsweredAsTheServerAnswersIt) {
  auto g = open();
  const struct {
    const char* body;
    int status;
    const char* says;
  } cases[] = {
      {R"({"action":"press","target":"ConsentCanvas/Consent/ConsentDialog/Yes"})", 200, "\"ok\":true"},
      {R"({"action":"fly"})", 400, "unknown action 'fly'"},
      {R"(not json)", 400, "error"},
      {R"({"action":"press","target":"No/Such/Thing"})", 400, "No"},
  };
  // One game answers all the cases in order, with no frame run between them.
  for (const auto& c : cases) {
    const rl::page::Reply r = g->input(c.body);
    EXPECT_EQ(r.status, c.status) << c.body << " -> " << r.body;
    EXPECT_NE(r.body.find(c.says), std::string::npos) << c.body << " -> " << r.body;
  }
}

}  // namespace
