/*
 * Copies one integer from the progress store to a text widget at start; with no key or no text
 * widget it does nothing.
 */
#include "game/progress/get_pref_value.h"

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"

namespace game {

void GetPrefValue::start() {
  if (prefString.empty()) return;
  if (auto* text = gameObject()->get<rl::Text>())
    text->text = rl::plainInt(rl::engine().store().getInt(prefString));
}

static const auto reg =
    rl::Reflect<GetPrefValue, rl::Component>("GetPrefValue").field("prefString", &GetPrefValue::prefString);

}  // namespace game
