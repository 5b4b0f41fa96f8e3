#include "app/play.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <ostream>
#include <set>
#include <sstream>

#include "app/content_api.h"
#include "app/errors.h"
#include "app/game_view.h"
#include "app/help.h"
#include "app/line_editor.h"
#include "app/scenario.h"
#include "app/screen.h"
#include "app/session.h"
#include "app/targets.h"
#include "app/tokens.h"
#include "engine/format.h"
#include "game/progress/keys.h"

namespace rl::app {

namespace fs = std::filesystem;

namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Colours for a person at a terminal: errors red, checks that held green, the status line bold and
// the numbers of the widgets that take input yellow. None when NO_COLOR is set or output is piped.
struct Paint {
  bool on = false;
  std::string wrap(const char* code, const std::string& s) const {
    return on ? "\033[" + std::string(code) + "m" + s + "\033[0m" : s;
  }
  std::string error(const std::string& s) const { return wrap("31", s); }
  std::string good(const std::string& s) const { return wrap("32", s); }
  std::string notice(const std::string& s) const { return wrap("36", s); }
  // The screen as printed, with its status line and widget numbers marked.
  std::string screen(const std::string& text) const {
    if (!on) return text;
    std::istringstream lines(text);
    std::string line, out;
    while (std::getline(lines, line)) {
      if (line.rfind("== ", 0) == 0) {
        line = wrap("1", line);
      } else if (size_t at = line.find_first_not_of(' '); at != std::string::npos && line[at] == '[' &&
                                                          at + 1 < line.size() &&
                                                          std::isdigit(line[at + 1])) {
        size_t close = line.find(']', at);
        line = line.substr(0, at) + wrap("33", line.substr(at, close - at + 1)) + line.substr(close + 1);
      }
      out += line + "\n";
    }
    return out;
  }
};

// A person plays on today's date, so the daily rewards count the days that really pass between
// sessions; scripts keep their fixed clock.
void setToLocalNow(Clock& clock) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&t, &local)) return;
  try {
    clock.set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
              std::min(local.tm_sec, 59));
  } catch (const std::invalid_argument&) {
    // a date the clock cannot hold: play on the default one
  }
}

std::string clockText(const Clock& c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year(), c.month(), c.day(), c.hour(),
                c.minute(), c.second());
  return buf;
}

// The session as a scenario that `ridgeline run` replays to the same end: the store it started
// from, the commands that went through with the frames that passed between them, and closing
// expectations for where it ended.
class Recorder {
 public:
  Recorder(Session& s, std::ostream* file) : s_(s), file_(file) {}
  bool on() const { return file_ != nullptr; }

  // The save as the session found it, before the game's first frame wrote to it.
  void takeStore() {
    if (file_) start_ = s_.engine().store().entries();
  }
  void start() {
    if (!file_) return;
    *file_ << "# Recorded at the ridgeline prompt; `ridgeline run` replays it.\n";
    for (const PrefEntry& p : start_) {
      switch (p.type) {
        case PrefType::Int:
          *file_ << "pref set " << p.key << " int " << p.i << "\n";
          break;
        case PrefType::Float:
          *file_ << "pref set " << p.key << " float " << formatGeneral(p.f) << "\n";
          break;
        case PrefType::String:
          *file_ << "pref set " << p.key << " string " << quote(p.s) << "\n";
          break;
      }
    }
    *file_ << "clock set " << clockText(s_.engine().platform.clock) << "\n";
    *file_ << "launch\n";
    accounted_ = s_.framesRun() - 1;  // the first frame play runs by itself
  }
  void before() { frames(); }
  void command(const std::string& text) {
    if (!file_) return;
    *file_ << text << "\n";
    accounted_ = s_.framesRun();
  }
  void finish() {
    if (!file_) return;
    frames();
    Engine& e = s_.engine();
    if (!e.activeSceneName().empty()) *file_ << "expect scene " << e.activeSceneName() << "\n";
    ProgressStore& store = e.store();
    *file_ << "expect pref TotalCoins == " << store.getInt(game::keys::TotalCoins) << "\n";
    *file_ << "expect pref TotalGems == " << store.getInt(game::keys::TotalGems) << "\n";
    // The level counts: the career's under the name the settings asset gives it, the others by name.
    try {
      *file_ << "expect pref @_unlockedLevelNo == " << store.getInt(resolveKey(e, "@_unlockedLevelNo"))
             << "\n";
    } catch (const ScriptError&) {
      // content without the settings asset has no career count
    }
    for (const PrefEntry& p : store.entries())
      if (p.type == PrefType::Int && p.key.find("nlocked") != std::string::npos)
        *file_ << "expect pref " << p.key << " == " << p.i << "\n";
    file_->flush();
  }

