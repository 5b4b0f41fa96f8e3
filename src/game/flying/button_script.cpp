/*
 * On stored level 14 the dialog hides Next and shows Home as it starts. Other levels leave both as
 * authored, and an unset reference is skipped.
 */
#include "game/flying/button_script.h"

#include "engine/reflect.h"
#include "game/progress/keys.h"

namespace game {

void ButtonScript::start() {
  if (engine().store().getInt(keys::SelectedFlyingLevel) != kLastFlyingLevel) return;
  if (rl::GameObject* n = Next.get()) n->setActive(false);
  if (rl::GameObject* h = Home.get()) h->setActive(true);
}

static const auto reg = rl::Reflect<ButtonScript, rl::Component>("ButtonScript")
                            .field("Next", &ButtonScript::Next)
                            .field("Home", &ButtonScript::Home);

}  // namespace game
