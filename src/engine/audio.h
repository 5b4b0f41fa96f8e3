#pragma once
// Audio stand-in: nothing is heard. A source knows what it plays and for how long (in real time, as
// sound does not slow down with the time scale); the audio system records every start so a run can
// be checked for the sounds it made.
#include <cstdint>
#include <deque>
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
  float pitch = 1;  // playback rate: 2 is an octave up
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

// One start of a sound, as a view that makes the sound hears of it.
struct SoundStart {
  uint64_t serial = 0;  // counts every start since the engine began, from 1
  std::string clip;
  float volume = 1, pitch = 1;
  bool loop = false;     // the source's clip, looping (a one-shot never loops)
  bool oneShot = false;  // played over the source's clip rather than as it
  Handle source;         // the AudioSource
};

class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(Engine&) {}
  float masterVolume = 1;           // the listener's volume
  std::vector<std::string> played;  // clip names in start order
  bool wasPlayed(std::string_view clip) const;

  // The latest starts, oldest first; a view that reads them each frame misses none.
  static constexpr size_t kRecentStarts = 128;
  std::deque<SoundStart> recent;
  uint64_t starts = 0;
  void recordStart(const AudioSource& s, const AudioClip& c, float volume, bool oneShot);
};

class AudioListener : public Component {};

}  // namespace rl
