#pragma once
// The controller of the "GamePlayFly" scene: the intro panel of the chosen level, the plane and
// its follow camera, the speed gears, the scripted weather and engine trouble, the end of the level
// with its unlock, pause and the ways out of the scene. The course itself (rings and countdown) is
// run by the level root's LevelsHandling.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"

namespace rl {
class Text;
class Image;
class Sprite;
class Material;
class AudioSource;
}  // namespace rl
namespace rl::kits {
class FollowCamera;
}

namespace game {

class LoadingManager;
class PlaneWrapperScript;

class FlyingModeManager : public rl::Component {
 public:
  static rl::Ref<FlyingModeManager> inst;

  std::vector<rl::Ref<rl::GameObject>> Cars;          // plane templates, by "FlyingModeCar"
  std::vector<rl::Ref<rl::GameObject>> cutsceneCars;  // their display models for the intro panel
  rl::Ref<rl::GameObject> cutsceneCarHolder;
  std::vector<rl::Ref<rl::GameObject>> Levels;  // level roots; the first child of each is the spawn point
  std::vector<rl::Ref<rl::Material>> skys;      // entries 1 to 3 are used
  rl::Ref<rl::GameObject> panel;
  rl::Ref<rl::Text> panelTxt;
  std::vector<std::string> lvlText;
  rl::Ref<rl::Text> levelNo;
  rl::Ref<rl::Text> Timer;
  rl::Ref<rl::Text> TotalCheckpoints, CurrentCheckpoints;
  rl::Ref<rl::GameObject> canvasBtn;
  rl::Ref<rl::GameObject> WinDial, LoseDial, PauseDialouge;
  rl::Ref<rl::GameObject> Loading_obj;
  rl::Ref<LoadingManager> Loading;
  rl::Ref<rl::kits::FollowCamera> cam;
  rl::Ref<rl::GameObject> Car;
  rl::Ref<rl::GameObject> cutscene;
  rl::Ref<rl::GameObject> thndr;
  rl::Ref<rl::Image> speedImg;
  std::vector<rl::Ref<rl::Sprite>> speedSprite;
  rl::Ref<rl::AudioSource> bgm, Win, Lose, ED;
  int boo = 0;

  static constexpr int kLevelCount = 15;
  static constexpr float kWinCutsceneSeconds = 3;

  void awake() override;
  void start() override;

  void starLevel();
  void boost();
  void Shooting();
  void Pause();
  void Resume();
  void Restart();
  void Menu();
  void Menu1();
  void NextLevel();
  rl::Routine GameOver(bool result);
  // Starts GameOver as the course does; a second end of the same level is refused (see the .cpp).
  void EndLevel(bool won);
  void thunder();
  void thunderOff();
  void EngineDown();
  void burn();

  // The stored level, and the plane to fly: each an index the content has (0 and an error when not).
  int level() const;
  int plane() const;
  PlaneWrapperScript* planeWrapper() const;

 private:
  void setSkyFor(int storedLevel);
  void loadThroughScreen(const std::string& scene);
  bool ended_ = false;  // GameOver has started for this level
};

}  // namespace game
