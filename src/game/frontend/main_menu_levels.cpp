// The menu's six level lists: refresh, choice, confirmation.
#include "engine/format.h"
#include "engine/ui.h"
#include "game/frontend/main_menu_script.h"
#include "game/progress/keys.h"
#include "game/support.h"

namespace game {

namespace {
// Element 1 (decoration) and element 2 (lock marker) of every level button from `first` on.
void clearMarkers(rl::GameObject* container, size_t first) {
  // Starting at 1 leaves the container's first child alone: with eight children, first = 1 treats
  // children 1 to 7. A container with no more than first children is left as it is.
  for (size_t i = first; i < container->childCount(); ++i) {
    rl::GameObject* button = container->child(i);
    // Hiding element 2 has an effect beyond looks in the career list, where _selectThelevel takes
    // a visible marker to mean that the level is locked.
    for (size_t e : {size_t(1), size_t(2)})
      if (rl::GameObject* g = button->child(e)) g->setActive(false);
  }
}
}  // namespace

// The time-trial, ramp, flying, free-ride and hurdle lists work alike; the career list has its own rules.
struct MainMenuScript::LevelList {
  // Describes one list so that refreshList and selectInList can serve all five. The pointers to
  // members are resolved against the running menu object, and the plain strings beside them serve
  // only for log messages.
  const char* name;
  rl::Ref<rl::GameObject> MainMenuScript::*container;
  const char* containerField;
  std::vector<rl::Ref<rl::GameObject>> MainMenuScript::*highlights;
  const char* highlightsField;
  rl::Ref<rl::GameObject> MainMenuScript::*confirm;
  const char* unlockedKey;
  const char* selectedKey;
  bool oneBased;  // level n is child n (else child n + 1) and highlight n - 1 (else n)
};

using M = MainMenuScript;

// The # operator turns each field name into its log string, so the text in a warning follows the
// field when it is renamed. The arguments must be bare member names, since M:: is put in front of
// them.
#define LIST(name, container, highlights, confirm, unlocked, selected, oneBased) \
  { name, &M::container, #container, &M::highlights, #highlights, &M::confirm, unlocked, selected, oneBased }

const M::LevelList M::kTimeTrialList = LIST("time trial", _Levelstt, hoverImg1, PlayButtontt,
                                            keys::UnlockedLevelNott, keys::SelectedLevelNoTimeTrial, true);
const M::LevelList M::kRampList = LIST("ramp", _LevelsRm, hoverImg2, PlayButtonrm, keys::UnlockedLevelNoRm,
                                       keys::SelectedLevelNoRamp, true);
const M::LevelList M::kFlyingList = LIST("flying", _Levelsfm, hoverImg3, PlayButtonfly,
                                         keys::UnlockedFlyingLevels, keys::SelectedFlyingLevel, false);
const M::LevelList M::kFreeRideList = LIST("free ride", _LevelsFree, hoverImg4, PlayButtonfree,
                                           keys::UnlockedLevelFreeMode, keys::LevelsNewFreeMode, false);
const M::LevelList M::kHurdleList = LIST("hurdle", _LevelsHm, hoverImg5, PlayButtonHurdle,
                                         keys::UnlockedLevelHurdleMode, keys::LevelsHurdleMode, false);
#undef LIST

// ---------------------------------------------------------------------------------------------
// Refresh

void MainMenuScript::refreshList(const LevelList& l) {
  // The 0-based lists need no such default: an unlocked value of 0 already admits level 0 in
  // selectInList. The defaults are written before the container is looked up, so they are stored
  // even when the list object is missing.
  if (l.oneBased) {
    // The 1-based lists open on level 1 of a fresh install.
    if (store().getInt(l.unlockedKey) == 0) store().setInt(l.unlockedKey, 1);
    if (store().getInt(l.selectedKey) == 0) store().setInt(l.selectedKey, 1);
  }
  rl::GameObject* container = (this->*l.container).get();
  if (!container) {
    MissingRef(*this, "MainMenuScript", std::string(l.containerField) + " (the " + l.name + " list)");
    return;
  }
  // Matches the numbering of each kind of list: in a 0-based list level 0 is child 1, so child 0
  // is not a level button and is passed over.
  clearMarkers(container, l.oneBased ? 0 : 1);
}

void MainMenuScript::_activeLevelSelection() {
  // The career list keeps its progress in the prefs asset rather than under store keys. Only the
  // unlocked level gets a default here, as _selectThelevel turns a choice of 0 into 1 by itself.
  if (prefs().getInt(&_playerPrefsController::_unlockedLevelNo) == 0)
    prefs().setInt(&_playerPrefsController::_unlockedLevelNo, 1);
  if (rl::GameObject* container = _Levels.get())
    clearMarkers(container, 0);
  else
    MissingRef(*this, "MainMenuScript", "_Levels (the career list)");
}

void MainMenuScript::_activeLevelSelectiontt() {
  refreshList(kTimeTrialList);
}

void MainMenuScript::_activeLevelSelectionrm() {
  refreshList(kRampList);
  log().error("Mode flags at the ramp list: LevelMode " + rl::plainInt(store().getInt(keys::LevelMode)) +
              ", TimeTrialMode " + rl::plainInt(store().getInt(keys::TimeTrialMode)) + ", RampMode " +
              rl::plainInt(store().getInt(keys::RampMode)) + ", HurdleMode " +
              rl::plainInt(store().getInt(keys::HurdleMode)) + ", FreeMode " +
              rl::plainInt(store().getInt(keys::FreeMode)));
}

void MainMenuScript::_activeLevelSelectionfly() {
  refreshList(kFlyingList);
}

void MainMenuScript::_activeLevelSelectionFreemode() {
  refreshList(kFreeRideList);
}

void MainMenuScript::_activeLevelSelectionHurdle() {
  refreshList(kHurdleList);
}

// ---------------------------------------------------------------------------------------------
// Choosing a level

void MainMenuScript::_selectThelevel(int level) {
  if (rl::GameObject* g = entry(hoverImg, 0, "hoverImg")) g->setActive(true);
  // Levels 0 and 1 both select level 1; from there on career levels count from 1.
  const int s = level == 0 ? 1 : level;
  // Stored before the lock is looked at, so a locked level is recorded too. What holds the player
  // back is the confirm button, which is made not interactable below.
  prefs().setInt(&_playerPrefsController::_selectLevelNo, s);

  // A level is locked while its lock marker is on screen (a marker inside a hidden list is not); a
  // level without a button has no marker to show.
  rl::GameObject* button = _Levels && s >= 0 ? _Levels->child(size_t(s)) : nullptr;
  rl::GameObject* marker = button ? button->child(2) : nullptr;
  // Two things about the same object: interactable decides whether it can be pressed, while the
  // show call near the end makes it visible for locked and open levels alike.
  rl::Button* confirm = _selectLevelButton ? _selectLevelButton->get<rl::Button>() : nullptr;
  if (marker && marker->activeInHierarchy()) {
    if (confirm) confirm->interactable = false;
  } else {
    if (confirm) confirm->interactable = true;
    // Highlights count from 0 and career levels from 1, so level 3 lights entry 2.
    showOnly(hoverImg, s - 1, "hoverImg");
  }

  if (rl::Text* t = _levelsDescriptionText.get()) {
    if (s >= 0 && size_t(s) < _levelsDescription.size())
      t->text = _levelsDescription[size_t(s)];
    else
      log().warning("MainMenuScript '" + gameObject()->name() + "': _levelsDescription has no entry " +
                    std::to_string(s) + " (" + std::to_string(_levelsDescription.size()) + " entries)");
  }
  show(_selectLevelButton, true);
  store().setInt(keys::LevelMode, 0);
}

void MainMenuScript::selectInList(const LevelList& l, int level) {
  // The unlocked value is itself playable: with 3 stored, level 3 is accepted and level 4 is
  // refused. A refused level hides the confirm button and leaves the highlights as they were.
  if (level > store().getInt(l.unlockedKey)) {
    show(this->*l.confirm, false);
  } else {
    show(this->*l.confirm, true);
    // Level 3 lights entry 2 in a 1-based list and entry 3 in a 0-based one.
    showOnly(this->*l.highlights, l.oneBased ? level - 1 : level, l.highlightsField);
  }
  // Runs for refused levels as well, so the stored selection can lie beyond the unlocked one. Code
  // that reads it has to compare the two, as the two play button refreshes below do.
  store().setInt(l.selectedKey, level);
}

void MainMenuScript::_selectThelevelTimeTrial(int level) {
  selectInList(kTimeTrialList, level);
}

void MainMenuScript::_selectThelevelRamp(int level) {
  selectInList(kRampList, level);
}

void MainMenuScript::_selectThelevelFlyMode(int level) {
  selectInList(kFlyingList, level);
}

void MainMenuScript::_selectThelevelFreeMode(int level) {
  selectInList(kFreeRideList, level);
}

void MainMenuScript::_selectThelevelHurdleMode(int level) {
  selectInList(kHurdleList, level);
}

void MainMenuScript::setInteractabletrueforunlockedlevels() {
  // Repeats the test of selectInList on the stored values, for use when the unlocked level may
  // have changed since the choice. It shows or hides the button and does not touch its
  // interactable state.
  show(PlayButtontt,
       store().getInt(keys::UnlockedLevelNott) >= store().getInt(keys::SelectedLevelNoTimeTrial));
}

void MainMenuScript::setInteractabletrueforunlockedFlylevels() {
  // With both keys still at 0 the test holds, so the button is shown for level 0, the first of
  // this 0-based list.
  show(PlayButtonfly,
       store().getInt(keys::UnlockedFlyingLevels) >= store().getInt(keys::SelectedFlyingLevel));
}

// ---------------------------------------------------------------------------------------------
// Confirming a level

void MainMenuScript::selectMissionLevelMoveTonxt() {
  // Remembers the flow across the garage, which opens next: selectGun finds this flag at 1 and
  // loads the scene instead of opening mode selection.
  store().setInt(keys::ShowLevelCareer, 1);
  setModeFlags(0, 0, 0, 0, 0);
  // _selectLevelNo follows each tap in the list, while _selectedLevelNo takes over the value only
  // on confirmation.
  prefs().setInt(&_playerPrefsController::_selectedLevelNo,
                 prefs().getInt(&_playerPrefsController::_selectLevelNo));
  show(LevelSelection, false);
  show(BikeSelection, true);
  showCoins(coinstextlevels);
  showGems(gemsText);
}

void MainMenuScript::OnClickPlayFromNewTimeTrial() {
  store().setInt(keys::ShowLevelTimeTrial, 1);
  // The position of the 1 picks the mode: second for time trial, third for ramp and fourth for
  // hurdle, while career passes only zeros.
  setModeFlags(0, 1, 0, 0, 0);
  show(LevelSelectionTT, false);
  show(BikeSelection, true);
  showCoins(coinstt);
  showGems(gemsText);
}

void MainMenuScript::OnClickPlayFromNewRampMode() {
  store().setInt(keys::ShowLevelRampMode, 1);
  setModeFlags(0, 0, 1, 0, 0);
  show(LevelSelectionRM, false);
  show(BikeSelection, true);
  showCoins(coinsrm);
  showGems(gemsText);
}

void MainMenuScript::OnClickPlayFromNewHurdleMode() {
  store().setInt(keys::ShowLevelHurdleMode, 1);
  setModeFlags(0, 0, 0, 1, 0);
  show(LevelSelectionHM, false);
  show(BikeSelection, true);
  showCoins(coinsrm);
  showGems(gemsText);
}

void MainMenuScript::OnClickPlayFromNewFlyMode() {
  // This flag is not in selectGun's table. The flying flow goes through the plane garage, where
  // selectFlyCar loads without testing a flag, and BackToMain clears it.
  store().setInt(keys::ShowLevelFlyMode, 1);
  store().setInt(keys::FlyingMode, 1);
  show(LevelSelectionFly, false);
  show(FlyBikeSelection, true);
  showCoins(coinsrm);
  showGems(gemsText);
}

void MainMenuScript::selectLevelMoveTonxt() {
  // The short way into a career level: it confirms the choice like selectMissionLevelMoveTonxt but
  // skips the garage, so the vehicle stays the one stored earlier.
  prefs().setInt(&_playerPrefsController::_selectedLevelNo,
                 prefs().getInt(&_playerPrefsController::_selectLevelNo));
  show(LevelSelection, false);
  show(LoadingDailog, true);
  startLoad("Loading", Loading("GamePlay"));
}

void MainMenuScript::OnClickPlayFromTimeTrial() {
  // Loads at once without visiting the garage, and leaves the mode and flow flags as they stand.
  show(_loading, true);
  startLoad("Loadingtt", Loadingtt("GamePlay"));
}

void MainMenuScript::OnClickPlayFromRamp() {
  show(_loading, true);
  startLoad("Loadingrm", Loadingrm("GamePlay"));
}

void MainMenuScript::OnClickPlayFromHurdle() {
  // Set before the load starts, since this handler does not go through setModeFlags.
  store().setInt(keys::HurdleMode, 1);
  show(_loading, true);
  startLoad("Loading", Loading("GamePlay"));
}

void MainMenuScript::OnClickPlayFlyMode() {
  show(_loading, true);
  startLoad("Loadingfly", Loadingfly("GamePlayFly"));
}

void MainMenuScript::NextBike() {
  // Despite its name this moves to the next career level: a confirmed level 3 becomes 4. The flag
  // is raised so that the next selectGun loads that level directly.
  store().setInt(keys::ShowLevelCareer, 1);
  prefs().setInt(&_playerPrefsController::_selectedLevelNo,
                 prefs().getInt(&_playerPrefsController::_selectedLevelNo) + 1);
}

void MainMenuScript::LevelSelectionSuccess() {
  rl::GameObject* container = _Levels.get();
  if (!container) return;
  // Touches only the label and the decoration of each button. The lock marker, element 2, keeps
  // its state, so the lock test in _selectThelevel gives the same answer as before.
  for (const auto& button : container->children()) {
    if (rl::GameObject* label = button->child(0))
      if (rl::Text* t = label->get<rl::Text>()) t->color = unlockedLevelColor;
    if (rl::GameObject* decoration = button->child(1)) decoration->setActive(false);
  }
}

}  // namespace game
