#pragma once
// Rendering stand-ins. Nothing is drawn: renderers, materials, cameras and particle systems hold the
// state the game sets and tests read.
#include <glm/glm.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/value.h"

namespace rl {

class Texture : public Asset {};

class Sprite : public Asset {
 public:
  Ref<Texture> texture;
};

class Material : public Asset {
 public:
  Ref<Texture> mainTexture;
  glm::vec3 textureOffset{0};  // x, y are used
  Color color{1, 1, 1, 1};
};

class Renderer : public Component {
 public:
  std::vector<Ref<Material>> materials;
  Material* material() const;     // the first material, or none
  void setMaterial(Material* m);  // replaces the first material
};

class MeshRenderer : public Renderer {};

class Camera : public Component {
 public:
  float fieldOfView = 60;
  // The first enabled camera on an active object tagged "MainCamera", or none.
  static Camera* main();
};

class ParticleSystem : public Component {
 public:
  bool playOnAwake = true;
  bool collisionEnabled = false;
  float collisionRange = 50;

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  void onEnable() override;
  void onDisable() override;  // a hidden emitter stops; enabling it again plays it if playOnAwake

 private:
  bool playing_ = false;
};

// Base of camera effects (bloom, motion blur); only its enabled flag matters here.
class ImageEffect : public Component {};

class RenderSettings : public EngineModule {
 public:
  explicit RenderSettings(Engine&) {}
  Ref<Material> skybox;
};

}  // namespace rl
