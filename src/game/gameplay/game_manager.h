#pragma once
// The controller of the "GamePlay" scene: reads the mode flags, sets up the chosen level, runs the
// intro and countdown, the time-trial clock, and takes the win and loss reports of the level.
//
// One class, one file per concern: game_manager.cpp (start-up, mode dispatch, settings and the
// registration), game_manager_levels.cpp (the level setups), game_manager_intro.cpp (intro, mission
// box and countdown) and game_manager_results.cpp (win and loss reports).
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"
#include "game/gameplay/level_stats.h"
#include "game/gameplay/timer.h"
#include "game/progress/player_prefs_controller.h"

namespace rl {
// Forward declarations are enough here because the class holds these types only through Ref and
// raw pointers. A source file that calls their members needs the full definitions.
class Text;
class Slider;
class AudioSource;
class AudioClip;
class Material;
class Camera;
}  // namespace rl

namespace game {

class GameManager : public rl::Component {
 public:
  // One slot shared by the whole program, not one per object, so a later assignment replaces the
  // earlier reference.
  static rl::Ref<GameManager> instance;

  // ---- mode containers
  rl::Ref<rl::GameObject> Levels;
  rl::Ref<rl::GameObject> timeTrialLevels;
  rl::Ref<rl::GameObject> RampModeLevels;
  rl::Ref<rl::GameObject> HurdleLevels;
  rl::Ref<rl::GameObject> NewfreeModeLevels;
  rl::Ref<rl::GameObject> freeModeLevels;
  rl::Ref<rl::GameObject> MultiplayerTrack;
  rl::Ref<rl::GameObject> MultiplayerTrack1;
  rl::Ref<rl::GameObject> multiPlayerMode;
  rl::Ref<rl::GameObject> levelMode;
  rl::Ref<rl::GameObject> fxCamera;
  rl::Ref<rl::Text> myraceReward;  // the race results panel's reward figure

  // ---- current level
  rl::Ref<rl::GameObject> activeLevel;
  rl::Ref<rl::GameObject> activeLeveltt;
  rl::Ref<rl::GameObject> activeLevelrm;
  rl::Ref<rl::GameObject> activeLevelHm;
  rl::Ref<LevelStats> levelStats;
  // Each numbered mode has its own counter beside its own activeLevel reference, so changing one
  // leaves the others as they were.
  int levelNo = 0;
  int levelnotimeTrial = 0;
  int levelnoRamp = 0;
  int levelnoHurdle = 0;

  // ---- player
  std::vector<rl::Ref<rl::GameObject>> vehicles;
  rl::Ref<rl::GameObject> activePlayer;
  rl::Ref<rl::GameObject> CheckPoint;
  rl::Ref<rl::GameObject> LastPosition;
  rl::Ref<rl::GameObject> SkidAnimation;  // template of the finish marker

  // ---- counters
  float timePlayingGame = 0;
  float targetTime = 0;
  float countdownTime = 0;
  float playerHealth = 0;
  // Starts true, unlike StartTheGame below, so a fresh object already has this flag set.
  bool deadOnce = true;
  bool StartTheGame = false;
  int Ind = 0;

