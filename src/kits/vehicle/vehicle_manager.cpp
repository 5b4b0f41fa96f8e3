/*
 * Publishes the scene's manager through a static reference, by which the camera, dashboard and
 * controllers reach the active vehicle, settings and buttons. Player vehicles register themselves
 * when enabled; awake and start search for one that was shown before it could do so.
 */
#include "kits/vehicle/vehicle_manager.h"

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"

namespace rl::kits {

rl::Ref<VehicleManager> VehicleManager::instance;

// Returns the first button with the role, skipping unset references. The controller reads a null
// result as not pressed.
VehicleButton* VehicleManager::button(ButtonRole r) const {
  for (const auto& b : buttons)
    if (b && b->role == r) return b.get();
  return nullptr;
}

// The latest registration replaces the earlier one.
void VehicleManager::registerPlayerVehicle(VehicleController* v) {
  activePlayerVehicle = v;
}

void VehicleManager::adoptShownPlayerVehicle() {
  // A vehicle already registered is kept. Otherwise the loop runs to its end, so the last match
  // listed wins.
  if (activePlayerVehicle) return;
  // Vehicles shown before the manager came alive could not register with it.
  for (VehicleController* v : engine().findObjectsOfType<VehicleController>())
    if (v->isPlayer && v->isActiveAndEnabled()) activePlayerVehicle = v;
}

void VehicleManager::awake() {
  instance = this;
  adoptShownPlayerVehicle();
}

void VehicleManager::start() {
  adoptShownPlayerVehicle();
}

void VehicleManager::resetVehicle() {
  VehicleController* v = activePlayerVehicle.get();
  if (!v) return;
  GameObject* go = v->gameObject();
  glm::vec3 fwd = go->forward();
  fwd.y = 0;
  // Flattening the heading drops pitch and roll but keeps the direction of travel; a nearly
  // vertical one is too short to normalize.
  if (glm::length(fwd) > 1e-4f)
    go->setRotation(glm::quatLookAtLH(glm::normalize(fwd), glm::vec3(0, 1, 0)));
  else
    go->setEulerAngles(glm::vec3(0, go->eulerAngles().y, 0));  // nose straight up or down
  go->setPosition(go->position() + glm::vec3(0, 1, 0));
  // The body may sit on a parent object. Without clearing both velocities the righted vehicle
  // would carry on with its old slide and spin.
  if (auto* rb = go->getInParent<rl::Rigidbody>()) {
    rb->velocity = glm::vec3(0);
    rb->angularVelocity = glm::vec3(0);
  }
}

namespace {
const auto reg = rl::Reflect<VehicleManager, rl::Component>("VehicleManager")
                     .staticField("instance", &VehicleManager::instance)
                     .field("activePlayerVehicle", &VehicleManager::activePlayerVehicle)
                     .field("settings", &VehicleManager::settings)
                     .field("buttons", &VehicleManager::buttons)
                     .op("resetVehicle", &VehicleManager::resetVehicle)
                     .op("registerPlayerVehicle", &VehicleManager::registerPlayerVehicle)
                     .op("button", &VehicleManager::button);
}  // namespace

}  // namespace rl::kits
