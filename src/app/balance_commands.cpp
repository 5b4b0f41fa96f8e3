// The scenario command of the balance tool's pilot: `autopilot on` hands the plane's stick and speed
// button to the careful pilot, which steers for each ring in turn from then on, every frame, as a
// player would; `autopilot off` lets go. For scripts that need a course flown to its end.
#include <memory>

#include "app/balance_internal.h"
#include "app/errors.h"
#include "app/scenario.h"
#include "engine/reflect.h"

namespace rl::app {

namespace {

class Autopilot : public Component {
 public:
  void update() override {
    if (!pad_) pad_ = std::make_unique<bots::Pad>(engine());
    if (!pilot_) pilot_ = bots::flyBot("careful");
    bots::FlyView v;
    if (!balance::flyView(engine(), v)) return;
    balance::flyHands(engine(), *pad_, pilot_->fly(v));
  }
  void onDisable() override {
    if (pad_) pad_->releaseAll();
  }

 private:
  std::unique_ptr<bots::Pad> pad_;
  std::unique_ptr<bots::FlyBot> pilot_;
};

const auto reg = rl::Reflect<Autopilot, Component>("Autopilot");

void autopilot(Scenario& s, const Args& a) {
  s.needArgs(a, 1, 1);
  if (a[0].quoted || (a[0].text != "on" && a[0].text != "off")) s.usageError();
  Engine& e = s.engine();
  Autopilot* existing = e.findObjectOfType<Autopilot>(true);
  if (a[0].text == "off") {
    if (existing) e.destroy(existing->gameObject());
    return;
  }
  if (existing) return;
  if (e.activeSceneName() != "GamePlayFly")
    throw ScriptError("autopilot: it flies planes, and scene " + e.activeSceneName() +
                      " is not the flying scene");
  e.create("Autopilot")->add<Autopilot>();
}

const bool registered = [] {
  registerCommand(
      "autopilot", autopilot, "autopilot on|off",
      "the careful pilot flies the plane through the rings (the stick and the speed button) until off",
      "autopilot on");
  return true;
}();

}  // namespace

}  // namespace rl::app
