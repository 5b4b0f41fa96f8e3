#pragma once
// The content loader: reads a content folder (build.json, assets/, prefabs/, scenes/, resources/)
// and fills an engine with its build list, assets, object templates and a scene builder.
// The format is described in the content authors' guide; every mistake in it is a ContentError
// naming the file, the JSON pointer and what is wrong.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace rl {
class Engine;
}

namespace rl::content {

// what() is "FILE: POINTER: reason" ("FILE: reason" when the whole file is at fault).
// file is relative to the content folder, e.g. "scenes/MainMenu.json".
struct ContentError : std::runtime_error {
  ContentError(std::string file, std::string pointer, std::string reason);
  std::string file, pointer, reason;
};

class ContentLibrary {
 public:
  struct State;
  ~ContentLibrary();

  // Reads and checks build.json, assets/*.json and prefabs/*.json (templates and assets are built
  // once as a trial, so a reference that leads nowhere is found here). Scenes are read on first
  // load and kept. Throws ContentError.
  static std::unique_ptr<ContentLibrary> open(const std::string& dir);

  // Gives the engine the build list, every asset, every template, the resource folder and the
  // scene builder. The builder shares the library's state, so it keeps working after the library
  // object itself is gone.
  void install(Engine& e) const;

  // Builds the scene as a trial against the engine's assets and templates (install first) without
  // creating anything in the engine. Throws ContentError.
  void validateScene(Engine& e, const std::string& scene) const;
  // validateScene for every scene of the build, in build order.
  void validateAllScenes(Engine& e) const;

  const std::string& dir() const;
  const std::vector<std::string>& buildList() const;

 private:
  explicit ContentLibrary(std::shared_ptr<State> s);
  std::shared_ptr<State> state_;
};

// $RIDGELINE_CONTENT if set, else <exe dir>/../share/ridgeline/content if it exists, else the
// source tree's content folder.
std::string defaultContentDir();

}  // namespace rl::content
