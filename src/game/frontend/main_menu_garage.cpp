// The menu's two garages: ground vehicles with tyres, rims and colours, and planes for coins.
#include "engine/format.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/frontend/main_menu_script.h"
#include "game/progress/keys.h"
#include "game/support.h"

namespace game {

namespace {
// The highest index, not a count. Browsing wraps on these two numbers and not on the list lengths,
// so a longer _guns or FlyingCars list also needs a change here.
constexpr int kLastGun = 5;  // six ground vehicles
constexpr int kLastCar = 2;  // three planes

// Turns a bad index into null, so callers test the pointer instead of the range. The pointer leads
// into the list itself and must not be kept across a change to that list.
template <class T>
const T* at(const std::vector<T>& list, int i) {
  return i >= 0 && size_t(i) < list.size() ? &list[size_t(i)] : nullptr;
}

void setFill(const rl::Ref<rl::Image>& bar, const std::vector<float>& values, int g, const char* field,
             const std::string& owner) {
  // A bar that is not assigned is skipped silently, while a missing value is logged and leaves the
  // bar at its previous fill.
  rl::Image* image = bar.get();
  if (!image) return;
  if (const float* v = at(values, g))
    image->fillAmount = *v;
  else
    log().warning("MainMenuScript '" + owner + "': " + field + " has no entry " + std::to_string(g));
}

void recordLock(std::vector<bool>& flags, int i, bool locked) {
  // The list is never grown: a lock state for an index past its end is dropped.
  if (i >= 0 && size_t(i) < flags.size()) flags[size_t(i)] = locked;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Browsing

void MainMenuScript::_nextGun() {
  // Steps up with a wrap: 4 goes to 5, and 5 goes to 0.
  counter = counter + 1 > kLastGun ? 0 : counter + 1;
  showOnly(_guns, counter, "_guns");
}

void MainMenuScript::_previousGun(int /*ignored: the button passes a value the garage does not need*/) {
  // Must come before the counter changes, because the counter is what names the vehicle to hide.
  if (rl::GameObject* g = entry(_guns, counter, "_guns")) g->setActive(false);
  counter = counter - 1 < 0 ? kLastGun : counter - 1;
  showOnly(_guns, counter, "_guns");
}

void MainMenuScript::_nextCar() {
  // The ground vehicle on display makes way for the plane. Only counter1 moves, so counter still
  // holds the player's place among the ground vehicles.
  if (rl::GameObject* g = entry(_guns, counter, "_guns")) g->setActive(false);
  counter1 = counter1 + 1 > kLastCar ? 0 : counter1 + 1;
  showOnly(FlyingCars, counter1, "FlyingCars");
}

void MainMenuScript::_previousCar() {
  if (rl::GameObject* g = entry(_guns, counter, "_guns")) g->setActive(false);
  counter1 = counter1 - 1 < 0 ? kLastCar : counter1 - 1;
  showOnly(FlyingCars, counter1, "FlyingCars");
}

// ---------------------------------------------------------------------------------------------
// Stats and lock display

void MainMenuScript::updategunstats(int gun) {
  // The argument picks the description and the four bars, but the lock display called at the end
  // works from counter. The two should name the same vehicle, which is why rotateGun resets
  // counter before it calls this.
  const std::string& owner = gameObject()->name();
  if (rl::Text* t = _Descriptiontxt.get()) {
    if (const std::string* d = at(_description, gun))
      t->text = *d;
    else
      log().warning("MainMenuScript '" + owner + "': _description has no entry " + std::to_string(gun));
  }
  setFill(damage, damageVal, gun, "damageVal", owner);
  setFill(range, rangeVal, gun, "rangeVal", owner);
  setFill(grip, gripVal, gun, "gripVal", owner);
  setFill(power, powerVal, gun, "powerVal", owner);
  _checkLockedUnLocked();
}

void MainMenuScript::_checkLockedUnLocked() {
  // Every ground vehicle is owned.
  gunUnlocked(false, false, true, false);
}

void MainMenuScript::_checkCarLockedUnLocked() {
  _playerPrefsController* d = prefs().asset();
  // Ownership is a string under the key made of the car prefix and the plane's index. Only the
  // exact text "true" counts as owned, so a key that was never written, or a missing prefs asset,
  // shows the plane as locked with its price.
  if (d && d->getplayerPrefString(d->car + std::to_string(counter1)) == "true") {
    carUnlocked(false, false, true, false);
  } else {
    carUnlocked(true, true, false, true);
    if (rl::Text* t = _price1.get()) {
      if (const int* price = at(Carprice, counter1)) t->text = rl::plainInt(*price);
    }
  }
  // Has to stay last, since it overrides both branches above. For plane 0 without a record the
  // lock, buy button and price are switched on first and then off again here.
  if (counter1 == 0) carUnlocked(false, false, true, false);  // the first plane comes with the game
}

void MainMenuScript::gunUnlocked(bool locked, bool showBuy, bool showSelect, bool showPriceBg) {
  // The first flag is only recorded, in the slot of the current vehicle; the other three decide
  // what is on screen.
  recordLock(islocked, counter, locked);
  show(_buyGun, showBuy);
  show(_selectGun, showSelect);
  show(priceBg, showPriceBg);
}

void MainMenuScript::carUnlocked(bool locked, bool showBuy, bool showSelect, bool showPriceBg) {
  recordLock(islocked1, counter1, locked);
  show(_buyCar, showBuy);
  show(_selectCar, showSelect);
  show(priceBg1, showPriceBg);
}

// ---------------------------------------------------------------------------------------------
// Buying and choosing

void MainMenuScript::PurchaseCar() {
  // Price, balance and prefs asset are all checked before the first write, so an early return
  // leaves both the coins and the ownership record untouched.
  const int* price = at(Carprice, counter1);
  if (!price) {
    log().error("MainMenuScript '" + gameObject()->name() + "'.PurchaseCar: Carprice has no entry " +
                std::to_string(counter1) + " (" + std::to_string(Carprice.size()) + " entries)");
    return;
  }
  const int coins = store().getInt(keys::TotalCoins);
  // An exact balance is enough: 300 coins buy a plane priced 300 and leave 0, while 299 bring up
  // the notice.
  if (coins < *price) {
    show(notEnoughCoins1, true);
    return;
  }
  _playerPrefsController* d = prefs().asset();
  if (!d) return;  // without the key names the purchase could not be kept
  store().setInt(keys::TotalCoins, coins - *price);
  d->setplayerpPrefString(d->car + std::to_string(counter1), "true");
  showCoins(coinstextbs);
  // Reads back the record written above, so it has to follow the write for the buy button to give
  // way to the select button.
  _checkCarLockedUnLocked();
}

void MainMenuScript::selectGun() {
  // The choice is written to the store and to the prefs asset before any load is started below.
  store().setInt(keys::NewFreeModeBike, counter);
  prefs().setInt(&_playerPrefsController::selectedGun, counter);
  showCoins(coinstextbs);

  // Ties a flag set by a confirm button in a level list to the panel to close and the loader to
  // run. The list is a pointer to member, so one static table serves whichever menu object runs
  // the method.
  struct Flow {
    const char* flag;
    rl::Ref<rl::GameObject> MainMenuScript::*list;
    bool ramp;  // ramp and hurdle load through Loadingrm, career and time trial through Loadingtt
  };
  static const Flow flows[] = {{keys::ShowLevelCareer, &MainMenuScript::LevelSelection, false},
                               {keys::ShowLevelTimeTrial, &MainMenuScript::LevelSelectionTT, false},
                               {keys::ShowLevelRampMode, &MainMenuScript::LevelSelectionRM, true},
                               {keys::ShowLevelHurdleMode, &MainMenuScript::LevelSelectionHM, true}};
  bool started = false;
  // The table order is the priority, because the loop stops at the first flag equal to 1. If the
  // career and ramp flags are both 1, the career flow runs and the ramp entry is not reached.
  for (const Flow& f : flows) {
    if (store().getInt(f.flag) != 1) continue;
    showCoins(coinstextmps);
    showCoins(coinstextlevels);
    show(modeselectuin, false);
    show(this->*f.list, false);
    show(_loading, true);
    if (f.ramp)
      startLoad("Loadingrm", Loadingrm("GamePlay"));
    else
      startLoad("Loadingtt", Loadingtt("GamePlay"));
    started = true;
    break;
  }
  // No flag means that no level was confirmed before the garage, so the player goes on to choose a
  // mode instead of loading.
  if (!started) {
    show(BikeSelection, false);
    show(modeselectuin, true);
  }
  showCoins(coinstextmps);
  showCoins(coinstextlevels);
}

void MainMenuScript::selectFlyCar() {
  // Planes need no flow table: this always loads GamePlayFly, with the chosen index stored before
  // the load starts.
  store().setInt(keys::FlyingModeCar, counter1);
  show(_loading, true);
  startLoad("Loadingfly", Loadingfly("GamePlayFly"));
  showCoins(coinstextbs);
  showCoins(coinstextmps);
  showCoins(coinstextlevels);
}

void MainMenuScript::rotateGun() {
  // Reset before updategunstats(0), whose lock display records its state under counter and not
  // under the argument.
  counter = 0;
  hideAll(_guns);
  if (rl::GameObject* g = entry(_guns, 0, "_guns")) g->setActive(true);
  // Vehicle 0 is recorded as owned on each call, in the same "true" form that PurchaseCar writes
  // for planes.
  if (_playerPrefsController* d = prefs().asset()) d->setplayerpPrefString(d->gun + "0", "true");
  updategunstats(0);
}

void MainMenuScript::onCar() {
  hideAll(_guns);
  if (rl::GameObject* g = entry(FlyingCars, 0, "FlyingCars")) g->setActive(true);
}

// ---------------------------------------------------------------------------------------------
// Back buttons

void MainMenuScript::backToMain() {
  // The hurdle flow is left as it was: the hurdle list keeps its own return flag.
  store().setInt(keys::ShowLevelCareer, 0);
  // selectGun treats a flag left at 1 as a confirmed level and starts loading at once, so leaving
  // the flow has to clear it.
  store().setInt(keys::ShowLevelTimeTrial, 0);
  store().setInt(keys::ShowLevelRampMode, 0);
  show(BikeSelection, false);
  show(modeselectuin, false);
  show(MainMenu, true);
}

void MainMenuScript::BackToMain() {
  // Differs from backToMain only by its capital letter, but serves the flying flow: it clears that
  // flow's flag alone and puts ground vehicle 0 back in the place of plane 0.
  store().setInt(keys::ShowLevelFlyMode, 0);
  if (rl::GameObject* g = entry(FlyingCars, 0, "FlyingCars")) g->setActive(false);
  if (rl::GameObject* g = entry(_guns, 0, "_guns")) g->setActive(true);
  show(MainMenu, true);
  show(FlyBikeSelection, true);
  show(BikeSelection, false);
  show(modeselectuin, false);
}

// ---------------------------------------------------------------------------------------------
// Tyres, rims and colours

void MainMenuScript::OnClickTires() {
  // The tyre, rim and colour panels exclude one another, so each of these three handlers opens its
  // own and closes the other two. A fourth panel would have to be added to all of them.
  show(tireSelection, true);
  show(rimSelection, false);
  show(colorsPanel, false);
}

void MainMenuScript::OnClickRims() {
  show(rimSelection, true);
  show(tireSelection, false);
  show(colorsPanel, false);
}

void MainMenuScript::OnColorsButtonClick() {
  show(colorsPanel, true);
  show(tireSelection, false);
  show(rimSelection, false);
}

void MainMenuScript::putTexture(const rl::Ref<rl::Material>& material, int t, const char* op) {
  // The number is used directly as the index, so entry 0 of textures is not reachable from here
  // and the list needs five entries for all four choices to work.
  if (t < 1 || t > 4) return;  // only textures 1 to 4 are on offer
  rl::Material* m = material.get();
  if (!m) return;
  if (const rl::Ref<rl::Texture>* tex = at(textures, t))
    m->mainTexture = *tex;
  else
    log().warning("MainMenuScript '" + gameObject()->name() + "'." + op + ": textures has no entry " +
                  std::to_string(t) + " (" + std::to_string(textures.size()) + " entries)");
}

void MainMenuScript::onTire1ClickChange(int t) {
  putTexture(tyrematerial, t, "onTire1ClickChange");
}

void MainMenuScript::onTire1ClickChangeRim(int t) {
  putTexture(rimmaterial, t, "onTire1ClickChangeRim");
}

void MainMenuScript::buyWithGems(int price, const rl::Ref<rl::GameObject>& buyButton) {
  const int gems = store().getInt(keys::TotalGems);
  // Gems equal to the price suffice: 200 gems pay for a 200 item and leave 0. A shortage opens the
  // same notice as a lack of coins in PurchaseCar.
  if (gems < price) {
    show(notEnoughCoins1, true);
    return;
  }
  store().setInt(keys::TotalGems, gems - price);
  show(buyButton, false);
}

void MainMenuScript::onTire1ClickBuy() {
  buyWithGems(200, ButtonWheel1);
}
void MainMenuScript::onTire2ClickBuy() {
  buyWithGems(400, ButtonWheel2);
}
void MainMenuScript::onTire3ClickBuy() {
  buyWithGems(600, ButtonWheel3);
}
void MainMenuScript::onTire1ClickBuyRim() {
  buyWithGems(200, ButtonRim1);
}
void MainMenuScript::onTire3ClickBuyRim() {
  buyWithGems(400, ButtonRim3);
}
void MainMenuScript::onTire2ClickBuyRim() {
  buyWithGems(600, ButtonRim2);
}

void MainMenuScript::OnChangeColorClick(int c) {
  // Two separate lists are involved: colors holds a body material for each ground vehicle and is
  // indexed by counter, while bikeBodyColors holds the paints and is indexed by the button's
  // value. Both are looked up before anything changes, and the warning gives both indices because
  // either may be the one out of range.
  const rl::Ref<rl::Material>* body = at(colors, counter);
  const rl::Color* colour = at(bikeBodyColors, c);
  if (!body || !colour) {
    log().warning("MainMenuScript '" + gameObject()->name() + "'.OnChangeColorClick: no body material " +
                  std::to_string(counter) + " or colour " + std::to_string(c) + " (" +
                  std::to_string(colors.size()) + " materials, " + std::to_string(bikeBodyColors.size()) +
                  " colours)");
    return;
  }
  if (rl::Material* m = body->get()) m->color = *colour;
}

}  // namespace game
