/*
 * Keeps the render state the game sets and looks up: a renderer's first material, the main camera
 * and whether an emitter plays. Reflection registration at static initialization exposes the
 * types, with their fields and operations, by name.
 */
#include "engine/render.h"

#include "engine/reflect.h"

namespace rl {

Material* Renderer::material() const {
  return materials.empty() ? nullptr : materials.front().get();
}

// Only slot 0 changes; any further materials stay as they are. An empty list grows to one entry,
// even when m is null.
void Renderer::setMaterial(Material* m) {
  if (materials.empty())
    materials.emplace_back(m);
  else
    materials.front() = m;
}

Camera* Camera::main() {
  // Disabled or destroyed cameras are passed over, so the search goes on to the next tagged
  // object.
  for (GameObject* g : rl::engine().findAllWithTag("MainCamera"))
    for (Camera* c : g->getAll<Camera>())
      if (c->enabled() && !c->destroyed()) return c;
  return nullptr;
}

// An emitter on a hidden object does not run; it plays when shown only if it plays on awake.
void ParticleSystem::play() {
  if (isActiveAndEnabled()) playing_ = true;
}
void ParticleSystem::stop() {
  playing_ = false;
}

// With playOnAwake off, an emitter that was playing before it was hidden stays stopped, because
// onDisable cleared playing_.
void ParticleSystem::onEnable() {
  if (playOnAwake) playing_ = true;
}
void ParticleSystem::onDisable() {
  playing_ = false;
}

namespace {
const bool registered = [] {
  Reflect<Texture, Asset>("Texture");
  Reflect<Sprite, Asset>("Sprite").field("texture", &Sprite::texture);
  Reflect<Material, Asset>("Material")
      .field("mainTexture", &Material::mainTexture)
      .field("textureOffset", &Material::textureOffset)
      .field("color", &Material::color);
  Reflect<Renderer, Component>("Renderer").field("materials", &Renderer::materials);
  Reflect<MeshRenderer, Renderer>("MeshRenderer");
  Reflect<Camera, Component>("Camera").field("fieldOfView", &Camera::fieldOfView);
  // playing_ is not registered as a field; by name it is reached through the play and stop
  // operations.
  Reflect<ParticleSystem, Component>("ParticleSystem")
      .field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("collisionEnabled", &ParticleSystem::collisionEnabled)
      .field("collisionRange", &ParticleSystem::collisionRange)
      .op("play", &ParticleSystem::play)
      .op("stop", &ParticleSystem::stop);
  Reflect<ImageEffect, Component>("ImageEffect");
  return true;
}();
}  // namespace

}  // namespace rl
