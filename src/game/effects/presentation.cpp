/*
 * Drives the look and sound of screens with small components: fades, one-shot sounds, dances,
 * material swaps and switches that hide objects. Only my_fade_manger and TextMirror work frame by
 * frame; the others act when woken, started, enabled or called. The dancers share danceState, and
 * playanimationondancegirl reads the number a PlayRandomAnimation drew, so that one must draw
 * first for the two to match.
 */
#include "game/effects/presentation.h"

#include <algorithm>
#include <cmath>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/progress/keys.h"
#include "game/support.h"

namespace game {

namespace {
// Empty references are skipped, so a gap in the list does not stop the rest.
void hideAll(const std::vector<rl::Ref<rl::GameObject>>& list) {
  for (const auto& r : list)
    if (rl::GameObject* g = r.get()) g->setActive(false);
}
}  // namespace

// ---- fade

void my_fade_manger::start() {
  image_ = gameObject()->get<rl::Image>();
  // The target starts at the image's present alpha, so nothing fades until FadeIn or FadeOut is
  // called. A target set before start is overwritten here.
  if (!image_)
    log().error("Error: No image on " + gameObject()->name());
  else
    targetAlpha = image_->color.w;
  // Kept as the fallback speed, because FadeIn and FadeOut overwrite FadeRate.
  intial_speed = FadeRate;
}

void my_fade_manger::update() {
  rl::Image* img = image_.get();
  if (!img) return;
  const float a = img->color.w;
  // Each frame closes a share of the gap, so the fade slows towards its end: with FadeRate 2 and
  // 0.1 s frames, alpha goes 0, 0.2, 0.36 on its way to 1. The clamp stops a long frame from
  // overshooting, and a gap of 0.0001 or less is left alone.
  if (std::abs(a - targetAlpha) > 0.0001f)
    img->color.w = a + (targetAlpha - a) * std::clamp(FadeRate * rl::engine().time.deltaTime, 0.f, 1.f);
}

// A speed of 0 or less means the speed saved in start, not that of the last fade.
void my_fade_manger::FadeIn(float speed) {
  targetAlpha = 1;
  FadeRate = speed > 0 ? speed : intial_speed;
}

void my_fade_manger::FadeOut(float speed) {
  targetAlpha = 0;
  FadeRate = speed > 0 ? speed : intial_speed;
}

// ---- sounds

void PlaySFX::start() {
  startRoutine("showPalm", showPalm());
}

rl::Routine PlaySFX::showPalm() {
  // palm is read after the wait, so the reference held by then counts, and an empty one does
  // nothing.
  co_await rl::realSeconds(3.73);
  if (rl::GameObject* p = palm.get()) p->setActive(true);
}

// field serves only the log, where it names the clip that content left unset. Without an audio
// source the call ends silently before that check.
void PlaySFX::playOnce(rl::AudioClip* clip, const char* field) {
  auto* src = gameObject()->get<rl::AudioSource>();
  if (!src) return;
  if (!clip) {
    MissingRef(*this, "PlaySFX", field, "nothing is played");
    return;
  }
  src->playOneShot(clip);
}

void PlaySFX::playSound() {
  playOnce(strclp.get(), "strclp");
}
void PlaySFX::playSlideSound() {
  playOnce(slideclp.get(), "slideclp");
}
void PlaySFX::playDingSound() {
  playOnce(Dingclp.get(), "Dingclp");
}

void PlayRandomAudio::PlayRandomAudioClip() {
  auto* src = gameObject()->get<rl::AudioSource>();
  if (!src) return;
  if (audioClips.empty()) {
    log().warning("PlayRandomAudio '" + gameObject()->name() + "': audioClips is empty; nothing is played");
    return;
  }
  // The list size is the excluded upper bound: three clips give index 0, 1 or 2. An empty list has
  // no valid index, hence the return above.
  rl::AudioClip* c = audioClips[size_t(rl::engine().platform.random.range(0, int(audioClips.size())))].get();
  if (c) src->playOneShot(c);
}

// ---- dances

const char* danceState(int random) {
  // 1 picks Animation1 and any other number Animation2, so a draw of 0 or 1 covers both.
  return random == 1 ? "Animation1" : "Animation2";
}

void PlayRandomAnimation::onEnable() {
  random = rl::engine().platform.random.range(0, 2);
  if (rl::Animator* a = anim.get())
    a->play(danceState(random));
  else
    MissingRef(*this, "PlayRandomAnimation", "anim", "no dance is played");
}

void PlayRandomAnimation::start() {
  // An animator on the same object replaces the one content assigned; without one the assigned
  // reference stays.
  if (auto* a = gameObject()->get<rl::Animator>()) anim = a;
}

void playanimationondancegirl::onEnable() {
  // The partner dances what the first dancer drew, so the two match.
  auto* lead = rl::engine().findObjectOfType<PlayRandomAnimation>();
  // With no first dancer found, 0 selects Animation2.
  const int r = lead ? lead->random : 0;
  if (rl::Animator* a = anim.get()) a->play(danceState(r));
}

void PlayerVictoryAnimation::onEnable() {
  // One draw serves both, so girl and boy get the same dance.
  random = rl::engine().platform.random.range(0, 2);
  if (rl::Animator* a = girl.get()) a->play(danceState(random));
  if (rl::Animator* a = boy.get()) a->play(danceState(random));
}

// ---- materials

void ChangeMaterial::awake() {
  const int i = rl::engine().store().getInt(keys::selectedMode);
  rl::Material* m = mats.get();
  if (!m) return;
  // Valid modes run from 0 to one less than the number of textures: with three, mode 3 is already
  // out of range.
  if (i < 0 || size_t(i) >= _sp.size()) {
    log().error("ChangeMaterial '" + gameObject()->name() + "': \"selectedMode\" is " + std::to_string(i) +
                ", but _sp has " + std::to_string(_sp.size()) + " textures; the material is left as it is");
    return;
  }
  // This changes the material object itself, so whatever else uses it shows the new texture too.
  m->mainTexture = _sp[size_t(i)];
}

// Each enable puts the original materials back, so a change made by changeMat lasts only until the
// next enable. Both methods replace the renderer's whole list, not single slots.
void changeMaterialOfthisObject::onEnable() {
  if (auto* r = gameObject()->get<rl::MeshRenderer>()) r->materials = _orgMat;
}

void changeMaterialOfthisObject::changeMat() {
  if (auto* r = gameObject()->get<rl::MeshRenderer>()) r->materials = _mat;
}

// ---- switches

void DisableObjects::onEnable() {
  hideAll(objectsToDisable);
}
void Turnoff_script::onEnable() {
  hideAll(Objs_To_OFF);
}

// The scene is checked at enable only; in a scene of another name the list is left untouched.
void DisableObjectOnScene::onEnable() {
  if (rl::engine().activeSceneName() == sceneName) hideAll(gameObjects);
}

void Waypoint::start() {
  // Only the drawing is switched off; the object stays active and keeps its position.
  if (auto* r = gameObject()->get<rl::Renderer>()) r->setEnabled(false);
}

void TextMirror::onEnable() {
  // Copies at once, so the text does not wait for the next update.
  update();
}

void TextMirror::update() {
  rl::Text* src = source.get();
  auto* own = gameObject()->get<rl::Text>();
  if (src && own && own->text != src->text) own->text = src->text;
}

namespace {
const auto regFade = rl::Reflect<my_fade_manger, rl::Component>("my_fade_manger")
                         .field("FadeRate", &my_fade_manger::FadeRate)
                         .field("targetAlpha", &my_fade_manger::targetAlpha)
                         .field("intial_speed", &my_fade_manger::intial_speed)
                         .op("FadeIn", &my_fade_manger::FadeIn)
                         .op("FadeOut", &my_fade_manger::FadeOut);
const auto regSfx = rl::Reflect<PlaySFX, rl::Component>("PlaySFX")
                        .field("palm", &PlaySFX::palm)
                        .field("strclp", &PlaySFX::strclp)
                        .field("slideclp", &PlaySFX::slideclp)
                        .field("Dingclp", &PlaySFX::Dingclp)
                        .op("playSound", &PlaySFX::playSound)
                        .op("playSlideSound", &PlaySFX::playSlideSound)
                        .op("playDingSound", &PlaySFX::playDingSound);
const auto regRandomAudio = rl::Reflect<PlayRandomAudio, rl::Component>("PlayRandomAudio")
                                .field("audioClips", &PlayRandomAudio::audioClips)
                                .op("PlayRandomAudioClip", &PlayRandomAudio::PlayRandomAudioClip);
const auto regDance = rl::Reflect<PlayRandomAnimation, rl::Component>("PlayRandomAnimation")
                          .field("anim", &PlayRandomAnimation::anim)
                          .field("random", &PlayRandomAnimation::random);
const auto regGirl = rl::Reflect<playanimationondancegirl, rl::Component>("playanimationondancegirl")
                         .field("anim", &playanimationondancegirl::anim);
const auto regVictory = rl::Reflect<PlayerVictoryAnimation, rl::Component>("PlayerVictoryAnimation")
                            .field("girl", &PlayerVictoryAnimation::girl)
                            .field("boy", &PlayerVictoryAnimation::boy)
                            .field("random", &PlayerVictoryAnimation::random);
const auto regMat = rl::Reflect<ChangeMaterial, rl::Component>("ChangeMaterial")
                        .field("mats", &ChangeMaterial::mats)
                        .field("_sp", &ChangeMaterial::_sp);
const auto regMatObj = rl::Reflect<changeMaterialOfthisObject, rl::Component>("changeMaterialOfthisObject")
                           .field("_mat", &changeMaterialOfthisObject::_mat)
                           .field("_orgMat", &changeMaterialOfthisObject::_orgMat)
                           .op("changeMat", &changeMaterialOfthisObject::changeMat);
const auto regDisable = rl::Reflect<DisableObjects, rl::Component>("DisableObjects")
                            .field("objectsToDisable", &DisableObjects::objectsToDisable);
const auto regOff = rl::Reflect<Turnoff_script, rl::Component>("Turnoff_script")
                        .field("Objs_To_OFF", &Turnoff_script::Objs_To_OFF);
const auto regOnScene = rl::Reflect<DisableObjectOnScene, rl::Component>("DisableObjectOnScene")
                            .field("sceneName", &DisableObjectOnScene::sceneName)
                            .field("gameObjects", &DisableObjectOnScene::gameObjects);
const auto regWaypoint = rl::Reflect<Waypoint, rl::Component>("Waypoint");
const auto regSpawner = rl::Reflect<ObjectSpawner, rl::Component>("ObjectSpawner");
const auto regMirror =
    rl::Reflect<TextMirror, rl::Component>("TextMirror").field("source", &TextMirror::source);
}  // namespace

}  // namespace game
