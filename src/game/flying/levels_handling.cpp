/*
 * Runs one level's course: start shows the first ring and starts a one-second clock, and
 * nextCheckpoint moves the course on as rings are passed. currentCHK holds the progress, and
 * currentRing reads the next target from it. Both endings stop the clock before they call EndLevel
 * on the scene's manager, which also owns the labels written here.
 */
#include "game/flying/levels_handling.h"

#include "engine/audio.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/flying/flying_mode_manager.h"
#include "game/flying/unset_references.h"
#include "game/progress/keys.h"

namespace game {

namespace {
// The member pointer picks which of the manager's labels to write. With no manager, or with that
// label left empty, the text is dropped and the course carries on.
void setText(rl::Ref<rl::Text> FlyingModeManager::*field, std::string s) {
  FlyingModeManager* m = FlyingModeManager::inst.get();
  if (rl::Text* t = m ? (m->*field).get() : nullptr) t->text = std::move(s);
}
}  // namespace

rl::GameObject* LevelsHandling::currentRing() const {
  return currentCHK >= 0 && size_t(currentCHK) < checkpoints.size() ? checkpoints[size_t(currentCHK)].get()
                                                                    : nullptr;
}

void LevelsHandling::start() {
  const int count = int(checkpoints.size());
  currentCHK = 0;
  if (count == 0)
    engine().platform.log.error(
        "LevelsHandling '" + gameObject()->name() +
        "': checkpoints lists no rings, so the level cannot be won; add its rings in flying order");
  else
    SetShown(checkpoints[0], true);
  setText(&FlyingModeManager::TotalCheckpoints, rl::plainInt(count));
  invokeRepeating("TimerDown", 1, 1);
}

// index is the count of rings passed, which is also the index of the next ring. With 10 rings, 3
// hides ring 2 and shows ring 3, while 10 hides ring 9 and wins.
void LevelsHandling::nextCheckpoint(int index) {
  const int count = int(checkpoints.size());
  if (index - 1 >= 0 && index - 1 < count) SetShown(checkpoints[size_t(index - 1)], false);
  if (index < count) {
    if (index >= 0) SetShown(checkpoints[size_t(index)], true);
  } else {
    // The level is won: the clock stops here, so running out of time during the win cut-scene
    // cannot turn the win into a loss.
    cancelInvoke("TimerDown");
    if (FlyingModeManager* m = FlyingModeManager::inst.get()) m->EndLevel(true);
  }
  setText(&FlyingModeManager::CurrentCheckpoints, rl::plainInt(index));
  if (rl::AudioSource* s = chkL.get()) s->play();
  // After the last ring this equals the ring count, so currentRing returns null.
  currentCHK = index;
  if (engine().store().getInt(keys::SelectedFlyingLevel) == kPlanetLevel) SetShown(Planet, false);
}

void LevelsHandling::TimerDown() {
  // The test comes before the subtraction, so 0 stays on display for a full second. A CountDown of
  // 180 loses on the 181st tick.
  if (CountDown <= 0) {
    cancelInvoke("TimerDown");
    if (FlyingModeManager* m = FlyingModeManager::inst.get()) m->EndLevel(false);
    return;
  }
  CountDown -= 1;
  // For example, 65 seconds left reads "01 : 05".
  const int seconds = CountDown % 60;
  const int minutes = CountDown / 60;
  setText(&FlyingModeManager::Timer,
          "0" + rl::plainInt(minutes) + " : " + (seconds < 10 ? "0" : "") + rl::plainInt(seconds));
}

static const auto reg = rl::Reflect<LevelsHandling, rl::Component>("LevelsHandling")
                            .field("checkpoints", &LevelsHandling::checkpoints)
                            .field("CountDown", &LevelsHandling::CountDown)
                            .field("currentCHK", &LevelsHandling::currentCHK)
                            .field("chkL", &LevelsHandling::chkL)
                            .field("Planet", &LevelsHandling::Planet)
                            .field("levelReward", &LevelsHandling::levelReward)
                            .op("nextCheckpoint", &LevelsHandling::nextCheckpoint)
                            .op("TimerDown", &LevelsHandling::TimerDown);

}  // namespace game
