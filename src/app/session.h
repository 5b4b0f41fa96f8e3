#pragma once
// One run of the game as a scenario or a player sees it: the engine with the content installed,
// the progress store it plays on, and what happened since the run began (log lines, clips played,
// addresses opened, analytics events), which outlives a relaunch.
#include <chrono>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_view.h"
#include "engine/engine.h"

namespace rl::content {
class ContentLibrary;
}

namespace rl::app {

// The wallet's balances (the menu's coins and gems, the highway's coins and currency): none may
// read below zero. A save that holds one below zero (edited, or from a fault) has it read as 0, and
// the game's log says so.
extern const char* const kWalletBalances[4];

struct SessionOptions {
  bool verbose = false;         // print the game's log as it happens
  bool realtime = false;        // pace frames to the wall clock
  bool interactive = false;     // a person at the prompt: commands report what they return
  std::ostream* out = nullptr;  // where verbose output and notices go (std::cout when null)
  // The store to play on; an empty in-memory store when null. A store with a path (a save file) is
  // closed at relaunch and opened again from that path.
  std::unique_ptr<ProgressStore> store;
  // The most frames the whole run may take; past it a frame throws ScriptError. 0: no limit. For
  // harnesses that feed arbitrary scripts (the fuzzer), so that no input runs for minutes.
  uint64_t frameBudget = 0;
};

class Session {
 public:
  // A fresh engine: seed 1, the default clock and device, the content installed.
  Session(const content::ContentLibrary& content, SessionOptions opt);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Engine& engine() { return *engine_; }
  const content::ContentLibrary& content() const { return content_; }
  std::ostream& out() const { return *out_; }
  bool verbose() const { return verbose_; }
  bool interactive() const { return interactive_; }
  void setRealtime(bool on) { realtime_ = on; }
  // The status line's memory of the last coins and gems shown.
  StatusBoard& status() { return status_; }

  // Starts the game at build index 0. Throws ScriptError (empty build list, launched already) or
  // ContentFault (the scene does not load).
  void launch();
  bool launched() const { return launched_; }
  // Quits (the store is committed) and starts a new engine on the same store, clock, device and
  // random generator, then launches.
  void relaunch();
  // Loads a scene at once. Throws ScriptError when it is not in the build, ContentFault when its
  // content is broken.
  void loadScene(const std::string& name);

  // One frame (paced to the wall clock when realtime). Throws ContentFault when the game loaded a
  // scene whose content is broken, with the content's reason.
  void frame();
  void frames(int n);
  // Frames run since the session began, across relaunches.
  uint64_t framesRun() const { return framesRun_; }
  // The number of frames that make up `seconds` of real time.
  int framesFor(double seconds) const;
  // Runs frames for `seconds` of real time, or until `done` holds (checked before each frame).
  // Returns whether `done` held.
  bool runFor(double seconds, const std::function<bool()>& done = {});

  // Since the run began, across relaunches.
  const std::vector<LogEntry>& log() const { return log_; }
  bool logContains(std::string_view text) const;
  std::vector<std::string> played() const;
  std::vector<std::string> openedUrls() const;
  std::vector<std::string> events() const;  // analytics progression texts

  // Quits the game: the store is committed and closed. Safe to call twice.
  void shutdown();

 private:
  void startEngine(std::unique_ptr<ProgressStore> store);
  void harvest();  // keeps what the engine recorded before it goes

  const content::ContentLibrary& content_;
  std::ostream* out_;
  bool verbose_;
  bool realtime_;
  bool interactive_;
  uint64_t frameBudget_;
  std::unique_ptr<Engine> engine_;
  StatusBoard status_;
  uint64_t framesRun_ = 0;
  bool launched_ = false;
  bool shutDown_ = false;
  std::vector<LogEntry> log_;
  std::string contentFault_;
  std::vector<std::string> pastPlayed_, pastUrls_, pastEvents_;
  std::chrono::steady_clock::time_point nextFrameAt_{};
};

}  // namespace rl::app
