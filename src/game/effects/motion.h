#pragma once
// Small moving props: spinning and swaying objects, scrolling textures, a camera that circles the
// player, and the showroom camera of the garage.
#include <glm/glm.hpp>
#include <vector>

#include "engine/engine.h"

namespace rl {
class Material;
}

namespace game {

// Keyframes (time, value) joined by straight lines; held flat before the first and after the last.
class AnimationCurve : public rl::Asset {
 public:
  std::vector<float> times;
  std::vector<float> values;
  float evaluate(float t) const;  // 0 with no keys
};

enum class Space { World = 0, Self = 1 };

class AutoRotate : public rl::Component {
 public:
  static bool AutoRotateScrippt;  // a switch for content; nothing in the game turns it off
  glm::vec3 rotation{0};          // degrees per second per axis
  Space space = Space::Self;
  float speed = 1;
  void update() override;
};

class Rotator : public rl::Component {
 public:
  rl::Ref<AnimationCurve> curve;
  float speed = 0;
  float time = 0;
  void update() override;
};

class TextureOffsetMoving : public rl::Component {
 public:
  float speed = 0;
  void start() override;
  void MoveTexture();  // every 0.1 s of game time once started
};

class WaterMover1 : public rl::Component {
 public:
  float x = 0;
  void update() override;
};

class LookAtCamScript : public rl::Component {
 public:
  rl::Ref<rl::GameObject> player;
  void awake() override;
  void update() override;
};

class CamRoate : public rl::Component {
 public:
  static bool is_customizaion_on;  // a switch for content; nothing in the game turns it on
  float TouchRotateSpeed = 2;
  float cameraRotateSpeed = 2;
  rl::Ref<rl::GameObject> vehicleRoot;
  float x = 0;  // degrees per frame
  void update() override;
};

rl::Material* materialOf(const rl::GameObject& g);  // the first material of the object's renderer

}  // namespace game
