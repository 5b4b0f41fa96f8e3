// The menu's scene loads and their progress bar.
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/frontend/main_menu_script.h"

namespace game {

namespace {
// The five routines differ only in the name they are started under (which mode started them) and in
// whether they show the second loading panel first.
rl::Routine loadScene(std::shared_ptr<rl::AsyncLoad>& slot, std::string scene) {
  slot = rl::engine().loadSceneAsync(scene);
  // A scene missing from the build never completes; the engine has logged it, so stop waiting.
  if (slot->failed) co_return;
  co_await rl::loaded(slot);
}
}  // namespace

rl::Routine MainMenuScript::Loading(std::string scene) {
  return loadScene(asyncLevelLoad, std::move(scene));
}

rl::Routine MainMenuScript::Loadingtt(std::string scene) {
  return loadScene(asyncLevelLoad, std::move(scene));
}

rl::Routine MainMenuScript::Loadingrm(std::string scene) {
  return loadScene(asyncLevelLoad, std::move(scene));
}

rl::Routine MainMenuScript::Loadingfm(std::string scene) {
  show(LoadingDailog, true);
  return loadScene(asyncLevelLoad, std::move(scene));
}

rl::Routine MainMenuScript::Loadingfly(std::string scene) {
  show(LoadingDailog, true);
  return loadScene(asyncLevelLoad, std::move(scene));
}

void MainMenuScript::fixedUpdate() {
  if (!asyncLevelLoad) return;
  rl::Image* filler = LoadingFiller.get();
  if (!filler) {
    engine().platform.log.info("Async not loaded!");
    return;
  }
  filler->fillAmount = asyncLevelLoad->progress;
}

}  // namespace game