 private:
  void frames() {
    if (!file_) return;
    const uint64_t now = s_.framesRun();
    if (now > accounted_) *file_ << "frames " << (now - accounted_) << "\n";
    accounted_ = now;
  }
  Session& s_;
  std::ostream* file_;
  std::vector<PrefEntry> start_;
  uint64_t accounted_ = 0;
};

// Tab completion: the commands first, then the names on screen and the numbers of its widgets.
std::vector<std::string> completions(Session& s, const std::vector<std::string>& before) {
  std::vector<std::string> out;
  if (before.empty()) {
    for (const CommandInfo* c : allCommands()) out.push_back(c->name);
    for (const char* w : {"help", "quit"}) out.emplace_back(w);
    return out;
  }
  if (before[0] == "help") return {"script", "keys"};
  if ((before[0] == "expect" || before[0] == "until") && before.size() == 1) {
    for (const ExpectInfo* e : allExpectations()) out.push_back(e->name);
    return out;
  }
  if (before[0] == "key" && before.size() == 1)
    return {"up", "down", "left", "right", "space", "w", "a", "s", "d"};
  std::set<std::string> names;
  for (GameObject* g : numberedWidgets(s.engine())) names.insert(g->name());
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!g->activeInHierarchy() || g->destroyed()) return;
    names.insert(g->name());
    for (size_t i = 0; i < g->childCount(); ++i) walk(g->child(i));
  };
  for (Realm r : {Realm::Scene, Realm::Persistent})
    for (auto& root : s.engine().roots(r)) walk(root.get());
  names.insert("Player");
  out.assign(names.begin(), names.end());
  return out;
}

// What the game said since the last look: errors it logged (not its debug lines, nor anything
// when --verbose already printed the log) and addresses it opened in the browser.
class Notices {
 public:
  explicit Notices(Session& s) : s_(s) { mark(); }
  void mark() {
    logSeen_ = s_.log().size();
    urlsSeen_ = s_.openedUrls().size();
  }
  void print(std::ostream& out, const Paint& paint) {
    const auto& log = s_.log();
    if (!s_.verbose())
      for (size_t i = logSeen_; i < log.size(); ++i)
        if (log[i].level == LogEntry::Error && !isDebugLine(log[i].text))
          out << paint.error("game error: " + log[i].text) << "\n";
    const auto urls = s_.openedUrls();
    for (size_t i = urlsSeen_; i < urls.size(); ++i)
      out << paint.notice("(opened in the browser: " + urls[i] + ")") << "\n";
    mark();
  }

 private:
  Session& s_;
  size_t logSeen_ = 0, urlsSeen_ = 0;
};

}  // namespace

std::string defaultSavePath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "ridgeline" / "save.db").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "ridgeline" / "save.db").string();
  return "";
}

PlayerSave openPlayerSave(const std::string& savePath, bool fresh, std::ostream& out) {
  PlayerSave save;
  save.path = savePath.empty() ? defaultSavePath() : savePath;
  const std::string& path = save.path;
  if (path.empty()) {
    out << "ridgeline: no place for the save: neither XDG_DATA_HOME nor HOME is set; give --save PATH\n";
    save.status = 2;
    return save;
  }
  try {
    // The old save goes aside inside the opening, under the save's lock, so that a save another
    // game holds is refused rather than moved from under it.
    std::string notice;
    save.store = ProgressStore::openFile(path, &notice, fresh);
    if (!notice.empty()) out << notice << "\n";
  } catch (const StoreError& e) {
    out << "ridgeline: " << e.what() << "\n";
    save.status = 1;
  }
  return save;
}

namespace {

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ea, eb;
  const fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
  if (!ea && !eb && ca == cb) return true;
  // Another name of the same file: a hard link.
  return fs::exists(a, ea) && fs::exists(b, eb) && fs::equivalent(a, b, ea) && !ea;
}

}  // namespace

std::string recordClash(const std::string& record, const std::string& save) {
  if (save.empty()) return "";
  if (sameFile(record, save)) return "the record " + record + " is the save itself; record to another file";
  // In the order companionFiles gives them.
  const char* const what[] = {"log", "shared memory", "journal", "lock file"};
  const std::vector<std::string> beside = ProgressStore::companionFiles(save);
  for (size_t i = 0; i < beside.size(); ++i)
    if (sameFile(record, beside[i]))
      return "the record " + record + " would overwrite the save's " + (i < 4 ? what[i] : "file") + " (" +
             beside[i] + "); record to another file";
  return "";
}

