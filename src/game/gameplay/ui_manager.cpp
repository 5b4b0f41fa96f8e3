/*
 * Runs the end of a ground-mode run and the choices that follow it. The four GameOverUI routines
 * feed one resultRoutine, which waits out its delay, lets the first result through, shows the win
 * or loss panel and freezes the game; a win also pays the reward and either unlocks the next level
 * or hides the next button. The way-on methods then update the stored level numbers and return
 * flags and load a scene. gameOverOnce is shared by the result and Pause, so once a result has
 * cleared it, pausing does nothing.
 */
#include "game/gameplay/ui_manager.h"

#include "engine/audio.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/frontend/rate_us_script.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/gamewin_trigger.h"
#include "game/gameplay/stars_animations.h"
#include "game/progress/keys.h"
#include "game/support.h"
#include "kits/analytics/analytics.h"

namespace game {

// Set in awake, so it refers to the UIManager that woke last.
rl::Ref<UIManager> UIManager::instance;

namespace {
void logError(const std::string& what) {
  rl::engine().platform.log.error("UIManager: " + what);
}

// Panels are content; a missing one is reported and left out rather than taking the result down.
// Those a level may leave out on purpose are shown only when set.
void showIfSet(const rl::Ref<rl::GameObject>& obj, bool on) {
  if (obj) obj->setActive(on);
}

void setActive(const UIManager& ui, const rl::Ref<rl::GameObject>& obj, bool on, const char* field) {
  if (obj)
    obj->setActive(on);
  else
    MissingRef(ui, "UIManager", field);
}

void setText(const rl::Ref<rl::Text>& t, int v) {
  if (t) t->text = rl::plainInt(v);
}

void raise(std::string_view key) {
  store().addInt(key, 1);
}

void progression(std::string text) {
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start, std::move(text));
}

// At most one of these is 1 after setReturnFlags, which walks this list. A flag for a further mode
// has to be added here, or it would keep its old value when another is set.
constexpr const char* kReturnFlags[] = {keys::ShowLevelCareer, keys::ShowLevelTimeTrial,
                                        keys::ShowLevelRampMode, keys::ShowLevelHurdleMode,
                                        keys::ShowLevelFlyMode};

}  // namespace

void UIManager::awake() {
  // Pause and a result both leave the time scale at 0, and Restart and Menu load a scene without
  // raising it. Without this reset a level loaded from there would start frozen.
  rl::engine().time.timeScale = 1;
  instance = this;
}

void UIManager::setReturnFlags(const char* on) const {
  // A null argument clears the whole list; it has to be tested before the string_view is built,
  // which cannot take a null pointer. The string_view makes this a comparison of characters, not
  // of addresses.
  for (const char* k : kReturnFlags) store().setInt(k, on && std::string_view(on) == k ? 1 : 0);
}

void UIManager::setAllAudioSources(bool on) const {
  // The search goes up to the root first, because the tagged object may sit below it. Without a
  // player or without that child nothing changes.
  if (rl::GameObject* player = rl::engine().findWithTag("Player"))
    if (rl::GameObject* sources = player->root()->findChild("All Audio Sources")) sources->setActive(on);
}

void UIManager::muteStopAudios(bool on) const {
  for (const auto& s : stopAudios)
    if (s) s->mute = on;
}

// ---- result routines

rl::Routine UIManager::GameOverUI(bool W, float D) {
  return resultRoutine(Family::Career, W, D);
}
rl::Routine UIManager::GameOverUItt(bool W, float D) {
  return resultRoutine(Family::TimeTrial, W, D);
}
rl::Routine UIManager::GameOverUIrm(bool W, float D) {
  return resultRoutine(Family::Ramp, W, D);
}
rl::Routine UIManager::GameOverUIHm(bool W, float D) {
  return resultRoutine(Family::Hurdle, W, D);
}

