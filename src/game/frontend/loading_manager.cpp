/*
 * Loads a scene in the background and draws how far it has got. Loading stores the load handle in
 * asyncLevelLoad and waits for it, while fixedUpdate polls the same handle to set the bar and the
 * percentage.
 */
#include "game/frontend/loading_manager.h"

#include <algorithm>

#include "engine/format.h"
#include "engine/reflect.h"

namespace game {

rl::Routine LoadingManager::Loading(std::string scene) {
  asyncLevelLoad = engine().loadSceneAsync(scene);
  co_await rl::loaded(asyncLevelLoad);
}

void LoadingManager::fixedUpdate() {
  // Nothing is drawn until Loading has set the handle.
  if (!asyncLevelLoad) return;
  const float progress = asyncLevelLoad->progress;
  rl::Image* filler = LoadingFiller.get();
  if (!filler) {
    engine().platform.log.info("Async not loaded!");
    return;
  }
  // Only the bar is clamped to 0..1; the text uses the raw progress, so 0.456 shows as 46 %.
  filler->fillAmount = std::clamp(progress, 0.f, 1.f);
  percentage = progress * 100.f;
  rl::Text* text = PercentageText.get();
  if (!text) {
    engine().platform.log.info("Async not loaded!");
    return;
  }
  text->text = rl::plainInt(rl::roundToInt(percentage)) + " %";
  if (progress >= 0.9f && callOnce) callOnce = false;
}

namespace {
const auto reg = rl::Reflect<LoadingManager, rl::Component>("LoadingManager")
                     .field("LoadingFiller", &LoadingManager::LoadingFiller)
                     .field("PercentageText", &LoadingManager::PercentageText)
                     .field("percentage", &LoadingManager::percentage)
                     .field("callOnce", &LoadingManager::callOnce)
                     .field("LoadingDailog", &LoadingManager::LoadingDailog)
                     .op("Loading", &LoadingManager::Loading);
}  // namespace

}  // namespace game
