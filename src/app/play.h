#pragma once
// The game at a prompt: commands typed (or piped in) one per line, the screen shown after each.
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/store.h"

namespace rl::content {
class ContentLibrary;
}

namespace rl::app {

struct PlayOptions {
  std::string savePath;  // empty: the player's own save under the data folder
  bool fresh = false;    // put the old save aside and start from an empty one
  bool realtime = false;
  bool verbose = false;
  bool colour = false;     // colour the prompt's output (a terminal without NO_COLOR)
  std::string recordPath;  // write the session as a scenario script there
};

// The player's save: $XDG_DATA_HOME/ridgeline/save.db, else ~/.local/share/ridgeline/save.db.
// Empty when neither folder is known.
std::string defaultSavePath();

// The save a game runs on: `savePath`, or the player's own when empty. With fresh, an old save is
// moved aside first and `out` is told where; a save that could not be read is moved aside by the
// opening, with a notice. When it cannot be opened, the reason is printed and status is the exit
// status: 1 another game holds the save, 2 there is no place for it.
struct PlayerSave {
  std::string path;
  std::unique_ptr<ProgressStore> store;
  int status = 0;
};
PlayerSave openPlayerSave(const std::string& savePath, bool fresh, std::ostream& out);

// Why a session may not be recorded to `record` with the save at `save` ("" when it may): the record
// would overwrite the save or a file the save keeps beside it (its log, journal or lock file), under
// any name of them.
std::string recordClash(const std::string& record, const std::string& save);

int play(const content::ContentLibrary& lib, const PlayOptions& opt, std::istream& in, std::ostream& out,
         bool terminal);

}  // namespace rl::app