rl::Routine UIManager::resultRoutine(Family f, bool W, float D) {
  // The wait can outlast this component, since the routine runs on the GameManager's object. The
  // Ref is empty once the UIManager is destroyed, and the test after the wait then ends the
  // routine before a member is touched.
  rl::Ref<UIManager> self(this);
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
  // Game seconds stand still while the game is paused, so a pause during the delay holds the
  // result back as well.
  co_await rl::seconds(D);
  if (!self) co_return;

  // Later results of the same scene still bring the controls canvas back after their delay.
  if (auto* gm = rl::engine().findObjectOfType<GameManager>()) showIfSet(gm->vhcCanvaslevel, true);
  // A level without a finish volume (a combat level lost to missiles) simply has no effect to hide.
  if (auto* finish = rl::engine().findObjectOfType<GamewinTrigger>()) showIfSet(finish->victoryEffect, false);

  // Tested after the wait, so of two overlapping results the one whose delay ends first decides: a
  // win with 3 s and a loss with 1 s, started together, end as a loss. The later one stops here
  // and neither pays nor opens a panel.
  if (!gameOverOnce) co_return;
  gameOverOnce = false;

  // May be null; each use below tests it, so the panel still appears without a GameManager.
  GameManager* gm = GameManager::instance.get();
  int n = 0;  // the level number the event names
  switch (f) {
    case Family::Career:
      n = gm ? gm->levelNo : 0;
      break;
    case Family::TimeTrial:
      n = store().getInt(keys::SelectedLevelNoTimeTrial);
      break;
    case Family::Ramp:
      n = store().getInt(keys::SelectedLevelNoRamp);
      break;
    case Family::Hurdle:
      n = store().getInt(keys::LevelsHurdleMode);
      break;
  }
  // Indexed by the value of Family, so both have to keep the same order: Ramp is 2 and picks "Ramp
  // Level ".
  static constexpr const char* kPrefix[] = {"Single Player Level ", "Time Trial Level ", "Ramp Level ",
                                            "Hurdle Level "};
  const char* prefix = kPrefix[int(f)];

  if (W) {
    if (gm && gm->myAudio && winAud) gm->myAudio->playOneShot(winAud.get());
    switch (f) {
      case Family::Career:
        setActive(*this, WinDialouge, true, "WinDialouge");
        break;
      case Family::TimeTrial:
        setActive(*this, WinDialougett, true, "WinDialougett");
        break;
      case Family::Ramp:
        setActive(*this, WinDialougerm, true, "WinDialougerm");
        break;
      case Family::Hurdle:
        setActive(*this, WinDialougeHm, true, "WinDialougeHm");
        break;
    }

    // Without levelStats the reward stays 0, but the win goes on and the gems below are still
    // paid.
    int reward = 0;
    if (gm && gm->levelStats)
      reward = gm->levelStats->levelReward;
    else
      logError("the GameManager has no levelStats; no level reward paid");
    store().addInt(keys::TotalCoins, reward);
    // In the order of Family, like kPrefix. An unset label is skipped by setText, and the coins
    // are paid either way.
    const rl::Ref<rl::Text>* rewardText[] = {&levelreward, &levelrewardTT, &levelrewardRM, &levelrewardHM};
    setText(*rewardText[int(f)], reward);
    store().addInt(keys::TotalGems, 50);
    if (gm) {
      // Read back after both payments, so these labels show the new balances and not the amounts
      // just won.
      setText(gm->coinsText, store().getInt(keys::TotalCoins));
      setText(gm->gemsText, store().getInt(keys::TotalGems));
    }

    bool last = false;
    switch (f) {
      case Family::Career: {
        // The career case decides by the selected level in the preferences, while the event and
        // the list test below use the GameManager's levelNo.
        int selected = prefs().getInt(&_playerPrefsController::_selectedLevelNo);
        if (RateUsScript::instance) {
          if (selected == 3)
            RateUsScript::instance->ShowRateUsPanel(LevelNum::Level_3);
          else if (selected == 6)
            RateUsScript::instance->ShowRateUsPanel(LevelNum::Level_6);
        }
        last = selected == 20;
        break;
      }
      case Family::TimeTrial:
        last = store().getInt(keys::UnlockedLevelNott) == 20;
        break;
      case Family::Ramp:
        last = store().getInt(keys::UnlockedLevelNoRm) == 15;
        break;
      case Family::Hurdle:
        last = store().getInt(keys::UnlockedLevelHurdleMode) == 10;
        break;
    }
    // The level won may also be the last of its list while the stored count says otherwise (the
    // hurdle count reaches 10 only after its last level is won once): no next level either way.
    if (rl::GameObject* list = gm && store().getInt(keys::FreeMode) != 1 ? levelList(*gm, f) : nullptr) {
      // Hurdle numbers are compared as counting from 0, the others from 1: in a list of 10 the
      // last hurdle level is 9, while in a list of 15 the last ramp level is 15. Free ride gets no
      // list, so there the stored numbers alone decide.
      const long count = long(list->childCount());
      last = last || (f == Family::Hurdle ? n >= count - 1 : n >= count);
    }
    // Hiding the button and unlocking exclude each other: a win that counts as the last level
    // leaves the unlocked number as it is.
    if (last) {
      setActive(*this, Next, false, "Next");
      // Next is the career panel's button; the other panels carry their own.
      hideNextOf(f == Family::TimeTrial ? WinDialougett
                 : f == Family::Ramp    ? WinDialougerm
                 : f == Family::Hurdle  ? WinDialougeHm
                                        : WinDialouge);
    } else {
      switch (f) {
        case Family::Career:
          UnlockLevel();
          break;
        case Family::TimeTrial:
          UnlockLeveltt();
          break;
        case Family::Ramp:
          UnlockLevelRm();
          break;
        case Family::Hurdle:
          UnlockLevelHm();
          break;
      }
    }
    progression(prefix + std::to_string(n) + " Won");
  } else {
    // A loss pays nothing and unlocks nothing, and one panel serves all four families.
    if (gm && gm->myAudio && loseAud) gm->myAudio->playOneShot(loseAud.get());
    setActive(*this, LoseDialouge, true, "LoseDialouge");
    progression(prefix + std::to_string(n) + " lost");
  }

  muteStopAudios(true);
  // From here on nothing that waits in game seconds advances. Whatever still has to move on the
  // panel must wait in real time, as StarsAnimations::Star1 does.
  rl::engine().time.timeScale = 0;
}

