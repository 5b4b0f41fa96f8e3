#pragma once
// The GameManager tests' scene, shared by game_manager_test.cpp and game_manager_play_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/content.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/gamewin_trigger.h"
#include "game/gameplay/level_stats.h"
#include "game/gameplay/mission_text.h"
#include "game/gameplay/start321_anim_script.h"
#include "game/gameplay/timer.h"
#include "game/gameplay/ui_manager.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/vehicle_controller.h"

namespace game_test {

using game::GameManager;
using game::LevelStats;
using game::UIManager;

// The "GamePlay" scene of the content fixture tests/fixtures/game_manager: every mode's container
// holds level objects with LevelStats, a "Start" pose, an "End" parent for the finish marker, an OK
// button and a first child "Intro". The scene root stays inactive until play(), so the store and the
// fields can be prepared first.
class Ground : public ::testing::Test {
 protected:
  Ground() {
    e.time.frameDuration = 0.01f;
    e.store().setInt("TotalCoins", 500);
    e.store().setInt("TotalGems", 40);
    e.store().setInt("Health", 3);

    library().install(e);
    std::string err;
    if (!e.loadSceneNow("GamePlay", &err)) throw std::runtime_error("the GameManager fixture: " + err);
    for (auto& r : e.roots(rl::Realm::Scene))
      if (r->name() == "GamePlay") root = r.get();
    if (!root) throw std::runtime_error("the GameManager fixture has no GamePlay root");
    ui = root->findChild("UI")->get<UIManager>();
    timer = root->findChild("GameManager")->get<game::Timer>();
    gm = root->findChild("GameManager")->get<GameManager>();
  }

  static const rl::content::ContentLibrary& library() {
    static const auto lib = rl::content::ContentLibrary::open(RIDGELINE_FIXTURES "/game_manager");
    return *lib;
  }

  // ---- what a test adds to the scene
  rl::GameObject* obj(std::string name, rl::GameObject* parent = nullptr, bool active = true) {
    rl::GameObject* g = e.create(std::move(name), parent ? parent : root);
    g->setActive(active);
    return g;
  }
  rl::AudioClip* clip(std::string name) {
    auto c = std::make_unique<rl::AudioClip>();
    c->setName(std::move(name));
    c->length = 0.1f;
    return static_cast<rl::AudioClip*>(e.addAsset(std::move(c)));
  }

  void flags(int levelMode, int timeTrial, int ramp, int hurdle, int free) {
    e.store().setInt("LevelMode", levelMode);
    e.store().setInt("TimeTrialMode", timeTrial);
    e.store().setInt("RampMode", ramp);
    e.store().setInt("HurdleMode", hurdle);
    e.store().setInt("FreeMode", free);
  }
  void play() { root->setActive(true); }
  // Runs frames until the game time reaches t (seconds since launch). Waits end on a frame boundary,
  // so timings are checked one frame before and one frame after the moment they name.
  // A frozen game (results, the fail panel) never gets there: stop when time stands still.
  void runUntil(double t) {
    while (e.time.gameTime + 1e-6 < t && e.time.timeScale > 0) e.frame();
  }
  void before(double t) { runUntil(t - 0.01); }
  void after(double t) { runUntil(t + 0.01); }
  static bool shown(const rl::Ref<rl::GameObject>& g) { return g && g->activeInHierarchy(); }
  bool sent(const std::string& event) { return e.module<rl::kits::Analytics>().received(event); }
  rl::Material* sky() { return e.module<rl::RenderSettings>().skybox.get(); }
  size_t timesPlayed(const std::string& clipName) {
    auto& played = e.module<rl::AudioSystem>().played;
    return size_t(std::count(played.begin(), played.end(), clipName));
  }

  rl::Engine e;
  rl::GameObject* root = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  game::Timer* timer = nullptr;
};

}  // namespace game_test
