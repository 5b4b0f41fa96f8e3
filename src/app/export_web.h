#pragma once
// `ridgeline export-web DIR`: the game as a static web site, the whole game in the page. The page's
// files (web/), the game's WebAssembly module with its content (built by the wasm preset), and the
// list the service worker caches, under a version drawn from every file's bytes. Any static file
// host serves the folder; a browser that opened it once plays it offline.
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}
namespace rl::content {
class ContentLibrary;
}

namespace rl::app {

struct ExportWebOptions {
  std::string dir;        // where the site goes
  std::string moduleDir;  // ridgeline.js, .wasm and .data; empty: the wasm preset's build beside the content
  std::string webDir;     // the page's files; empty: web/ beside the content
};

// The wasm preset's module folder for a content folder: build/wasm/module beside it.
std::string defaultModuleDir(const std::string& contentDir);

// Adds the subcommand and its options to the command line.
CLI::App* addExportWebCommand(CLI::App& app, ExportWebOptions& opt);

// Writes the site. Exit status: 0 written, 2 a file missing or a folder that cannot be written (said
// on out).
int exportWeb(const content::ContentLibrary& lib, const ExportWebOptions& opt, std::ostream& out);

}  // namespace rl::app