// Null when the mode's list is not set; the caller then skips the child count and goes by the
// stored numbers.
rl::GameObject* UIManager::levelList(const GameManager& gm, UIManager::Family f) {
  switch (f) {
    case Family::Career:
      return gm.Levels.get();
    case Family::TimeTrial:
      return gm.timeTrialLevels.get();
    case Family::Ramp:
      return gm.RampModeLevels.get();
    case Family::Hurdle:
      return gm.HurdleLevels.get();
  }
  return nullptr;
}

void UIManager::hideNextOf(const rl::Ref<rl::GameObject>& panel) {
  // The button is reached through the StarsAnimations on the panel itself. A panel without that
  // component, or with no button set, is left as it is and not reported.
  const StarsAnimations* stars = panel ? panel->get<StarsAnimations>() : nullptr;
  if (stars && stars->nextButton) stars->nextButton->setActive(false);
}

// ---- unlocking: only winning the newest level opens the next one

void UIManager::UnlockLevel() {
  const Settings s = prefs();
  // The career numbers are read and written through the preferences asset, so without it there is
  // nothing to compare or raise.
  if (!s.asset()) return;
  const int unlocked = s.getInt(&_playerPrefsController::_unlockedLevelNo);
  // With level 4 as the newest, winning 4 opens 5, while winning 2 again changes nothing.
  if (s.getInt(&_playerPrefsController::_selectedLevelNo) == unlocked)
    s.setInt(&_playerPrefsController::_unlockedLevelNo, unlocked + 1);
}

void UIManager::UnlockLeveltt() {
  // Has to run before NextLeveltt raises the selected number, because the two would no longer be
  // equal for the level just won. The ramp and hurdle pairs depend on the same order.
  if (store().getInt(keys::SelectedLevelNoTimeTrial) == store().getInt(keys::UnlockedLevelNott))
    raise(keys::UnlockedLevelNott);
}

void UIManager::UnlockLevelRm() {
  if (store().getInt(keys::SelectedLevelNoRamp) == store().getInt(keys::UnlockedLevelNoRm))
    raise(keys::UnlockedLevelNoRm);
}

void UIManager::UnlockLevelHm() {
  // LevelsHurdleMode is the selected hurdle level, the number that NextLevelHm raises.
  if (store().getInt(keys::LevelsHurdleMode) == store().getInt(keys::UnlockedLevelHurdleMode))
    raise(keys::UnlockedLevelHurdleMode);
}

// ---- the way on

