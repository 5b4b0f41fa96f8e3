#pragma once
// The game at a prompt: commands typed (or piped in) one per line, the screen shown after each.
#include <iosfwd>
#include <string>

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

int play(const content::ContentLibrary& lib, const PlayOptions& opt, std::istream& in, std::ostream& out,
         bool terminal);

}  // namespace rl::app
