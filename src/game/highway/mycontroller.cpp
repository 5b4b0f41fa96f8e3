/*
 * Runs the "nos" and "clock" pickups of a highway run and counts the cars destroyed in it. A short
 * delay after start, _addNos collects the tagged objects and starts a repeating cycle that hides
 * them all and offers one at random. The count arrives through a signal connected while the
 * component is enabled, and each enabling starts it from 0.
 */
#include "game/highway/mycontroller.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "game/effects/imagefiller.h"
#include "game/progress/keys.h"
#include "kits/highway/highway_gameplay.h"

namespace game {

rl::Ref<mycontroller> mycontroller::instance;

namespace {
constexpr float kGatherDelay = 2;  // game seconds after start
constexpr float kShowTime = 15;    // on top of the drawn wait
constexpr float kRestTime = 25;    // on top of the drawn wait

// Kept as Refs because the cycles use the list long after this search, when a pickup may have been
// destroyed.
std::vector<rl::Ref<rl::GameObject>> gather(const char* tag) {
  std::vector<rl::Ref<rl::GameObject>> out;
  for (rl::GameObject* g : rl::engine().findAllWithTag(tag)) out.emplace_back(g);
  return out;
}

// Whatever taking it may have switched off comes back; the pickup itself waits hidden.
void rearm(rl::GameObject& g) {
  g.setActive(false);
  if (auto* c = g.get<rl::Collider>()) c->setEnabled(true);
  if (auto* r = g.get<rl::MeshRenderer>()) r->setEnabled(true);
  if (rl::GameObject* first = g.child(0)) first->setActive(true);
}
}  // namespace

void mycontroller::awake() {
  instance = this;
}

void mycontroller::onEnable() {
  rl::engine().store().setFloat(keys::totlmony, 0);
  _countCars = 0;
  imagefiller::_fire = false;
  // The weapon's kills reach the counter through the highway kit, which owns the guns here.
  rl::Ref<mycontroller> self(this);
  // The slot holds a Ref and not this, so a signal that arrives after the component is gone counts
  // nothing.
  carsDestroyed_ = rl::kits::HighwayGameplay::carDestroyed().connect([self] {
    if (mycontroller* m = self.get()) ++m->_countCars;
  });
}

void mycontroller::onDisable() {
  // Without this, disabling and enabling again could leave two connections and count each car
  // twice.
  carsDestroyed_.disconnect();
}

void mycontroller::start() {
  // The call goes by name, so the string has to match the _addNos operation registered below.
  invoke("_addNos", kGatherDelay);
}

void mycontroller::_addNos() {
  _mynos = gather("nos");
  _myClock = gather("clock");
  startRoutine("activeNos", activeNos(0));
  // Clocks are gathered in every mode, but _addNos starts their cycle in mode 2 only; otherwise it
  // leaves them as they are.
  if (rl::engine().store().getInt(keys::SelectedModeIndex) == 2) startRoutine("activeClock", activeClock(0));
}

void mycontroller::_activeFireBtn(bool show) {
  if (rl::GameObject* f = _fire.get()) f->setActive(show);
  if (rl::GameObject* n = _nos.get()) n->setActive(show);
}

rl::Routine mycontroller::activeNos(float wait) {
  return cycle(&_mynos, wait);
}

rl::Routine mycontroller::activeClock(float wait) {
  return cycle(&_myClock, wait);
}

// The list is passed by address and belongs to this component, so the routine must not outlive it.
rl::Routine mycontroller::cycle(std::vector<rl::Ref<rl::GameObject>>* pickups, float wait) {
  // Each turn of the loop is one cycle; the next begins with no wait. One routine for all of them,
  // so the endless rotation costs nothing after it started.
  for (;; wait = 0) {
    for (auto& p : *pickups)
      if (rl::GameObject* g = p.get()) rearm(*g);
    co_await rl::seconds(wait);
    // This also protects the draw below, which has no valid index in an empty list.
    if (pickups->empty()) co_return;  // nothing to offer: this rotation ends here
    auto& rnd = rl::engine().platform.random;
    // Relies on the integer range leaving out its upper end: 4 pickups give 0 to 3.
    const rl::Ref<rl::GameObject> drawn = (*pickups)[size_t(rnd.range(0, int(pickups->size())))];
    // One draw serves all three waits. With w = 2 the pickup appears after 2 s, is offered for 17
    // s and is followed by 27 s of rest, so the turn takes 46 s.
    const float w = rnd.range(1.f, 3.f);
    co_await rl::seconds(w);
    if (rl::GameObject* g = drawn.get()) g->setActive(true);
    co_await rl::seconds(w + kShowTime);
    // Tested again after the wait, since the pickup may have been destroyed or switched off in the
    // meantime.
    if (rl::GameObject* g = drawn.get(); g && g->activeInHierarchy()) g->setActive(false);
    co_await rl::seconds(w + kRestTime);
  }
}

static const auto reg = rl::Reflect<mycontroller, rl::Component>("mycontroller")
                            .staticField("instance", &mycontroller::instance)
                            .field("_mynos", &mycontroller::_mynos)
                            .field("_myClock", &mycontroller::_myClock)
                            .field("_countCars", &mycontroller::_countCars)
                            .field("_fire", &mycontroller::_fire)
                            .field("_nos", &mycontroller::_nos)
                            .field("_weapons", &mycontroller::_weapons)
                            .field("_bullets", &mycontroller::_bullets)
                            .field("_curver", &mycontroller::_curver)
                            .field("_playerCam", &mycontroller::_playerCam)
                            .field("_blastTickTick", &mycontroller::_blastTickTick)
                            .field("_coinPick", &mycontroller::_coinPick)
                            .field("_Booster", &mycontroller::_Booster)
                            .field("_effect", &mycontroller::_effect)
                            .field("_achiver", &mycontroller::_achiver)
                            .field("_achivementUnlocked", &mycontroller::_achivementUnlocked)
                            .op("_addNos", &mycontroller::_addNos)
                            .op("_activeFireBtn", &mycontroller::_activeFireBtn)
                            .op("activeNos", &mycontroller::activeNos)
                            .op("activeClock", &mycontroller::activeClock);

}  // namespace game