void UIManager::NextLevel() {
  if (store().getInt(keys::FreeMode) == 1) {
    // Free ride goes straight on to its next level, on the next vehicle.
    if (store().getInt(keys::LevelsNewFreeMode) == store().getInt(keys::UnlockedLevelFreeMode))
      raise(keys::UnlockedLevelFreeMode);
    // Must follow the comparison above. With 3 selected and 3 unlocked both become 4; with 1
    // selected and 3 unlocked only the selection moves, to 2.
    raise(keys::LevelsNewFreeMode);
    // With 5 vehicles, number 4 becomes 5, which is past the end and so turns into 0; an empty
    // list gives 0 too.
    int bike = store().getInt(keys::NewFreeModeBike) + 1;
    GameManager* gm = GameManager::instance.get();
    if (!gm) logError("NextLevel: no GameManager; the free-ride vehicle starts over at 0");
    // At or past the end of the list: an index beyond it would leave the next level without a vehicle.
    if (!gm || bike >= int(gm->vehicles.size())) bike = 0;
    store().setInt(keys::NewFreeModeBike, bike);
    setActive(*this, LoseDialouge, true, "LoseDialouge");
    // Sent before the number can wrap below: in a list of 8, finishing number 7 reports 8, and
    // only then is 0 stored.
    progression("Free Mode level " + std::to_string(store().getInt(keys::LevelsNewFreeMode)) + "Completed");
    // Past the last free-ride level the ride starts over at the first: a number past the list would
    // load a scene with no level and no vehicle, then and at every later start.
    const rl::GameObject* list = gm ? gm->NewfreeModeLevels.get() : nullptr;
    if (list && store().getInt(keys::LevelsNewFreeMode) >= int(list->childCount()))
      store().setInt(keys::LevelsNewFreeMode, 0);
    // Started after the level and vehicle numbers are stored, so the scene being loaded finds the
    // final values.
    startRoutine("Loading", Loading("GamePlay"));
  } else {
    setReturnFlags(keys::ShowLevelCareer);
    rl::engine().loadScene("MainMenu");
  }
  prefs().setInt(&_playerPrefsController::_selectedLevelNo,
                 prefs().getInt(&_playerPrefsController::_selectedLevelNo) + 1);
}

void UIManager::NextLeveltt() {
  // No upper limit is tested here; resultRoutine hides the panel's next button after the last
  // level.
  raise(keys::SelectedLevelNoTimeTrial);
  setReturnFlags(keys::ShowLevelTimeTrial);
  setActive(*this, LoadingDialouge, true, "LoadingDialouge");
  startRoutine("Loadingtt", Loadingtt("MainMenu"));
}

void UIManager::NextLevelrm() {
  raise(keys::SelectedLevelNoRamp);
  setReturnFlags(keys::ShowLevelRampMode);
  setActive(*this, LoadingDialouge, true, "LoadingDialouge");
  startRoutine("Loadingrm", Loadingrm("MainMenu"));
}

void UIManager::NextLevelHm() {
  raise(keys::LevelsHurdleMode);
  setReturnFlags(keys::ShowLevelHurdleMode);
  setActive(*this, LoadingDialouge, true, "LoadingDialouge");
  startRoutine("Loading", Loading("MainMenu"));
}

void UIManager::Restart() {
  if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
  showIfSet(racewinPanel, false);
  // The time scale is still 0 when this starts from a result or a pause; awake in the loaded scene
  // sets it to 1.
  startRoutine("Loading", Loading("GamePlay"));
}

void UIManager::Menu() {
  // Clears every return flag, so no mode is marked when the menu opens.
  setReturnFlags(nullptr);
  if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
  showIfSet(racewinPanel, false);
  startRoutine("Loading", Loading("MainMenu"));
}

void UIManager::Pause() {
  // A result screen has frozen the game and waits for one of its own buttons; pausing under it would
  // let its resume run the game on behind the result.
  if (!gameOverOnce) return;
  // Two groups of sound are silenced in different ways: the listed sources are muted, while the
  // player's are switched off with their parent object. Resume has to undo both.
  muteStopAudios(true);
  if (AdsManager::Instance) AdsManager::Instance->HideBanner();
  setAllAudioSources(false);
  rl::engine().time.timeScale = 0;
  showIfSet(lap, false);
  showIfSet(pos, false);
  setActive(*this, PauseDialouge, true, "PauseDialouge");
}

