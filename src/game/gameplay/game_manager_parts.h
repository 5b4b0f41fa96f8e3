#pragma once
// What the files of GameManager share (game_manager.cpp, _levels, _intro, _results); no other code
// includes it.
#include <functional>
#include <optional>

#include "engine/format.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/ui_manager.h"

namespace game::gm_parts {

inline void setShown(const rl::Ref<rl::GameObject>& obj, bool on) {
  if (rl::GameObject* g = obj.get()) g->setActive(on);
}

// The three life icons come and go together: every level setup shows them, the race hides them.
inline void setLivesShown(const GameManager& gm, bool on) {
  for (const auto* icon : {&gm.healthImage1, &gm.healthImage2, &gm.healthImage3}) setShown(*icon, on);
}

inline void setSky(const rl::Ref<rl::Material>& sky) {
  rl::engine().module<rl::RenderSettings>().skybox = sky;
}

inline void showNumber(const rl::Ref<rl::Text>& text, int n) {
  if (rl::Text* t = text.get()) t->text = rl::plainInt(n);
}

// The result screens live on UIManager; it may wake after this controller, so fall back to a lookup.
inline UIManager* uiManager() {
  if (UIManager* ui = UIManager::instance.get()) return ui;
  return rl::engine().findObjectOfType<UIManager>();
}

inline void hidePlayerAudio() {
  if (rl::GameObject* player = rl::engine().findWithTag("Player"))
    if (rl::GameObject* sources = player->root()->findChild("All Audio Sources")) sources->setActive(false);
}

// What differs between the five single-player setups; the sequence itself is shared.
struct ModeSetup {
  const char* op;         // for error messages
  const char* container;  // field name, for error messages
  rl::Ref<rl::GameObject> GameManager::*levels;
  rl::Ref<rl::GameObject> GameManager::*active;
  int GameManager::*number;
  bool oneBased;
  bool freeRide;
  bool hideMarkerChild;
};

// The part of a level setup every mode shares, from the level number on. Returns false when the
// stored level or vehicle does not exist; the level then stays unset and no intro runs.
bool setUpLevel(GameManager& gm, const ModeSetup& m, int n, int vehicleIndex, std::optional<float> speed,
                const std::function<void()>& afterPose = nullptr);

}  // namespace game::gm_parts
