// The menu's sound and settings panel, exit, and the small panels and store links of the main panel.
#include "engine/audio.h"
#include "engine/ui.h"
#include "game/frontend/main_menu_script.h"
#include "game/support.h"

namespace game {

// Changes only the audio system's master volume and saves nothing; callers that want the value
// kept must write soundsVol themselves.
void MainMenuScript::setListenerVolume(float v) {
  rl::engine().module<rl::AudioSystem>().masterVolume = v;
}

// Uses myAudio, which start() fetches from the menu's own object; without a source the click is
// skipped silently.
void MainMenuScript::PlayClickSound() {
  if (rl::AudioSource* a = myAudio.get()) a->play();
}

// Plays through _audio, not the click source. A missing clip is logged, a missing source is not.
void MainMenuScript::_playSound(rl::AudioClip* clip) {
  if (!clip) {
    log().error("MainMenuScript '" + gameObject()->name() + "'._playSound: no clip given");
    return;
  }
  if (rl::AudioSource* a = _audio.get()) a->playOneShot(clip, 1.f);
}

void MainMenuScript::settingsEnable() {
  show(settings, true);
}

// Takes the stored volume and not the slider's position, because start() sets both slider and
// listener to 1 whatever was stored.
void MainMenuScript::_disableSettings() {
  show(settings, false);
  setListenerVolume(prefs().getFloat(&_playerPrefsController::soundsVol));
}

void MainMenuScript::setSounds(rl::Slider* s) {
  if (!s) {
    log().error("MainMenuScript '" + gameObject()->name() + "'.setSounds: no slider given");
    return;
  }
  prefs().setFloat(&_playerPrefsController::soundsVol, s->value);
  // Read back from the settings, so the listener gets the value they actually return.
  setListenerVolume(prefs().getFloat(&_playerPrefsController::soundsVol));
}

void MainMenuScript::setSenstivity(rl::Slider* s) {
  if (!s) {
    log().error("MainMenuScript '" + gameObject()->name() + "'.setSenstivity: no slider given");
    return;
  }
  prefs().setFloat(&_playerPrefsController::_senstivity, s->value);
  // The listener follows the stored volume here too, so moving either slider keeps it current.
  setListenerVolume(prefs().getFloat(&_playerPrefsController::soundsVol));
}

// Only opens the question; _yes() quits and _no() closes the panel it is handed.
void MainMenuScript::_exit() {
  show(exit, true);
}

void MainMenuScript::_yes() {
  engine().platform.quit();
}

// The panel comes from the caller, so one method can close different panels; null is ignored.
void MainMenuScript::_no(rl::GameObject* panel) {
  if (panel) panel->setActive(false);
}

void MainMenuScript::DailyRewardActiveTrue() {
  show(dailyReward, true);
}

void MainMenuScript::AvatarSelectionActiveTrue() {
  show(avatarSelection, true);
}

void MainMenuScript::AvatarSelectionActivefalse() {
  show(avatarSelection, false);
}

// The click sounds even when no page is set; an empty address is then reported and nothing opens.
void MainMenuScript::MoreGamesButton() {
  PlayClickSound();
  if (developerPageUrl.empty()) {
    MissingRef(*this, "MainMenuScript", "developerPageUrl", "MORE GAMES opens nothing");
    return;
  }
  engine().platform.openUrl(developerPageUrl);
}

void MainMenuScript::RateUsButton() {
  PlayClickSound();
  if (storePageUrl.empty()) {
    MissingRef(*this, "MainMenuScript", "storePageUrl", "RATE US opens nothing");
    return;
  }
  engine().platform.openUrl(storePageUrl);
}

}  // namespace game
