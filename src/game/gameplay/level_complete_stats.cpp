/*
 * Pays the level-complete coin bonus when its panel starts, lights the stars and shows the amount.
 */
#include "game/gameplay/level_complete_stats.h"

#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/progress/keys.h"

namespace game {

void LevelCompleteStats::start() {
  // Lights at most three stars; a shorter list or an empty slot is fine.
  for (size_t i = 0; i < Stars.size() && i < 3; ++i)
    if (Stars[i]) Stars[i]->setActive(true);

  auto& s = rl::engine().store();
  // The flying selection is never cleared, so any flying level ever chosen makes this the small bonus.
  const bool flying = s.getInt(keys::SelectedFlyingLevel) != 0;
  // The coins paid are fixed here, while the text below shows the fields a and b. Changing a or b
  // alters the figure on screen but not the payment, so keep them in step.
  s.addInt(keys::TotalCoins, flying ? 100 : 1000);
  if (levelCOin_text) levelCOin_text->text = rl::plainInt(flying ? a : b);

  if (s.getInt(keys::Mode) == 0 && CareerReward) CareerReward->setActive(true);
}

static const auto reg = rl::Reflect<LevelCompleteStats, rl::Component>("LevelCompleteStats")
                            .field("Stars", &LevelCompleteStats::Stars)
                            .field("levelCOin_text", &LevelCompleteStats::levelCOin_text)
                            .field("CareerReward", &LevelCompleteStats::CareerReward)
                            .field("a", &LevelCompleteStats::a)
                            .field("b", &LevelCompleteStats::b);

}  // namespace game