int play(const content::ContentLibrary& lib, const PlayOptions& opt, std::istream& in, std::ostream& out,
         bool terminal) {
  // Before the save is opened: the record is written over whatever it names.
  if (!opt.recordPath.empty()) {
    const std::string clash =
        recordClash(opt.recordPath, opt.savePath.empty() ? defaultSavePath() : opt.savePath);
    if (!clash.empty()) {
      out << "ridgeline: " << clash << "\n";
      return 2;
    }
  }
  PlayerSave save = openPlayerSave(opt.savePath, opt.fresh, out);
  if (save.status) return save.status;
  const std::string& path = save.path;
  std::unique_ptr<ProgressStore> store = std::move(save.store);

  SessionOptions so;
  so.out = &out;
  so.verbose = opt.verbose;
  so.realtime = opt.realtime;
  so.interactive = true;
  so.store = std::move(store);
  Session session(lib, std::move(so));
  Scenario sc(session);

  Paint paint;
  paint.on = opt.colour;
  auto report = [&](std::exception_ptr e) {
    std::string msg;
    ScriptResult::Outcome o = classify(e, &msg);
    out << paint.error((o == ScriptResult::Failed ? "failed: " : "error: ") + msg) << "\n";
  };
  auto view = [&] {
    std::ostringstream screen;
    printView(session, screen);
    out << paint.screen(screen.str());
  };

  std::ofstream recordFile;
  if (!opt.recordPath.empty()) {
    recordFile.open(opt.recordPath);
    if (!recordFile) {
      out << "ridgeline: cannot write the record " << opt.recordPath << "\n";
      return 2;
    }
  }
  setToLocalNow(session.engine().platform.clock);
  Recorder record(session, recordFile.is_open() ? &recordFile : nullptr);
  Notices notices(session);
  record.takeStore();

  out << "Ridgeline " << RIDGELINE_VERSION << " (save: " << path
      << "). Type help for how to play, quit to leave.\n";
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
  record.start();
  notices.print(out, paint);
  view();

  // Past lines are kept beside the save they were typed on: save.db keeps save.history.
  const std::string history =
      terminal ? fs::path(path).replace_extension(".history").string() : std::string();
  LineReader reader(in, terminal, history,
                    [&](const std::vector<std::string>& before) { return completions(session, before); });
  std::string line;
  while (reader.read(terminal ? "> " : "", line)) {
    const std::string text = trim(line);
    if (text.empty() || text[0] == '#') continue;
    if (!terminal) out << "> " << text << "\n";
    if (text == "quit" || text == "exit") break;
    if (text == "help" || text.rfind("help ", 0) == 0) {
      const std::string topic = trim(text.substr(4));
      if (!printHelp(out, topic))
        out << paint.error("error: no help on '" + topic + "' (help, help script, help keys)") << "\n";
      continue;
    }
    std::string first;
    record.before();
    try {
      auto words = tokenize(text);
      first = words.empty() ? "" : words[0].text;
      sc.execute(words);
      if (first == "expect") out << paint.good("ok") << "\n";
      // Only what went through replays: a refused press changed nothing.
      static const std::set<std::string> looks = {"show", "inspect", "prefs"};
      if (!looks.count(first)) record.command(text);
      // At the prompt the game goes on after the player's input, so a click that opens a panel or
      // switches scenes shows at once. Scripts keep the exact frame count they say.
      static const std::set<std::string> inputs = {"press", "press-op", "slide",  "type", "toggle",  "call",
                                                   "hold",  "release",  "launch", "load", "relaunch"};
      if (inputs.count(first)) {
        const uint64_t loads = session.engine().sceneLoads();
        session.frame();
        // A new scene starts up on the frame after its switch.
        if (session.engine().sceneLoads() != loads) session.frame();
      }
    } catch (const std::invalid_argument& e) {
      out << paint.error(std::string("error: ") + e.what()) << "\n";
      continue;
    } catch (...) {
      report(std::current_exception());
    }
    notices.print(out, paint);
    if (session.engine().platform.quitRequested()) {
      out << "The game quit.\n";
      break;
    }
    // Commands that only look change nothing on the screen.
    if (first != "show" && first != "inspect" && first != "prefs" && first != "expect") view();
  }
  // Input that cannot be read to its end stops the session, which is saved all the same.
  const bool unread = !reader.problem().empty();
  if (unread) out << paint.error("ridgeline: " + reader.problem()) << "\n";
  record.finish();
  try {
    session.shutdown();
  } catch (const std::exception& e) {
    out << "ridgeline: " << e.what() << "\n";
    return 1;
  }
  if (terminal) out << "\n";
  out << "Saved to " << path << ".\n";
  return unread ? 2 : 0;
}

}  // namespace rl::app
