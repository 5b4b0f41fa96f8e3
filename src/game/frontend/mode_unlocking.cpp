/*
 * Compares stored level selections with fixed numbers whenever the component is enabled and sets
 * an unlock flag on a match. No flag is cleared here, so running it again takes nothing back.
 */
#include "game/frontend/mode_unlocking.h"

#include "engine/reflect.h"
#include "game/progress/keys.h"
#include "game/progress/player_prefs_controller.h"
#include "game/support.h"

namespace game {

void ModeUnlocking::onEnable() {
  auto& e = rl::engine();
  auto& s = e.store();
  e.platform.log.info("ModeUnlocking Called");
  // Each check stands alone: a result panel of any mode looks at every stored selection.
  if (_playerPrefsController* d = Data.get()) {
    // This is a test for equality, not a threshold: a stored 5 sets the multi flag, a 6 sets
    // nothing.
    if (s.getInt(d->_selectedLevelNo) == 5) s.setInt(keys::UnlockLevelMulti, 1);
    if (s.getInt(d->_selectedLevelNo) == 10) s.setInt(keys::UnlockLevelFree, 1);
  } else {
    MissingRef(*this, "ModeUnlocking", "Data (the settings asset)", "the career unlocks are skipped");
  }
  if (s.getInt(keys::SelectedLevelNoRamp) == 5) s.setInt(keys::UnlockLevelHurdle, 1);
  if (s.getInt(keys::SelectedFlyingLevel) == 4) s.setInt(keys::UnlockLevelTime, 1);
}

static const auto reg =
    rl::Reflect<ModeUnlocking, rl::Component>("ModeUnlocking").field("Data", &ModeUnlocking::Data);

}  // namespace game
