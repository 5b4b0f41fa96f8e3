// The content loader on one scene: the input replaces the first scene of a copy of the shipped
// content, which is then opened, installed and built as a trial. Content errors are outcomes;
// crashes, hangs and sanitizer reports are faults.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/content_api.h"
#include "engine/engine.h"

namespace fs = std::filesystem;

namespace {

struct Workspace {
  fs::path dir;
  std::string scene;  // the scene the input stands for
  Workspace() {
    const char* src = std::getenv("RIDGELINE_CONTENT");
    dir = fs::temp_directory_path() / ("ridgeline-fuzz-content-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::copy(src ? src : RIDGELINE_SOURCE_CONTENT_DIR, dir, fs::copy_options::recursive);
    scene = rl::content::ContentLibrary::open(dir.string())->buildList().at(0);
  }
  ~Workspace() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Workspace w;
  {
    std::ofstream out(w.dir / "scenes" / (w.scene + ".json"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  try {
    auto lib = rl::content::ContentLibrary::open(w.dir.string());
    rl::Engine e;
    lib->install(e);
    lib->validateScene(e, w.scene);
    e.loadSceneNow(w.scene, nullptr);
  } catch (const rl::content::ContentError&) {
  }
  return 0;
}
