#pragma once
// The game in a browser: `ridgeline serve` runs the game on one thread and serves one page (the
// files under web/), the game's state as JSON (GET /state, and pushed every frame as server-sent
// events on GET /events) and the player's input (POST /input). Frames run in real time while a
// page is connected and stop while none is.
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/store.h"

namespace rl::content {
class ContentLibrary;
}

namespace rl::app {

struct ServeOptions {
  std::string host = "127.0.0.1";  // loopback unless the person asks for more
  int port = 8080;                 // 0: any free port
  std::string savePath;            // empty: the player's own save
  bool fresh = false;
  bool verbose = false;
  bool open = false;   // open the page in the desktop's browser once serving
  std::string webDir;  // the page's files; empty: web/ beside the content folder
};

// The page's folder for a content folder: web/ beside it, in the source tree as installed.
std::string defaultWebDir(const std::string& contentDir);

class GameServer {
 public:
  GameServer(const content::ContentLibrary& lib, ServeOptions opt, std::ostream& log);
  ~GameServer();  // stops
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Reads the page's files, starts the game on the store (at build index 0, its first frame run)
  // and binds the address. Throws std::runtime_error saying what failed (no page files, the
  // address taken, a scene that does not load).
  void start(std::unique_ptr<ProgressStore> store);
  int port() const;
  // The game asked to quit (its Quit button).
  bool gameQuit() const;
  // After stop(): why the save's last commit failed, empty when it did not.
  const std::string& saveFailure() const;
  // Closes the connections, stops the game and commits the save. Safe to call twice.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The `serve` command: opens the save, serves until SIGINT or SIGTERM (or the game quits), then
// saves. Exit status as `play`: 1 when another game holds the save, 2 other errors.
int serve(const content::ContentLibrary& lib, const ServeOptions& opt, std::ostream& out);

}  // namespace rl::app
