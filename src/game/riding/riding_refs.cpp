#include "game/riding/riding_refs.h"

#include <set>
#include <string>
#include <utility>

#include "engine/animator.h"
#include "engine/physics.h"
#include "kits/vehicle/vehicle_chassis.h"
#include "kits/vehicle/vehicle_controller.h"
#include "kits/vehicle/vehicle_manager.h"

namespace game {

rl::kits::VehicleController* ActivePlayerVehicle() {
  rl::kits::VehicleManager* m = rl::kits::VehicleManager::instance.get();
  return m ? m->activePlayerVehicle.get() : nullptr;
}

rl::Animator* ChassisAnimatorOf(const rl::kits::VehicleController* v) {
  if (!v) return nullptr;
  const auto* chassis = v->gameObject()->getInChildren<rl::kits::VehicleChassis>(true);
  return chassis ? chassis->gameObject()->get<rl::Animator>() : nullptr;
}

rl::Animator* FirstChassisAnimator() {
  return ChassisAnimatorOf(rl::engine().findObjectOfType<rl::kits::VehicleController>());
}

void RefreshStuntRefs(rl::Ref<rl::Animator>& ani, rl::Ref<rl::kits::VehicleController>& controls) {
  rl::kits::VehicleController* v = ActivePlayerVehicle();
  controls = v;
  rl::Animator* a = ChassisAnimatorOf(v);
  ani = a ? a : FirstChassisAnimator();
}

bool IsPlayer(const rl::Collider* c) {
  return c && c->gameObject()->tag == "Player";
}

namespace {
// A volume hears every collider of a vehicle (its body and each wheel), and a rider may pass it again:
// a reference left empty is reported once per component and field, not at each of those.
class MissingRefs : public rl::EngineModule {
 public:
  explicit MissingRefs(rl::Engine&) {}
  bool first(const rl::Component& c, std::string_view field) {
    const rl::Handle h = c.handle();
    return seen_.emplace((uint64_t(h.gen) << 32) | h.index, std::string(field)).second;
  }

 private:
  std::set<std::pair<uint64_t, std::string>> seen_;
};
}  // namespace

void MissingRef(const rl::Component& c, std::string_view cls, std::string_view field) {
  rl::Engine& e = rl::engine();
  if (!e.module<MissingRefs>().first(c, field)) return;
  e.platform.log.error(std::string(cls) + " on '" + c.gameObject()->name() + "': field " +
                       std::string(field) + " is not set");
}

}  // namespace game
