#include "app/play.h"

#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>
#include <set>

#include "app/content_api.h"
#include "app/errors.h"
#include "app/game_view.h"
#include "app/scenario.h"
#include "app/screen.h"
#include "app/session.h"

namespace rl::app {

namespace fs = std::filesystem;

namespace {

void printHelp(std::ostream& out) {
  out << "Commands (one per line; words with blanks go in double quotes):\n";
  for (const CommandInfo* c : allCommands()) {
    std::string u = c->usage;
    if (u.size() < 44) u.resize(44, ' ');
    out << "  " << u << "  " << c->summary << "\n";
  }
  out << "  help                                          this list\n"
         "  quit                                          save and leave\n"
         "Expectation forms (after `expect` or `until`), OP one of == != < <= > >=:\n";
  for (const ExpectInfo* e : allExpectations()) out << "  " << e->usage << "\n";
  out << "TARGET: Path/To/Object, Name, Class.field[i], #Class or Player; KEY: Name, @field or @field+N.\n";
}


std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

std::string defaultSavePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "ridgeline" / "save.db").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "ridgeline" / "save.db").string();
  return "";
}

int play(const content::ContentLibrary& lib, const PlayOptions& opt, std::istream& in, std::ostream& out,
         bool terminal) {
  const std::string path = opt.savePath.empty() ? defaultSavePath() : opt.savePath;
  if (path.empty()) {
    out << "ridgeline: no place for the save: neither XDG_DATA_HOME nor HOME is set; give --save PATH\n";
    return 2;
  }
  std::unique_ptr<ProgressStore> store;
  try {
    std::error_code ec;
    std::string notice;
    if (opt.fresh && fs::exists(path, ec)) {
      // Opened first so that a save another game holds is refused, not moved from under it. An
      // unreadable save is moved aside by the opening itself, which then starts the fresh save
      // wanted: moving that one too would leave an empty second copy.
      store = ProgressStore::openFile(path, &notice);
      if (notice.empty()) {
        store->close();
        store.reset();
        const std::string backup = ProgressStore::moveAside(path, "before-fresh");
        out << "Your old save was moved to " << backup << "; starting from an empty one.\n";
      }
    }
    if (!store) store = ProgressStore::openFile(path, &notice);
    if (!notice.empty()) out << notice << "\n";
  } catch (const StoreError& e) {
    out << "ridgeline: " << e.what() << "\n";
    return 1;
  }

  SessionOptions so;
  so.out = &out;
  so.verbose = opt.verbose;
  so.realtime = opt.realtime;
  so.interactive = true;
  so.store = std::move(store);
  Session session(lib, std::move(so));
  Scenario sc(session);

  auto report = [&](std::exception_ptr e) {
    std::string msg;
    ScriptResult::Outcome o = classify(e, &msg);
    out << (o == ScriptResult::Failed ? "failed: " : "error: ") << msg << "\n";
  };

  out << "Ridgeline " << RIDGELINE_VERSION << " (save: " << path
      << "). Type help for the commands, quit to leave.\n";
  if (session.engine().buildList().empty()) {
    out << "The content in " << lib.dir() << " has an empty build list: there is no scene to launch.\n";
  } else {
    try {
      session.launch();
      // The first frame runs the scene's start-up, so the player sees the screen it opens with.
      session.frame();
    } catch (...) {
      report(std::current_exception());
    }
  }
  printView(session, out);

  std::string line;
  while (true) {
    if (terminal) out << "> " << std::flush;
    if (!std::getline(in, line)) break;
    const std::string text = trim(line);
    if (text.empty() || text[0] == '#') continue;
    if (!terminal) out << "> " << text << "\n";
    if (text == "quit" || text == "exit") break;
    if (text == "help") {
      printHelp(out);
      continue;
    }
    std::string first;
    try {
      auto words = tokenize(text);
      first = words.empty() ? "" : words[0].text;
      sc.execute(words);
      if (first == "expect") out << "ok\n";
      // At the prompt the game goes on after the player's input, so a click that opens a panel or
      // switches scenes shows at once. Scripts keep the exact frame count they say.
      static const std::set<std::string> inputs = {"press", "press-op", "slide", "type", "toggle", "call",
                                                    "hold", "release", "launch", "load", "relaunch"};
      if (inputs.count(first)) {
        const uint64_t loads = session.engine().sceneLoads();
        session.frame();
        // A new scene starts up on the frame after its switch.
        if (session.engine().sceneLoads() != loads) session.frame();
      }
    } catch (const std::invalid_argument& e) {
      out << "error: " << e.what() << "\n";
      continue;
    } catch (...) {
      report(std::current_exception());
    }
    if (session.engine().platform.quitRequested()) {
      out << "The game quit.\n";
      break;
    }
    // Commands that only look change nothing on the screen.
    if (first != "show" && first != "inspect" && first != "prefs" && first != "expect")
      printView(session, out);
  }
  try {
    session.shutdown();
  } catch (const std::exception& e) {
    out << "ridgeline: " << e.what() << "\n";
    return 1;
  }
  if (terminal) out << "\n";
  out << "Saved to " << path << ".\n";
  return 0;
}

}  // namespace rl::app
