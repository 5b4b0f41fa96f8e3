#pragma once
// The shared settings asset: it names the progress keys whose texts are content, and hands reads and
// writes straight to the progress store. It keeps no state of its own beyond the key names.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace rl {
class AudioClip;
}

namespace game {

class _playerPrefsController : public rl::Asset {
 public:
  // Key names (content). Empty until the asset is configured.
  std::string _selectedLevelNo;
  std::string _selectLevelNo;
  std::string _unlockedLevelNo;
  std::string selectedGun;
  std::string gun;  // prefix: gun + vehicle index
  std::string car;  // prefix: car + plane index
  std::string soundsVol;
  std::string _senstivity;
  std::string firstTime;

  // Kept for content; no code reads them.
  std::string _currency;
  std::string _musicOnOff;
  std::string _soundOnOff;
  std::string _levelSelection;
  std::string _earnedCoin;
  std::string Multiplayer;
  std::vector<rl::Ref<rl::AudioClip>> _audios;
  std::vector<rl::Ref<rl::AudioClip>> _errorSound;
  std::vector<rl::Ref<rl::AudioClip>> _gameComplete;
  rl::Ref<rl::AudioClip> _gameOver;

  void setplayerpPrefString(std::string key, std::string value);
  std::string getplayerPrefString(std::string key);
  void setplayerpPrefInt(std::string key, int value);
  int getplayerPrefInt(std::string key);
  void setplayerpPrefFloat(std::string key, float value);
  float getplayerPrefFloat(std::string key);
};

// The one way components read and write the keys whose names the settings asset holds: from the
// component's field that references the asset. Without the asset a read gives 0 and a write stores
// nothing, and the empty field is reported once for that component.
class Settings {
 public:
  using Key = std::string _playerPrefsController::*;

  Settings(const rl::Component& owner, std::string_view cls, _playerPrefsController* asset)
      : owner_(owner), cls_(cls), asset_(asset) {}

  // The asset, or null after reporting the empty field.
  _playerPrefsController* asset() const;

  int getInt(Key key) const;
  float getFloat(Key key) const;
  void setInt(Key key, int v) const;
  void setFloat(Key key, float v) const;

 private:
  const rl::Component& owner_;
  std::string_view cls_;
  _playerPrefsController* asset_;
};

}  // namespace game
