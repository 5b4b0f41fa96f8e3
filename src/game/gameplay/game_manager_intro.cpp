// GameManager's intro: the level animation, the typed mission box and the 3-2-1 countdown.
#include "engine/audio.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/gameplay/game_manager_parts.h"
#include "game/gameplay/gamewin_trigger.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/keys.h"
#include "game/support.h"
#include "kits/analytics/analytics.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace game {

using namespace gm_parts;

// Intro, mission box and countdown

rl::Routine GameManager::LevelAnims() {
  // Without level stats there is neither a mission text nor a scene list, so the routine ends
  // before it touches the ok button or the pause button.
  if (!levelStats) co_return;
  // The typing is started as its own routine and not awaited, so the text fills in while the
  // scenes below play.
  startRoutine("Typer", Typer(levelStats->missionText));

  if (levelStats && !levelStats->animScene.empty()) {
    // Both lists are copied because the loop waits between steps: the indices stay valid even if
    // levelStats changes or goes away meanwhile.
    const std::vector<rl::Ref<rl::GameObject>> scenes = levelStats->animScene;
    const std::vector<float> times = levelStats->scenesTime;
    if (times.size() < scenes.size())
      log().error("LevelStats '" + levelStats->gameObject()->name() + "': scenesTime has " +
                  std::to_string(times.size()) + " entries for " + std::to_string(scenes.size()) +
                  " animScene objects; the missing ones last 0 s");
    // One scene object shows at a time, each hidden before the next appears. With three scenes and
    // times {2, 1.5}, the first lasts 2 s, the second 1.5 s and the third 0 s.
    for (size_t i = 0; i < scenes.size(); ++i) {
      setShown(scenes[i], true);
      co_await rl::seconds(i < times.size() ? times[i] : 0.0);
      setShown(scenes[i], false);
    }
    // Only the career and free-ride setups set activeLevel; in the other modes there is nothing to hide.
    if (rl::GameObject* level = activeLevel.get())
      if (rl::GameObject* first = level->child(0)) first->setActive(false);
  }

  // levelStats is tested again because the waits above may have outlived it. The button becomes
  // pressable after the last scene, so the player cannot confirm the mission while the scenes run.
  if (levelStats)
    if (rl::GameObject* ok = levelStats->okbtn.get())
      if (auto* button = ok->get<rl::Button>()) button->interactable = true;
  setShown(pauseButton, true);
}

namespace {
// One character of UTF-8 text: the lead byte and its continuation bytes, so a typed letter is never
// split into half a character.
size_t charLength(const std::string& s, size_t i) {
  // Counting starts at 1, so the result is at least 1 and Typer's loop moves on even from a stray
  // continuation byte. For the two bytes C3 A9, A9 & C0 gives 80, so the length is 2; a plain
  // ASCII letter gives 1.
  size_t n = 1;
  while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}
}  // namespace

// Types the text at 0.04 s a character, so 50 characters take about 2 s. The text is taken by
// value because the routine goes on reading it after the call that started it has returned.
// Letters are appended to whatever missionText already holds.
rl::Routine GameManager::Typer(std::string instruction) {
  setShown(missionInstructionBox, true);
  co_await rl::seconds(0.04);
  for (size_t i = 0; i < instruction.size();) {
    const size_t n = charLength(instruction, i);
    if (rl::Text* text = missionText.get()) {
      if (auto* sound = text->gameObject()->get<rl::AudioSource>()) sound->play();
      text->text += instruction.substr(i, n);
    }
    // The index advances by whole characters even when there is no missionText, so the loop still
    // ends.
    i += n;
    co_await rl::seconds(0.04);
  }
}

// Leaves the mission box and starts play. StartLevel must come before StartTimer, which hands on
// the targetTime that StartLevel has just copied from the level.
void GameManager::DeactiveMissionDialog() {
  setShown(vhcCanvaslevel, true);
  setShown(missionInstructionBox, false);
  setShown(Pressuehorn, true);
  StartLevel();
  StartTimer();
  startRoutine("IntroCountDown", IntroCountDown());
}

// With no level stats, targetTime keeps its earlier value.
void GameManager::StartLevel() {
  if (levelStats) targetTime = levelStats->time;
}

// Levels flagged unlimttedTime leave the timer unstarted, whatever targetTime holds.
void GameManager::StartTimer() {
  if (!levelStats || levelStats->unlimttedTime) return;
  if (Timer* t = timerRef.get()) t->StartTimer(targetTime);
}

// Swaps the vehicle camera for the intro camera and hides the controls during four steps of 2 s,
// then restores both. StartTheGame turns true after the last step, about 8 s in.
rl::Routine GameManager::IntroCountDown() {
  setShown(VhcControls_, false);
  if (rl::Camera* cam = Vhc_Camera.get()) cam->setEnabled(false);
  if (rl::GameObject* intro = IntroCamera.get()) {
    // As a child of the vehicle, the intro camera moves along with it.
    if (rl::GameObject* player = activePlayer.get()) intro->setParent(player);
    intro->setActive(true);
  }

  // Each list has its own bounds check, so a short one just leaves its step without that picture
  // or sound. With three SmallImages, step 3 shows the big image alone and still lasts 2 s.
  for (size_t k = 0; k < 4; ++k) {
    TurnOFF_All();
    if (k < BigImages.size()) setShown(BigImages[k], true);
    if (k < SmallImages.size()) setShown(SmallImages[k], true);
    rl::AudioSource* voice = Voice.get();
    if (voice && k < CountSounds.size()) {
      voice->clip = CountSounds[k];
      voice->play();
    }
    co_await rl::seconds(2.0);
  }

  setShown(IntroCamera, false);
  if (rl::Camera* cam = Vhc_Camera.get()) cam->setEnabled(true);
  TurnOFF_All();
  setShown(VhcControls_, true);
  StartTheGame = true;
}

void GameManager::TurnOFF_All() {
  for (size_t i = 0; i < BigImages.size(); ++i) {
    setShown(BigImages[i], false);
    if (i < SmallImages.size()) setShown(SmallImages[i], false);
  }
}

// Takes one frame's time off the time-trial clock, so it has to be called once a frame.
void GameManager::countDownFunction() {
  if (store().getInt(keys::TimeTrialMode) != 1) return;
  GamewinTrigger* finish = rl::engine().findObjectOfType<GamewinTrigger>();
  // The finish holds the stop flag: EndGame_Time clears countdownStop, and from then on the clock
  // stands still. Without a finish in the scene it does not run either.
  if (!finish || !finish->countdownStop) return;

  countdownTime -= rl::engine().time.deltaTime;
  rl::Text* text = countdownTimeText.get();
  if (text) text->text = rl::plainInt(rl::roundToInt(countdownTime));
  // The colour tests the unrounded value, so at 10.4 the text already reads 10 but turns red only
  // once the clock reaches 10.
  if (countdownTime <= 10 && text) {
    text->text = rl::plainInt(rl::roundToInt(countdownTime));
    text->color = rl::Color(1, 0, 0, 1);
  }
  if (countdownTime <= 0) {
    // Time is frozen from here on, so this repeats every frame until the scene changes.
    if (GameManager* gm = instance.get()) setShown(gm->LevelFail_Panel, true);
    setShown(gameplay1audio, false);
    setShown(gameplay2audio, false);
    hidePlayerAudio();
    rl::engine().time.timeScale = 0;
  }
}

}  // namespace game
