/*
 * Gives components access to progress values whose key names are set in content. A call on the
 * settings wrapper first checks that the component has its asset, then takes the key text from the
 * chosen field and passes it to the asset, which refuses an empty key before touching the progress
 * store. The two failures are reported separately: a missing asset against the component that
 * lacks it, an empty key against the asset. Either way a read gives a default and a write is
 * dropped, so callers need no checks of their own.
 */
#include "game/progress/player_prefs_controller.h"

#include "engine/audio.h"
#include "engine/reflect.h"
#include "game/support.h"

namespace game {

namespace {
// An empty key means a key-name field of the asset was left unset in content. Writing under ""
// would fold every unset key into one, so such a write is refused and a read gives the default.
bool usable(const _playerPrefsController& asset, const std::string& key, const char* op) {
  if (!key.empty()) return true;
  // Names the asset and the operation but not the field, since only the key's text reaches this
  // point.
  log().error("_playerPrefsController '" + asset.name() + "': " + op +
              " called with an empty key; set the asset's key-name fields in content");
  return false;
}
}  // namespace

void _playerPrefsController::setplayerpPrefString(std::string key, std::string value) {
  if (usable(*this, key, "setplayerpPrefString")) rl::engine().store().setString(key, value);
}

// An empty key gives an empty string.
std::string _playerPrefsController::getplayerPrefString(std::string key) {
  return usable(*this, key, "getplayerPrefString") ? rl::engine().store().getString(key) : std::string();
}

void _playerPrefsController::setplayerpPrefInt(std::string key, int value) {
  if (usable(*this, key, "setplayerpPrefInt")) rl::engine().store().setInt(key, value);
}

// The 0 for an empty key looks the same to the caller as a stored 0; only the log line tells them
// apart.
int _playerPrefsController::getplayerPrefInt(std::string key) {
  return usable(*this, key, "getplayerPrefInt") ? rl::engine().store().getInt(key) : 0;
}

void _playerPrefsController::setplayerpPrefFloat(std::string key, float value) {
  if (usable(*this, key, "setplayerpPrefFloat")) rl::engine().store().setFloat(key, value);
}

float _playerPrefsController::getplayerPrefFloat(std::string key) {
  return usable(*this, key, "getplayerPrefFloat") ? rl::engine().store().getFloat(key) : 0.f;
}

// The report uses the owner held by reference and the class name held as a view, so a Settings
// must not outlive either of them.
_playerPrefsController* Settings::asset() const {
  if (!asset_)
    MissingRef(owner_, cls_, "Data (the settings asset)", "its settings read 0 and are not stored");
  return asset_;
}

// The key is a pointer to a member, so d->*key is the text content put in that field, and that
// text is the store key. For the prefix fields this reads the bare prefix; a key with an index
// added has to be built by the caller and read through the asset itself.
int Settings::getInt(Key key) const {
  _playerPrefsController* d = asset();
  return d ? d->getplayerPrefInt(d->*key) : 0;
}

float Settings::getFloat(Key key) const {
  _playerPrefsController* d = asset();
  return d ? d->getplayerPrefFloat(d->*key) : 0.f;
}

// Two checks stand before the store: a null asset ends here, and an empty key text is refused
// inside the asset's setter.
void Settings::setInt(Key key, int v) const {
  if (_playerPrefsController* d = asset()) d->setplayerpPrefInt(d->*key, v);
}

void Settings::setFloat(Key key, float v) const {
  if (_playerPrefsController* d = asset()) d->setplayerpPrefFloat(d->*key, v);
}

// Initialising this static does the registration, so nothing has to read it. Each quoted name is
// paired with its member by hand, so a field added to the class needs its own line here.
static const auto reg = rl::Reflect<_playerPrefsController, rl::Asset>("_playerPrefsController")
                            .field("_selectedLevelNo", &_playerPrefsController::_selectedLevelNo)
                            .field("_selectLevelNo", &_playerPrefsController::_selectLevelNo)
                            .field("_unlockedLevelNo", &_playerPrefsController::_unlockedLevelNo)
                            .field("selectedGun", &_playerPrefsController::selectedGun)
                            .field("gun", &_playerPrefsController::gun)
                            .field("car", &_playerPrefsController::car)
                            .field("soundsVol", &_playerPrefsController::soundsVol)
                            .field("_senstivity", &_playerPrefsController::_senstivity)
                            .field("firstTime", &_playerPrefsController::firstTime)
                            .field("_currency", &_playerPrefsController::_currency)
                            .field("_musicOnOff", &_playerPrefsController::_musicOnOff)
                            .field("_soundOnOff", &_playerPrefsController::_soundOnOff)
                            .field("_levelSelection", &_playerPrefsController::_levelSelection)
                            .field("_earnedCoin", &_playerPrefsController::_earnedCoin)
                            .field("Multiplayer", &_playerPrefsController::Multiplayer)
                            .field("_audios", &_playerPrefsController::_audios)
                            .field("_errorSound", &_playerPrefsController::_errorSound)
                            .field("_gameComplete", &_playerPrefsController::_gameComplete)
                            .field("_gameOver", &_playerPrefsController::_gameOver)
                            .op("setplayerpPrefString", &_playerPrefsController::setplayerpPrefString)
                            .op("getplayerPrefString", &_playerPrefsController::getplayerPrefString)
                            .op("setplayerpPrefInt", &_playerPrefsController::setplayerpPrefInt)
                            .op("getplayerPrefInt", &_playerPrefsController::getplayerPrefInt)
                            .op("setplayerpPrefFloat", &_playerPrefsController::setplayerpPrefFloat)
                            .op("getplayerPrefFloat", &_playerPrefsController::getplayerPrefFloat);

}  // namespace game
