/*
 * Turns the run time kept by the GameManager into one to three stars and reveals them one after
 * another when the panel starts. It also sets which buttons the panel offers, from the selected
 * level and the free-ride flag in the store.
 */
#include "game/gameplay/stars_animations.h"

#include "engine/reflect.h"
#include "game/gameplay/game_manager.h"
#include "game/progress/keys.h"

namespace game {

int StarsAnimations::starsFor(float seconds) {
  if (seconds < 60) return 3;
  // A time of 119.9 earns 2 stars and 120 earns 1, as does NaN, which fails every comparison here.
  if (seconds > 60 && seconds < 120) return 2;
  return 1;
}

void StarsAnimations::start() {
  if (GameManager* gm = GameManager::instance.get())
    startRoutine("Star1", Star1(starsFor(gm->timePlayingGame)));
  else
    rl::engine().platform.log.error(
        "StarsAnimations: no GameManager to read the run's time from; no stars shown");

  auto& s = rl::engine().store();
  if (s.getInt(keys::SelectedLevelNoTimeTrial) >= 20 && nextButton) nextButton->setActive(false);
  if (s.getInt(keys::FreeMode) == 1) {
    // Free ride only goes on to its next level.
    if (nextButton1) nextButton1->setActive(true);
    // The list holds pointers to the members, so each Ref is tested in place and one left unset is
    // skipped.
    for (auto* b : {&nextButton2, &Home, &Restart})
      if (*b) (*b)->setActive(false);
  }
}

rl::Routine StarsAnimations::Star1(int count) {
  for (int i = 0; i < count; ++i) {
    // Real time: the game is frozen behind the result panel.
    co_await rl::realSeconds(0.5);
    // An index without a star image still costs its half second; the third star appears after 1.5
    // s.
    if (size_t(i) < star.size() && star[i]) star[i]->setActive(true);
  }
}

static const auto reg = rl::Reflect<StarsAnimations, rl::Component>("StarsAnimations")
                            .field("star", &StarsAnimations::star)
                            .field("nextButton", &StarsAnimations::nextButton)
                            .field("nextButton1", &StarsAnimations::nextButton1)
                            .field("nextButton2", &StarsAnimations::nextButton2)
                            .field("Home", &StarsAnimations::Home)
                            .field("Restart", &StarsAnimations::Restart)
                            .op("Star1", &StarsAnimations::Star1);

}  // namespace game
