#pragma once
// The second controller of "GamePlay": the win and loss screens of every ground mode, the level reward,
// unlocking the next level, the way on (next level, menu, restart), pause and resume, and the touch
// controls shown and hidden together.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"
#include "game/progress/player_prefs_controller.h"

namespace rl {
class Text;
class AudioClip;
class AudioSource;
}  // namespace rl

namespace game {

class GameManager;

class UIManager : public rl::Component {
 public:
  static rl::Ref<UIManager> instance;

  std::vector<rl::Ref<rl::GameObject>> Controls;
  rl::Ref<rl::GameObject> PauseDialouge;
  rl::Ref<rl::GameObject> LoadingDialouge;
  rl::Ref<rl::GameObject> WinDialouge;
  rl::Ref<rl::GameObject> WinDialougett;
  rl::Ref<rl::GameObject> WinDialougerm;
  rl::Ref<rl::GameObject> WinDialougeHm;
  rl::Ref<rl::GameObject> LoseDialouge;
  rl::Ref<rl::GameObject> Next;
  rl::Ref<rl::Text> levelreward;
  rl::Ref<rl::Text> levelrewardTT;
  rl::Ref<rl::Text> levelrewardRM;
  rl::Ref<rl::Text> levelrewardHM;
  bool gameOverOnce = true;
  rl::Ref<_playerPrefsController> Data;
  Settings prefs() const { return {*this, "UIManager", Data.get()}; }
  rl::Ref<rl::AudioClip> winAud;
  rl::Ref<rl::AudioClip> loseAud;
  std::vector<rl::Ref<rl::AudioSource>> stopAudios;
  std::shared_ptr<rl::AsyncLoad> asyncOperation;  // not content: the load in progress
  rl::Ref<rl::GameObject> racewinPanel;
  rl::Ref<rl::GameObject> lap;
  rl::Ref<rl::GameObject> pos;

  void awake() override;

  // ---- result routines (win flag, delay in game seconds); started on the GameManager's object
  rl::Routine GameOverUI(bool W, float D);
  rl::Routine GameOverUItt(bool W, float D);
  rl::Routine GameOverUIrm(bool W, float D);
  rl::Routine GameOverUIHm(bool W, float D);

  // ---- unlocking
  void UnlockLevel();
  void UnlockLeveltt();
  void UnlockLevelRm();
  void UnlockLevelHm();

  // ---- the way on
  void NextLevel();
  void NextLeveltt();
  void NextLevelrm();
  void NextLevelHm();
  void Restart();
  void Menu();
  void Pause();
  void Resume();
  void DisableAllControls();
  void EnableAllControls();
  rl::Routine Loading(std::string sceneName);
  rl::Routine Loadingtt(std::string sceneName);
  rl::Routine Loadingrm(std::string sceneName);

 private:
  enum class Family { Career, TimeTrial, Ramp, Hurdle };
  rl::Routine resultRoutine(Family f, bool W, float D);
  rl::Routine loadRoutine(std::string sceneName);
  void setReturnFlags(const char* on) const;
  void setAllAudioSources(bool on) const;
  void muteStopAudios(bool on) const;
  static rl::GameObject* levelList(const GameManager& gm, Family f);  // the mode's level objects
  static void hideNextOf(const rl::Ref<rl::GameObject>& panel);       // the panel's own next button
};

}  // namespace game
