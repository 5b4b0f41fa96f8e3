// The scenario commands of the balance tool's careful players: `autopilot on` hands the plane's stick
// and speed button to the careful pilot, which steers for each ring in turn from then on, every
// frame, as a player would; `autoride on` hands a ground vehicle's pedals, steering and nitro to the
// careful rider; `off` lets go. For scripts that need a course flown or ridden to its end.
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

class Autorider : public Component {
 public:
  void update() override {
    if (!pad_) pad_ = std::make_unique<bots::Pad>(engine());
    if (!eyes_) eyes_ = std::make_unique<balance::GroundEyes>(engine());
    if (!rider_) rider_ = bots::groundBot("careful");
    bots::GroundView v;
    if (!eyes_->look(v)) return;
    eyes_->act(*pad_, v, rider_->ride(v));
  }
  void onDisable() override {
    if (pad_) pad_->releaseAll();
  }

 private:
  std::unique_ptr<bots::Pad> pad_;
  std::unique_ptr<balance::GroundEyes> eyes_;
  std::unique_ptr<bots::GroundBot> rider_;
};

const auto regRider = rl::Reflect<Autorider, Component>("Autorider");

void autoride(Scenario& s, const Args& a) {
  s.needArgs(a, 1, 1);
  if (a[0].quoted || (a[0].text != "on" && a[0].text != "off")) s.usageError();
  Engine& e = s.engine();
  Autorider* existing = e.findObjectOfType<Autorider>(true);
  if (a[0].text == "off") {
    if (existing) e.destroy(existing->gameObject());
    return;
  }
  if (existing) return;
  if (e.activeSceneName() != "GamePlay")
    throw ScriptError("autoride: it rides the ground levels, and scene " + e.activeSceneName() +
                      " is not the gameplay scene");
  e.create("Autorider")->add<Autorider>();
}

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
  registerCommand("autoride", autoride, "autoride on|off",
                  "the careful rider rides the ground vehicle (pedals, steering, nitro) until off",
                  "autoride on");
  return true;
}();

}  // namespace

}  // namespace rl::app