  // ---- screen elements
  rl::Ref<rl::GameObject> levelNumber;
  rl::Ref<rl::Text> levelnotxt;
  rl::Ref<rl::Text> levelnotxt1;
  rl::Ref<rl::GameObject> countdownimg;
  rl::Ref<rl::Text> countdownTimeText;
  rl::Ref<rl::GameObject> timeBase;
  rl::Ref<rl::Slider> HealthSlider;
  rl::Ref<rl::GameObject> healthImage1;
  rl::Ref<rl::GameObject> healthImage2;
  rl::Ref<rl::GameObject> healthImage3;
  rl::Ref<rl::GameObject> pauseButton;
  rl::Ref<rl::GameObject> missionInstructionBox;
  rl::Ref<rl::Text> missionText;  // its object carries the typing sound
  rl::Ref<rl::Text> coinsText;
  rl::Ref<rl::Text> gemsText;
  rl::Ref<rl::Text> currencyText;
  rl::Ref<rl::Text> timeText;
  rl::Ref<rl::Text> timeText1;
  rl::Ref<rl::Text> timeTextRamp;
  rl::Ref<rl::Text> timeTextHurdle;
  rl::Ref<rl::GameObject> settingpanel;
  rl::Ref<rl::Slider> soundsVol;
  rl::Ref<rl::Slider> SenstivityVol;
  rl::Ref<rl::GameObject> LevelFail_Panel;
  rl::Ref<rl::GameObject> PositionSaved;
  // Two independent lists: nothing in their types keeps the lengths equal, so an index valid in
  // one must be checked against the other.
  std::vector<rl::Ref<rl::GameObject>> BigImages;
  std::vector<rl::Ref<rl::GameObject>> SmallImages;
  rl::Ref<rl::GameObject> vhcCanvaslevel;
  rl::Ref<rl::GameObject> VhcControls_;
  rl::Ref<rl::GameObject> Pressuehorn;
  rl::Ref<rl::GameObject> levelnoui;
  rl::Ref<rl::GameObject> gems;
  rl::Ref<rl::GameObject> startEndRefrence;
  rl::Ref<rl::GameObject> IntroCamera;
  rl::Ref<rl::Camera> Vhc_Camera;

  // ---- audio
  rl::Ref<rl::AudioSource> myAudio;
  rl::Ref<rl::AudioSource> _audio;
  rl::Ref<rl::AudioSource> Voice;
  std::vector<rl::Ref<rl::AudioClip>> CountSounds;
  rl::Ref<rl::AudioSource> MusicPlayer;
  std::vector<rl::Ref<rl::AudioClip>> MusicList;
  rl::Ref<rl::GameObject> gameplay1audio;
  rl::Ref<rl::GameObject> gameplay2audio;

  // ---- weather
  rl::Ref<rl::GameObject> SnowParticle;
  rl::Ref<rl::GameObject> RainParticle;
  rl::Ref<rl::Material> skybox2;
  rl::Ref<rl::Material> skybox3;
  // Differs from skybox3 only in its capital letter. Both have the same type, so swapping them
  // still compiles.
  rl::Ref<rl::Material> Skybox3;

  // ---- other
  rl::Ref<_playerPrefsController> Data;
  Settings prefs() const { return {*this, "GameManager", Data.get()}; }
  rl::Ref<Timer> timerRef;
  std::vector<rl::Ref<rl::GameObject>> particals;

  // ---- lifecycle
  void awake() override;
  void onEnable() override;
  void update() override;

  // ---- mode dispatch and level setup
  void CheckPlayModes();
  void SetLevelData();
  void SetLevelDataTimeTial();
  void SetLevelDataRampMode();
  void SetLevelDataHurdleMode();
  // Unlike the four setups above, this one has no activeLevel reference or level number of its own
  // in the class.
  void SetLevelDatafm();

  // ---- settings, music and buttons
  void setSounds(rl::Slider* slider);
  void setSenstivity(rl::Slider* slider);
  void _ChangeMusic();
  void OnClickSeetingsButton();
  void OnClickSeetingsButtonCross();
  void activeNosPartical();
  void resetPlayer();
  void _playSound(rl::AudioClip* clip);

  // ---- level flow
  rl::Routine LevelAnims();
  // The text is taken by value, giving the routine its own copy that does not depend on the
  // caller's string staying alive.
  rl::Routine Typer(std::string instruction);
  void DeactiveMissionDialog();
  void StartLevel();
  void StartTimer();
  rl::Routine IntroCountDown();
  void TurnOFF_All();
  void countDownFunction();

  // ---- win and loss reports
  void UpdateObjective();
  void UpdateObjectivett();
  void ReducePlayerHealth(float damage);
  void callLevelFailed();
};

}  // namespace game
