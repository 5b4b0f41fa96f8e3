#pragma once
// Audio stand-in: nothing is heard. A source knows what it plays and for how long (in real time, as
// sound does not slow down with the time scale); the audio system records every start so a run can
// be checked for the sounds it made.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"

namespace rl {

class AudioClip : public Asset {
 public:
  float length = 1;  // seconds
};

class AudioSource : public Component {
 public:
  Ref<AudioClip> clip;
  float volume = 1;
  bool mute = false, loop = false, playOnAwake = false;

  // (Re)starts clip from its beginning. A source without a clip stays silent; a disabled one logs a
  // warning and stays silent.
  void play();
  void stop();  // ends the clip and every one-shot
  // Plays c once over whatever plays; the source's clip is untouched.
  void playOneShot(AudioClip* c, float volumeScale = 1);
  // True while the clip or a one-shot lasts; for ever for a looping clip until stopped.
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;  // a hidden source falls silent

 private:
  bool canPlay(const char* what);
  bool clipOn_ = false;
  double clipEnd_ = 0;
  double oneShotsEnd_ = 0;
};

class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(Engine&) {}
  float masterVolume = 1;           // the listener's volume
  std::vector<std::string> played;  // clip names in start order
  bool wasPlayed(std::string_view clip) const;
};

class AudioListener : public Component {};

}  // namespace rl
