#pragma once
// The GameManager tests' scene, shared by game_manager_test.cpp and game_manager_play_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// A "GamePlay" scene built in code: every container holds level objects with LevelStats, a "Start"
// pose, an "End" parent for the finish marker, an OK button and a first child "Intro". The scene
// root stays inactive until play(), so the store and the fields can be prepared first.
class Ground : public ::testing::Test {
 protected:
  Ground() {
    e.time.frameDuration = 0.01f;
    e.store().setInt("TotalCoins", 500);
    e.store().setInt("TotalGems", 40);
    e.store().setInt("Health", 3);

    auto prefs = std::make_unique<game::_playerPrefsController>();
    prefs->setName("Prefs");
    prefs->_selectedLevelNo = "lvSelected";
    prefs->_unlockedLevelNo = "lvUnlocked";
    prefs->selectedGun = "gunSelected";
    prefs->soundsVol = "volume";
    prefs->_senstivity = "sensitivity";
    data = static_cast<game::_playerPrefsController*>(e.addAsset(std::move(prefs)));
    sky2 = material("Sky2");
    sky3 = material("Sky3");
    skyFree = material("SkyFree");

    auto skid = std::make_unique<rl::GameObject>("Skid");
    skid->adoptChildForClone(std::make_unique<rl::GameObject>("Dust"));
    e.addTemplate(std::move(skid));

    root = e.create("GamePlay");
    root->setActive(false);

    rl::GameObject* uiObj = obj("UI");
    ui = uiObj->add<UIManager>();
    ui->Data = data;
    ui->Next = obj("Next");
    ui->WinDialouge = obj("Win", nullptr, false);
    ui->WinDialougett = obj("WinTT", nullptr, false);
    ui->WinDialougerm = obj("WinRM", nullptr, false);
    ui->WinDialougeHm = obj("WinHM", nullptr, false);
    ui->LoseDialouge = obj("Lose", nullptr, false);
    ui->Controls = {obj("Gas"), obj("Brake")};

    rl::GameObject* host = obj("GameManager");
    host->add<rl::AudioSource>();
    timer = host->add<game::Timer>();
    timer->timeSlider = slider("TimeSlider", 0, 300, 77);
    gm = host->add<GameManager>();
    buildManager();
  }

  // ---- building blocks
  rl::GameObject* obj(std::string name, rl::GameObject* parent = nullptr, bool active = true) {
    rl::GameObject* g = e.create(std::move(name), parent ? parent : root);
    g->setActive(active);
    return g;
  }
  rl::Text* text(std::string name) { return obj(std::move(name))->add<rl::Text>(); }
  rl::Slider* slider(std::string name, float lo, float hi, float v) {
    auto* s = obj(std::move(name))->add<rl::Slider>();
    s->minValue = lo;
    s->maxValue = hi;
    s->value = v;
    return s;
  }
  rl::Material* material(std::string name) {
    auto m = std::make_unique<rl::Material>();
    m->setName(std::move(name));
    return static_cast<rl::Material*>(e.addAsset(std::move(m)));
  }
  rl::AudioClip* clip(std::string name) {
    auto c = std::make_unique<rl::AudioClip>();
    c->setName(std::move(name));
    c->length = 0.1f;
    return static_cast<rl::AudioClip*>(e.addAsset(std::move(c)));
  }
  rl::GameObject* container(std::string name, int count) {
    rl::GameObject* c = obj(name);
    for (int k = 0; k < count; ++k) {
      rl::GameObject* level = obj(name + "_" + std::to_string(k), c, false);
      obj("Intro", level);
      rl::GameObject* start = obj("Start", level);
      start->setPosition({float(k), 0, 10});
      start->setEulerAngles({0, 90, 0});
      auto* ok = obj("Ok", level)->add<rl::Button>();
      ok->interactable = false;
      auto* stats = level->add<LevelStats>();
      stats->time = 120;
      stats->speedVal = 50.f + float(k);
      stats->levelReward = 100;
      stats->PlayerPosition = start;
      stats->okbtn = ok->gameObject();
      stats->endPos = obj("End", level);
    }
    return c;
  }

