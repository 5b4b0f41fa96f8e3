/*
 * Writes the stored coin total to the label at start, without decimals; the component does not
 * follow later changes to the total.
 */
#include "game/riding/get_coins.h"

#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/progress/keys.h"

namespace game {

void GetCoins::start() {
  if (coinsText) coinsText->text = rl::formatFixed(rl::engine().store().getInt(keys::TotalCoins), 0);
}

static const auto reg =
    rl::Reflect<GetCoins, rl::Component>("GetCoins").field("coinsText", &GetCoins::coinsText);

}  // namespace game
