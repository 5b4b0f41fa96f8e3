#pragma once
// The game as the page runs it standalone: the session, scenario commands, snapshot and input code
// of `ridgeline serve`, driven by calls instead of HTTP. The page paces the frames, reads the state
// as the JSON document GET /state gives and sends input as the JSON object POST /input takes.
// Plain C++, so that a native test runs the very same steps the page's module does.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "app/game_view.h"
#include "app/web_snapshot.h"

namespace rl::content {
class ContentLibrary;
}
namespace rl::app {
class Session;
class Scenario;
}  // namespace rl::app

namespace rl::page {

// What the server would answer an input with: its status and JSON body.
struct Reply {
  int status = 200;
  std::string body;
};

class PageGame {
 public:
  // Reads the content, opens the save at savePath in the browser's mode (no thread, the rollback
  // journal; `flushed` is called with the file's path whenever it changed on disk and is whole),
  // starts the game at build index 0 and runs its first frame, as served. `notice` says where an
  // unreadable save was moved, "" when nothing was. Throws std::runtime_error saying what failed.
  PageGame(const std::string& contentDir, const std::string& savePath,
           std::function<void(const std::string&)> flushed, std::string* notice);
  ~PageGame();
  PageGame(const PageGame&) = delete;
  PageGame& operator=(const PageGame&) = delete;

  double frameSeconds() const;
  // Runs n frames; a fault is kept for the state and logged. Returns whether the game asked to quit.
  bool frames(int n);
  // The page's next state message with the frame rate the page measured: the whole state the
  // first time and after a scene load, else what changed since the last message (as a served
  // page's event stream carries it).
  std::string message(double fps);
  // The whole state, as GET /state answers.
  std::string state(double fps);
  Reply input(std::string_view body);
  // Commits what input wrote since the last frame. Returns "" or what the commit failed with.
  std::string commit();
  // Quits: the save is committed and closed. Returns "" or what the last commit failed with.
  std::string stop();
  bool stopped() const { return stopped_; }

 private:
  std::unique_ptr<content::ContentLibrary> lib_;
  std::ostringstream log_;
  std::unique_ptr<app::Session> session_;
  std::unique_ptr<app::Scenario> scenario_;
  app::StatusBoard board_;
  app::SnapshotBuilder builder_;
  app::StreamCursor sent_;  // what the page has had
  app::LoopFigures figures_;
  bool stopped_ = false;
};

}  // namespace rl::page
