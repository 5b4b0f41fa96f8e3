/*
 * Takes the player from the tier menu to a tier's screen in exchange for coins. The three tier
 * methods, called directly or through ModesSelection, end in chooseTier, which checks the balance,
 * opens the screen, takes the fee, has the screen's EasyMode set up the opponents and records the
 * tier for the race. The EasyMode components draw from the name list loaded here, so it has to be
 * filled before a tier is chosen. A second, single-opponent path with its own gauge and name label
 * works on this component's own v and flag.
 */
#include "game/multiplayer/multiplayer_mode_selection.h"

#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/multiplayer/easy_mode.h"
#include "game/multiplayer/gauge_fill.h"
#include "game/multiplayer/racer_names.h"
#include "game/progress/keys.h"
#include "game/support.h"

namespace game {

namespace {
// Content may leave a reference unset; such an object is skipped.
void show(const rl::Ref<rl::GameObject>& g, bool on) {
  if (g) g->setActive(on);
}
}  // namespace

// A list that already has names is kept; calling LoadRacerNames directly runs the load regardless.
void MultiplayerModeSelection::start() {
  if (opponentNamesList.empty()) LoadRacerNames();
}

void MultiplayerModeSelection::LoadRacerNames() {
  // When the resource can't be found, opponentNames keeps its earlier text.
  if (auto text = rl::engine().platform.textResource("RacerNames")) opponentNames = *text;
  LoadRacerNamesInto(opponentNamesList, &nameReader);
}

void MultiplayerModeSelection::ModesSelection(int i) {
  switch (i) {
    case 0:
      EasyMode();
      break;
    case 1:
      MediumMode();
      break;
    case 2:
      ExpertMode();
      break;
    // An index outside 0 to 2 does nothing: no fee is taken and no screen opens.
    default:
      break;
  }
}

void MultiplayerModeSelection::EasyMode() {
  chooseTier(0, easyModePrice);
}
void MultiplayerModeSelection::MediumMode() {
  chooseTier(1, MediumModePrice);
}
void MultiplayerModeSelection::ExpertMode() {
  chooseTier(2, ExpertModePrice);
}

// Coins equal to the fee are enough: 500 coins with a fee of 500 leave 0. With too few, the dialog
// is all that changes; the balance, the screens and the stored tier stay as they were.
void MultiplayerModeSelection::chooseTier(int tier, int fee) {
  const int coins = store().getInt(keys::TotalCoins);
  if (coins < fee) {
    show(NoCoinsDialog, true);
    return;
  }
  // ModesScreen may be shorter than the tier number or hold an empty entry; both give a null
  // screen, handled below.
  rl::GameObject* screen = size_t(tier) < ModesScreen.size() ? ModesScreen[size_t(tier)].get() : nullptr;
  if (screen) screen->setActive(true);
  store().setInt(keys::TotalCoins, coins - fee);
  // The type needs its game:: prefix because inside this class plain EasyMode means the member
  // function. The tier decides which method runs, so one component type serves all three screens.
  if (game::EasyMode* m = screen ? screen->get<game::EasyMode>() : nullptr) {
    if (tier == 0) m->_EasyMode();
    if (tier == 1) m->_MediumMode();
    if (tier == 2) m->_ExpertMode();
  } else {
    rl::engine().platform.log.warning(
        "MultiplayerModeSelection: tier " + std::to_string(tier) +
        " has no screen with an EasyMode in ModesScreen; no opponents are drawn");
  }
  show(MultiplayerModeScreen, false);
  // The tier is written under two keys, mmMode and MM, and both must get the same number.
  store().setInt(keys::mmMode, tier);
  // The race is the tier shown and paid for: its rivals and its reward follow "MM", which a fee paid
  // earlier on the menu's own panel may have left at another tier.
  store().setInt(keys::MM, tier);
}

// Picks one name from the whole list for the single-opponent label. It is stored under the bare
// OpponentName key, whereas the tier screens add a slot number to that key.
void MultiplayerModeSelection::UserName() {
  if (opponentNamesList.empty()) {
    rl::engine().platform.log.warning("MultiplayerModeSelection: no racer names to draw from");
    return;
  }
  const std::string& name =
      opponentNamesList[size_t(rl::engine().platform.random.range(0, int(opponentNamesList.size())))];
  if (PlayerName) PlayerName->text = name;
  store().setString(keys::OpponentName, name);
}

// From an empty gauge the fill takes about a hundred steps of 0.022 s, a little over 2 s. Since v
// stays full afterwards, a second run settles right after its first wait. Unlike the tier screens'
// gauges, it plays no sound.
rl::Routine MultiplayerModeSelection::OpponentPlayerProfile() {
  co_await rl::seconds(0.022);
  while (!StepGauge(v, flag).settle) {
    if (OpponentProfile) OpponentProfile->value = v;
    co_await rl::seconds(0.022);
  }
  if (OpponentProfile) OpponentProfile->value = value;
  rl::engine().platform.log.info("Opponent player Profile");
  // The method is given by its name as a string, so a rename has to change this call and the op
  // registered below together.
  invoke("StartGamePlay", 1.1f);
}

void MultiplayerModeSelection::StartGamePlay() {
  rl::engine().platform.log.info("Start gameplay");
  stopAllRoutines();
}

// The dialog closes from a routine a moment later, not within this call.
void MultiplayerModeSelection::Close_NoCoins() {
  startRoutine("closeNoCoins", closeNoCoins());
}

rl::Routine MultiplayerModeSelection::closeNoCoins() {
  co_await rl::seconds(0.002);
  show(NoCoinsDialog, false);
}

// Only the screens are switched: the fee already taken and the stored tier remain. Every tier
// screen is hidden, so it doesn't matter which one was open.
void MultiplayerModeSelection::BackToModeSelection() {
  show(MultiplayerModeScreen, true);
  for (auto& s : ModesScreen) show(s, false);
}

void MultiplayerModeSelection::NextButtonPressed() {
  // The screen's next button is wired but has nothing to do: the race is started from the menu.
}

namespace {
const auto reg = rl::Reflect<MultiplayerModeSelection, rl::Component>("MultiplayerModeSelection")
                     .field("easyModePrice", &MultiplayerModeSelection::easyModePrice)
                     .field("MediumModePrice", &MultiplayerModeSelection::MediumModePrice)
                     .field("ExpertModePrice", &MultiplayerModeSelection::ExpertModePrice)
                     .field("MultiplayerModeScreen", &MultiplayerModeSelection::MultiplayerModeScreen)
                     .field("ModesScreen", &MultiplayerModeSelection::ModesScreen)
                     .field("OpponentProfile", &MultiplayerModeSelection::OpponentProfile)
                     .field("value", &MultiplayerModeSelection::value)
                     .field("v", &MultiplayerModeSelection::v)
                     .field("flag", &MultiplayerModeSelection::flag)
                     .field("PlayerName", &MultiplayerModeSelection::PlayerName)
                     .field("opponentNames", &MultiplayerModeSelection::opponentNames)
                     .field("nameReader", &MultiplayerModeSelection::nameReader)
                     .field("opponentNamesList", &MultiplayerModeSelection::opponentNamesList)
                     .field("NoCoinsDialog", &MultiplayerModeSelection::NoCoinsDialog)
                     .op("LoadRacerNames", &MultiplayerModeSelection::LoadRacerNames)
                     .op("ModesSelection", &MultiplayerModeSelection::ModesSelection)
                     .op("EasyMode", &MultiplayerModeSelection::EasyMode)
                     .op("MediumMode", &MultiplayerModeSelection::MediumMode)
                     .op("ExpertMode", &MultiplayerModeSelection::ExpertMode)
                     .op("UserName", &MultiplayerModeSelection::UserName)
                     .op("OpponentPlayerProfile", &MultiplayerModeSelection::OpponentPlayerProfile)
                     .op("StartGamePlay", &MultiplayerModeSelection::StartGamePlay)
                     .op("Close_NoCoins", &MultiplayerModeSelection::Close_NoCoins)
                     .op("BackToModeSelection", &MultiplayerModeSelection::BackToModeSelection)
                     .op("NextButtonPressed", &MultiplayerModeSelection::NextButtonPressed);
}  // namespace

}  // namespace game
