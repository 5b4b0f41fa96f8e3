#pragma once
// Small presentation components: a fade, one-shot and random sounds, random dance animations,
// material swaps, objects switched off on enable, and a text that shows another text.
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/routine.h"

namespace rl {
class Animator;
class AudioClip;
class Image;
class Material;
class Text;
class Texture;
}  // namespace rl

namespace game {

class my_fade_manger : public rl::Component {
 public:
  float FadeRate = 0;
  float targetAlpha = 0;
  float intial_speed = 0;
  void start() override;
  void update() override;
  void FadeIn(float speed);
  void FadeOut(float speed);

 private:
  rl::Ref<rl::Image> image_;
};

class PlaySFX : public rl::Component {
 public:
  rl::Ref<rl::GameObject> palm;
  rl::Ref<rl::AudioClip> strclp, slideclp, Dingclp;
  void start() override;
  void playSound();
  void playSlideSound();
  void playDingSound();

 private:
  rl::Routine showPalm();
  void playOnce(rl::AudioClip* clip, const char* field);
};

class PlayRandomAudio : public rl::Component {
 public:
  std::vector<rl::Ref<rl::AudioClip>> audioClips;
  void PlayRandomAudioClip();
};

// The state a draw of 0 or 1 plays: "Animation1" for 1, "Animation2" for 0.
const char* danceState(int random);

class PlayRandomAnimation : public rl::Component {
 public:
  rl::Ref<rl::Animator> anim;
  int random = 0;
  void onEnable() override;
  void start() override;
};

class playanimationondancegirl : public rl::Component {
 public:
  rl::Ref<rl::Animator> anim;
  void onEnable() override;
};

class PlayerVictoryAnimation : public rl::Component {
 public:
  rl::Ref<rl::Animator> girl, boy;
  int random = 0;
  void onEnable() override;
};

class ChangeMaterial : public rl::Component {
 public:
  rl::Ref<rl::Material> mats;
  std::vector<rl::Ref<rl::Texture>> _sp;
  void awake() override;
};

class changeMaterialOfthisObject : public rl::Component {
 public:
  std::vector<rl::Ref<rl::Material>> _mat, _orgMat;
  void onEnable() override;
  void changeMat();  // the weapon system calls it when the object's owner is destroyed
};

class DisableObjects : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> objectsToDisable;
  void onEnable() override;
};

class Turnoff_script : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> Objs_To_OFF;
  void onEnable() override;
};

class DisableObjectOnScene : public rl::Component {
 public:
  std::string sceneName;
  std::vector<rl::Ref<rl::GameObject>> gameObjects;
  void onEnable() override;
};

class Waypoint : public rl::Component {
 public:
  void start() override;
};

// Placed by content; it has no behaviour.
class ObjectSpawner : public rl::Component {};

// Shows what another text shows, so one counter can appear on two screens.
class TextMirror : public rl::Component {
 public:
  rl::Ref<rl::Text> source;
  void onEnable() override;
  void update() override;
};

}  // namespace game
