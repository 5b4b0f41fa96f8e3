// `ridgeline export-web`: the static site from a page folder and a module folder, the service
// worker's list and version, and the folders it refuses to write into.
#include "app/export_web.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/content_api.h"

namespace {

namespace fs = std::filesystem;
using rl::app::exportWeb;
using rl::app::ExportWebOptions;

// The library is opened on the first call and kept in a static local, so the tests of one process
// share a single copy. They get it as const, and what changes from test to test lives in the
// fixture's folders and options.
const rl::content::ContentLibrary& library() {
  static auto lib = rl::content::ContentLibrary::open(RIDGELINE_FIXTURES "/app_probe");
  return *lib;
}

// Writes over a file that is already there. The stream is a temporary, closed at the end of its
// statement, so the bytes are in the file before the next step reads it.
void put(const fs::path& p, const std::string& body) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << body;
}

// A file that cannot be opened reads as an empty string, so a comparison with expected text fails
// without a separate check that the file exists.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// precache.js's object.
nlohmann::json site(const fs::path& dir) {
  // The script around the object is cut away by taking the text from the first { to the last },
  // both included: braces at 10 and 50 give 50 - 10 + 1 = 41 characters. If the rest is not JSON,
  // parse throws and the test fails.
  const std::string text = read(dir / "precache.js");
  const size_t at = text.find('{');
  return nlohmann::json::parse(text.substr(at, text.rfind('}') - at + 1));
}

class ExportWeb : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // Ids come round again, so whatever an earlier run left under this name is removed first.
    root_ = fs::temp_directory_path() / ("ridgeline-export-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    put(root_ / "web/index.html", "<!doctype html>");
    put(root_ / "web/app.js", "// app");
    put(root_ / "web/icons/icon.png", "PNG");
    put(root_ / "web/manifest.webmanifest", "{}");
    // From here on come the entries that test the choice of files: notes.md and package.json must
    // stay out, the licence text must go in although it is no code, and the symbolic link must be
    // neither followed nor copied.
    put(root_ / "web/notes.md", "not part of the page");
    put(root_ / "web/package.json", "{}");
    put(root_ / "web/vendor/lib.LICENSE.txt", "licence");
    fs::create_symlink("/etc/passwd", root_ / "web/linked.js");
    // Each module file holds its own name as its content, so a copy that landed under the wrong
    // name would show.
    for (const char* f : {"ridgeline.js", "ridgeline.wasm", "ridgeline.data"}) put(root_ / "module" / f, f);
    // The site folder is named but not made: the first export has to create it.
    opt_.dir = (root_ / "site").string();
    opt_.moduleDir = (root_ / "module").string();
    opt_.webDir = (root_ / "web").string();
  }
  void TearDown() override { fs::remove_all(root_); }
  // The options are read at the call, so a test can change opt_ between two runs. What the export
  // printed is handed back when asked for, on failure too.
  int run(std::string* said = nullptr) {
    std::ostringstream out;
    const int status = exportWeb(library(), opt_, out);
    if (said) *said = out.str();
    return status;
  }

  fs::path root_;
  ExportWebOptions opt_;
};

TEST_F(ExportWeb, WritesThePageTheModuleAndTheListOfEveryFile) {
  std::string said;
  ASSERT_EQ(run(&said), 0) << said;
  const fs::path s = opt_.dir;
  EXPECT_EQ(read(s / "icons/icon.png"), "PNG");
  EXPECT_EQ(read(s / "ridgeline.wasm"), "ridgeline.wasm");
  EXPECT_FALSE(fs::exists(s / "notes.md"));
  EXPECT_FALSE(fs::exists(s / "package.json"));
  EXPECT_EQ(read(s / "vendor/lib.LICENSE.txt"), "licence");
  EXPECT_FALSE(fs::exists(s / "linked.js"));
  const nlohmann::json j = site(s);
  // JSON arrays compare in order, so this fixes the order as well: the folder itself first, the
  // files sorted by path, and the list's own file last.
  EXPECT_EQ(j["files"], nlohmann::json({"./", "app.js", "icons/icon.png", "index.html",
                                        "manifest.webmanifest", "ridgeline.data", "ridgeline.js",
                                        "ridgeline.wasm", "vendor/lib.LICENSE.txt", "precache.js"}));
  EXPECT_EQ(j["version"].get<std::string>().size(), 16u);
  EXPECT_NE(said.find("Wrote the site to"), std::string::npos);
}

TEST_F(ExportWeb, TheVersionFollowsTheBytes) {
  ASSERT_EQ(run(), 0);
  const std::string first = site(opt_.dir)["version"];
  // The same input must give the same version, so nothing that differs between two runs, such as
  // the time, may go into it.
  ASSERT_EQ(run(), 0);  // an earlier export is written over
  EXPECT_EQ(site(opt_.dir)["version"], first);
  put(root_ / "module/ridgeline.wasm", "a new build");
  ASSERT_EQ(run(), 0);
  EXPECT_NE(site(opt_.dir)["version"], first);
  EXPECT_EQ(read(fs::path(opt_.dir) / "ridgeline.wasm"), "a new build");
}

TEST_F(ExportWeb, RefusesAFolderOfOtherFilesAndAMissingModule) {
  // A file that no export wrote makes the folder someone else's: the run ends with 2 and the file
  // keeps its content.
  put(fs::path(opt_.dir) / "thesis.tex", "mine");
  std::string said;
  EXPECT_EQ(run(&said), 2);
  EXPECT_NE(said.find("holds other files"), std::string::npos) << said;
  EXPECT_EQ(read(fs::path(opt_.dir) / "thesis.tex"), "mine");

  // A new target, since the old one would still be refused for thesis.tex and hide the second
  // reason.
  opt_.dir = (root_ / "site2").string();
  fs::remove(root_ / "module/ridgeline.data");
  EXPECT_EQ(run(&said), 2);
  EXPECT_NE(said.find("ridgeline.data is missing"), std::string::npos) << said;
  EXPECT_NE(said.find("cmake --preset wasm"), std::string::npos) << said;
  // The missing module file stops the export before the page's index.html is copied.
  EXPECT_FALSE(fs::exists(fs::path(opt_.dir) / "index.html"));
}

TEST_F(ExportWeb, APageWithoutIndexIsRefused) {
  fs::remove(root_ / "web/index.html");
  std::string said;
  EXPECT_EQ(run(&said), 2);
  EXPECT_NE(said.find("has no index.html"), std::string::npos) << said;
}

}  // namespace