// Undoes Pause step by step, so anything added there needs its opposite here.
void UIManager::Resume() {
  if (AdsManager::Instance) AdsManager::Instance->ShowBanner();
  setAllAudioSources(true);
  showIfSet(lap, true);
  showIfSet(pos, true);
  setActive(*this, PauseDialouge, false, "PauseDialouge");
  rl::engine().time.timeScale = 1;
  muteStopAudios(false);
}

void UIManager::DisableAllControls() {
  for (const auto& c : Controls) showIfSet(c, false);
}

void UIManager::EnableAllControls() {
  for (const auto& c : Controls) showIfSet(c, true);
}

rl::Routine UIManager::Loading(std::string sceneName) {
  return loadRoutine(std::move(sceneName));
}
rl::Routine UIManager::Loadingtt(std::string sceneName) {
  return loadRoutine(std::move(sceneName));
}
rl::Routine UIManager::Loadingrm(std::string sceneName) {
  return loadRoutine(std::move(sceneName));
}

// The name is taken by value because the coroutine can outlive the caller's string. The wait below
// ends with the load and does not count game seconds, so it also works while the game is frozen.
rl::Routine UIManager::loadRoutine(std::string sceneName) {
  setActive(*this, LoadingDialouge, true, "LoadingDialouge");
  asyncOperation = rl::engine().loadSceneAsync(sceneName);
  // A second owner of the load: the routine keeps it alive through the wait even if another load
  // replaces the member meanwhile.
  auto op = asyncOperation;
  if (op->failed) co_return;  // the engine has logged the unknown scene
  co_await rl::loaded(op);
}

static const auto reg = rl::Reflect<UIManager, rl::Component>("UIManager")
                            .staticField("instance", &UIManager::instance)
                            .field("Controls", &UIManager::Controls)
                            .field("PauseDialouge", &UIManager::PauseDialouge)
                            .field("LoadingDialouge", &UIManager::LoadingDialouge)
                            .field("WinDialouge", &UIManager::WinDialouge)
                            .field("WinDialougett", &UIManager::WinDialougett)
                            .field("WinDialougerm", &UIManager::WinDialougerm)
                            .field("WinDialougeHm", &UIManager::WinDialougeHm)
                            .field("LoseDialouge", &UIManager::LoseDialouge)
                            .field("Next", &UIManager::Next)
                            .field("levelreward", &UIManager::levelreward)
                            .field("levelrewardTT", &UIManager::levelrewardTT)
                            .field("levelrewardRM", &UIManager::levelrewardRM)
                            .field("levelrewardHM", &UIManager::levelrewardHM)
                            .field("gameOverOnce", &UIManager::gameOverOnce)
                            .field("Data", &UIManager::Data)
                            .field("winAud", &UIManager::winAud)
                            .field("loseAud", &UIManager::loseAud)
                            .field("stopAudios", &UIManager::stopAudios)
                            .field("racewinPanel", &UIManager::racewinPanel)
                            .field("lap", &UIManager::lap)
                            .field("pos", &UIManager::pos)
                            .op("GameOverUI", &UIManager::GameOverUI)
                            .op("GameOverUItt", &UIManager::GameOverUItt)
                            .op("GameOverUIrm", &UIManager::GameOverUIrm)
                            .op("GameOverUIHm", &UIManager::GameOverUIHm)
                            .op("UnlockLevel", &UIManager::UnlockLevel)
                            .op("UnlockLeveltt", &UIManager::UnlockLeveltt)
                            .op("UnlockLevelRm", &UIManager::UnlockLevelRm)
                            .op("UnlockLevelHm", &UIManager::UnlockLevelHm)
                            .op("NextLevel", &UIManager::NextLevel)
                            .op("NextLeveltt", &UIManager::NextLeveltt)
                            .op("NextLevelrm", &UIManager::NextLevelrm)
                            .op("NextLevelHm", &UIManager::NextLevelHm)
                            .op("Restart", &UIManager::Restart)
                            .op("Menu", &UIManager::Menu)
                            .op("Pause", &UIManager::Pause)
                            .op("Resume", &UIManager::Resume)
                            .op("DisableAllControls", &UIManager::DisableAllControls)
                            .op("EnableAllControls", &UIManager::EnableAllControls)
                            .op("Loading", &UIManager::Loading)
                            .op("Loadingtt", &UIManager::Loadingtt)
                            .op("Loadingrm", &UIManager::Loadingrm);

}  // namespace game
