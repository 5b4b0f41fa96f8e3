/*
 * Tracks what a source is playing as end times on the engine's real-time clock, and logs starts in
 * the engine's AudioSystem module. Both play and playOneShot pass through canPlay, set an end time
 * and then call recordStart. Because isPlaying compares the stored ends with the clock, no
 * per-frame update is needed.
 */
#include "engine/audio.h"

#include <algorithm>

#include "engine/reflect.h"

namespace rl {

namespace {
// Real time advances by float frame durations; without slack a clip could outlast its length by a
// rounding error and play one frame too long.
constexpr double kTimeEps = 1e-6;

std::string pathOf(const GameObject* g) {
  std::string p = g->name();
  for (g = g->parent(); g; g = g->parent()) p = g->name() + "/" + p;
  return p;
}
}  // namespace

bool AudioSystem::wasPlayed(std::string_view c) const {
  return std::find(played.begin(), played.end(), c) != played.end();
}

void AudioSystem::recordStart(const AudioSource& s, const AudioClip& c, float volume, bool oneShot) {
  played.push_back(c.name());
  // The serial is incremented before use, so the first start gets 1, and it keeps counting when
  // old entries are dropped.
  recent.push_back({++starts, c.name(), volume, s.pitch, s.loop && !oneShot, oneShot, s.handle()});
  if (recent.size() > kRecentStarts) recent.pop_front();
}

bool AudioSource::canPlay(const char* what) {
  if (isActiveAndEnabled()) return true;
  engine().platform.log.warning(std::string("cannot ") + what + " on a disabled audio source: '" +
                                pathOf(gameObject()) + "'");
  return false;
}

void AudioSource::play() {
  AudioClip* c = clip.get();
  // The clip is tested first, so a source without one returns before canPlay can log a warning.
  if (!c || !canPlay("play")) return;
  clipOn_ = true;
  clipEnd_ = engine().time.realTime + c->length;
  engine().module<AudioSystem>().recordStart(*this, *c, volume, false);
}

void AudioSource::stop() {
  clipOn_ = false;
  oneShotsEnd_ = 0;
}

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
  if (!c || !canPlay("play a one-shot")) return;
  // Overlapping one-shots share the latest end: 3 s begun at 10 and 1 s begun at 11 leave 13, not
  // 12.
  oneShotsEnd_ = std::max(oneShotsEnd_, engine().time.realTime + c->length);
  engine().module<AudioSystem>().recordStart(*this, *c, volume * volumeScale, true);
}

bool AudioSource::isPlaying() const {
  const double now = engine().time.realTime + kTimeEps;
  return (clipOn_ && (loop || now < clipEnd_)) || now < oneShotsEnd_;
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  // Both end states are cleared, so after re-enabling only playOnAwake or a new call makes sound.
  stop();
}

namespace {
const bool registered = [] {
  Reflect<AudioClip, Asset>("AudioClip").field("length", &AudioClip::length);
  Reflect<AudioSource, Component>("AudioSource")
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("mute", &AudioSource::mute)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .op("play", &AudioSource::play)
      .op("stop", &AudioSource::stop)
      .op("playOneShot", &AudioSource::playOneShot);
  Reflect<AudioListener, Component>("AudioListener");
  return true;
}();
}  // namespace

}  // namespace rl