  void buildManager() {
    gm->Data = data;
    gm->Levels = container("Career", 20);
    gm->timeTrialLevels = container("TimeTrial", 21);
    gm->RampModeLevels = container("Ramp", 15);
    gm->HurdleLevels = container("Hurdle", 10);
    gm->NewfreeModeLevels = container("Free", 3);
    gm->freeModeLevels = obj("OldFree");
    gm->MultiplayerTrack = obj("Track", nullptr, false);
    gm->MultiplayerTrack1 = obj("Track1", nullptr, false);
    gm->multiPlayerMode = obj("Race", nullptr, false);
    gm->levelMode = obj("LevelModeStuff");
    gm->fxCamera = obj("FxCamera");
    for (int i = 0; i < 2; ++i) {
      // Vehicles are scene roots, so "the root of the Player" is the vehicle itself.
      rl::GameObject* v = e.create("Bike" + std::to_string(i));
      v->setActive(false);
      v->tag = "Player";
      v->setPosition({5, 0, 0});
      v->add<rl::kits::VehicleController>();
      obj("All Audio Sources", v);
      gm->vehicles.push_back(v);
    }
    gm->SkidAnimation = e.findTemplate("Skid");

    gm->levelNumber = obj("LevelNumber", nullptr, false);
    gm->levelnotxt = text("LevelNo");
    gm->levelnotxt1 = text("LevelNo1");
    gm->countdownimg = obj("CountdownImg", nullptr, false);
    gm->countdownTimeText = text("CountdownTime");
    gm->timeBase = obj("TimeBase", nullptr, false);
    gm->HealthSlider = slider("Health", -100, 100, 10);
    gm->healthImage1 = obj("Life1", nullptr, false);
    gm->healthImage2 = obj("Life2", nullptr, false);
    gm->healthImage3 = obj("Life3", nullptr, false);
    gm->pauseButton = obj("Pause", nullptr, false);
    gm->missionInstructionBox = obj("MissionBox", nullptr, false);
    gm->missionText = text("MissionText");
    gm->missionText->gameObject()->add<rl::AudioSource>()->clip = clip("Type");
    gm->coinsText = text("Coins");
    gm->gemsText = text("Gems");
    gm->currencyText = text("Currency");
    gm->timeText = text("Time");
    gm->timeText1 = text("Time1");
    gm->timeTextRamp = text("TimeRamp");
    gm->timeTextHurdle = text("TimeHurdle");
    gm->soundsVol = slider("Volume", 0, 1, 1);
    gm->SenstivityVol = slider("Sensitivity", 0, 1, 1);
    gm->LevelFail_Panel = obj("LevelFail", nullptr, false);
    for (int k = 0; k < 4; ++k) {
      gm->BigImages.push_back(obj("Big" + std::to_string(k)));
      gm->SmallImages.push_back(obj("Small" + std::to_string(k)));
      gm->CountSounds.push_back(clip("Count" + std::to_string(k)));
    }
    gm->vhcCanvaslevel = obj("Driving", nullptr, false);
    gm->VhcControls_ = obj("Touch");
    gm->Pressuehorn = obj("Horn", nullptr, false);
    gm->levelnoui = obj("LevelNoUi");
    gm->gems = obj("GemsUi");
    gm->startEndRefrence = obj("StartEnd");
    gm->IntroCamera = obj("IntroCam", nullptr, false);
    gm->Vhc_Camera = obj("VhcCam")->add<rl::Camera>();
    gm->Voice = obj("Voice")->add<rl::AudioSource>();
    gm->MusicPlayer = obj("Music", nullptr, false)->add<rl::AudioSource>();
    gm->gameplay1audio = obj("Audio1");
    gm->gameplay2audio = obj("Audio2", nullptr, false);
    gm->SnowParticle = obj("Snow", nullptr, false);
    gm->RainParticle = obj("Rain", nullptr, false);
    gm->skybox2 = sky2;
    gm->skybox3 = sky3;
    gm->Skybox3 = skyFree;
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
  game::_playerPrefsController* data = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  game::Timer* timer = nullptr;
  rl::Material *sky2 = nullptr, *sky3 = nullptr, *skyFree = nullptr;
};

}  // namespace game_test
