/*
 * Runs one flying level from briefing to result. awake publishes inst and sets the sky, start
 * brings the stored level into range and shows the briefing, and starLevel spawns the plane into
 * Car, which boosting, shooting and the ending then use. EndLevel lets one result through to the
 * GameOver routine, which shows the dialog and stops time. The chosen level and plane live in the
 * store, while time scale and listener volume belong to the whole engine, so code that stops or
 * mutes the game relies on other code to restore it.
 */
#include "game/flying/flying_mode_manager.h"

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/ads/ads_manager.h"
#include "game/flying/plane_wrapper_script.h"
#include "game/flying/unset_references.h"
#include "game/frontend/loading_manager.h"
#include "game/progress/keys.h"
#include "game/support.h"
#include "kits/analytics/analytics.h"
#include "kits/flight/aeroplane_controller.h"
#include "kits/flight/aeroplane_user_control.h"
#include "kits/flight/follow_camera.h"
#include "kits/weapons/weapons.h"

namespace game {

// Holds nothing until awake has run, so users have to test get() before using it.
rl::Ref<FlyingModeManager> FlyingModeManager::inst;

namespace {
void play(const rl::Ref<rl::AudioSource>& src) {
  if (rl::AudioSource* s = src.get()) s->play();
}
void setText(const rl::Ref<rl::Text>& t, std::string s) {
  if (rl::Text* text = t.get()) text->text = std::move(s);
}
void setListenerVolume(float v) {
  rl::engine().module<rl::AudioSystem>().masterVolume = v;
}
void setTimeScale(float s) {
  rl::engine().time.timeScale = s;
}

bool bannerSwitchOn() {
  return store().getInt(keys::ShowAdsNow) == 1;
}

// The sky table: which entry of skys a stored level puts up, or 0 for the scene's own sky.
int skyEntryFor(int storedLevel) {
  // Levels are counted from 0 here. Levels 10, 13 and 14, and numbers outside the table, keep the
  // scene's own sky, so entry 0 of skys is never put up.
  switch (storedLevel) {
    case 1:
    case 6:
    case 8:
    case 11:
      return 1;
    case 2:
    case 3:
    case 5:
    case 9:
    case 12:
      return 2;
    case 0:
    case 4:
    case 7:
      return 3;
    default:
      return 0;
  }
}

// The gear table: what each press applies, by the gear it is pressed in.
struct Gear {
  // The rows of kGears are filled by position, so these fields have to keep their order.
  float power, roll, pitch, yaw;
  bool fastCamera;
  int sprite;
};
// Pressing in gear 0 gives power 99 and sprite 1, in gear 1 power 181, the fast camera and sprite
// 2, and in gear 2 power 99 and sprite 0. The sprite number is therefore the gear the press leads
// to.
constexpr Gear kGears[3] = {
    {99, 2, 0.4f, 0.8f, false, 1}, {181, 2, 0.6f, 0.8f, true, 2}, {99, 2, 0.4f, 0.8f, false, 0}};
constexpr float kFastCameraMove = 75, kFastCameraTurn = 9;

std::string levelText(int level) {
  return rl::plainInt(level);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up

void FlyingModeManager::awake() {
  // Car is the plane of the level, set when it starts.
  ReportUnsetReferences(*this, {"Car"});
  store().setInt(keys::FlyingMode, 1);
  inst = this;
  // Pause and GameOver leave the engine's time scale at 0, and a level must not begin frozen.
  setTimeScale(1);
  // Chosen from the level as stored, before start() brings a level past the last one back in range.
  setSkyFor(store().getInt(keys::SelectedFlyingLevel));
}

void FlyingModeManager::setSkyFor(int storedLevel) {
  const int entry = skyEntryFor(storedLevel);
  // Entry 0 is a valid choice and not a missing sky, so it returns without an error.
  if (entry == 0) return;
  if (size_t(entry) >= skys.size() || !skys[size_t(entry)]) {
    log().error("FlyingModeManager: skys has no entry " + rl::plainInt(entry) + " for level " +
                rl::plainInt(storedLevel) + "; the scene's own sky stays");
    return;
  }
  rl::engine().module<rl::RenderSettings>().skybox = skys[size_t(entry)];
}

// Gives an index that fits Levels, or 0 when the stored one does not, without writing the store.
// With an empty Levels the 0 fits nothing either, which is why starLevel checks the size again.
int FlyingModeManager::level() const {
  const int n = store().getInt(keys::SelectedFlyingLevel);
  return n >= 0 && size_t(n) < Levels.size() ? n : 0;
}

// Follows the same rule as level(): an unusable stored plane reads as 0, and the store keeps its
// value.
int FlyingModeManager::plane() const {
  const int n = store().getInt(keys::FlyingModeCar);
  return n >= 0 && size_t(n) < Cars.size() ? n : 0;
}

void FlyingModeManager::start() {
  int stored = store().getInt(keys::SelectedFlyingLevel);
  // Stored levels run from 0 to 14. Going on from 14 stores 15, which becomes 15 - 14 = 1 here, so
  // the course continues from stored level 1 and not from 0.
  if (stored > 14) {
    stored -= 14;
    store().setInt(keys::SelectedFlyingLevel, stored);
  }
  if (stored < 0 || size_t(stored) >= Levels.size() || !Levels[size_t(stored)]) {
    // A level the scene does not have (a damaged save): the first level is played and stored, so
    // the win and unlock rules that compare the stored keys stay consistent.
    log().error("FlyingModeManager: \"SelectedFlyingLevel\" " + rl::plainInt(stored) +
                " names no level of the " + rl::plainInt(int(Levels.size())) +
                " in Levels; level 1 is played");
    store().setInt(keys::SelectedFlyingLevel, 0);
  }
  // Read only after the store has been corrected, so the briefing, the level number and the later
  // unlock check all speak of the same level. The player sees it counted from 1.
  const int lvl = level();
  const int car = store().getInt(keys::FlyingModeCar);
  if (car < 0 || size_t(car) >= Cars.size())
    log().error("FlyingModeManager: \"FlyingModeCar\" " + rl::plainInt(car) + " names no plane of the " +
                rl::plainInt(int(Cars.size())) + " in Cars; the first plane flies");

  SetShown(panel, true);
  setText(panelTxt, size_t(lvl) < lvlText.size() ? lvlText[size_t(lvl)] : "");
  setText(levelNo, "Level: " + rl::plainInt(lvl + 1));

  const int p = plane();
  const rl::GameObject* model = size_t(p) < cutsceneCars.size() ? cutsceneCars[size_t(p)].get() : nullptr;
  if (model) {
    // Half turns about x and z together make one half turn about y, so the display model stays
    // upright and faces the other way.
    const glm::quat turned = glm::quat(glm::radians(glm::vec3(-180, 0, 180)));
    rl::GameObject* shown = engine().instantiate(*model, glm::vec3(0), turned);
    if (rl::GameObject* holder = cutsceneCarHolder.get()) {
      shown->setParent(holder);
      // Set again after setParent so that position and rotation count from the holder. Without a
      // holder the model stays at the world origin.
      shown->localPosition = glm::vec3(0);
      shown->localRotation = turned;
    }
  } else {
    log().error("FlyingModeManager: cutsceneCars has no display model " + rl::plainInt(p));
  }
  if (bannerSwitchOn())
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBanner();
}

// ---------------------------------------------------------------------------------------------
// The level

void FlyingModeManager::starLevel() {
  // Begins the flight once the briefing is over. The level root is switched on first, then the
  // plane is created at its spawn point, the camera attached, and the music and timed events
  // started. A missing root or plane template ends the method at that point, so none of the later
  // steps run.
  const int lvl = level();
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start,
                             " Velmora level " + levelText(lvl) + " Start");
  SetShown(panel, false);
  SetShown(canvasBtn, true);
  rl::GameObject* root = size_t(lvl) < Levels.size() ? Levels[size_t(lvl)].get() : nullptr;
  if (!root) {
    log().error("FlyingModeManager: Levels has no root for level " + rl::plainInt(lvl + 1));
    return;
  }
  root->setActive(true);

  const int p = plane();
  const rl::GameObject* tpl = size_t(p) < Cars.size() ? Cars[size_t(p)].get() : nullptr;
  if (!tpl) {
    log().error("FlyingModeManager: Cars has no plane " + rl::plainInt(p));
    return;
  }
  // The first child of a level root is its spawn point by position, not by name, so reordering the
  // children moves the start. Without children, the root's own pose is used.
  const rl::GameObject* spawn = root->child(0);
  if (!spawn)
    log().error("FlyingModeManager: level root '" + root->name() + "' has no spawn point (first child)");
  const glm::vec3 at = spawn ? spawn->position() : root->position();
  const glm::quat facing = spawn ? spawn->rotation() : root->rotation();
  rl::GameObject* plane = engine().instantiate(*tpl, at, facing);
  // From here on the methods that go through Car find a plane. Before this they see null and skip
  // their plane work.
  Car = plane;

  if (rl::kits::FollowCamera* rig = cam.get()) {
    // The rig is placed at the spawn pose before it gets a target, so it begins at the plane and
    // not wherever the scene left it.
    rig->gameObject()->setPose(at, facing);
    PlaneWrapperScript* wrapper = plane->get<PlaneWrapperScript>();
    // The target is the second entry of camPos, so the plane needs at least two entries for the
    // camera to follow it.
    if (wrapper && wrapper->camPos.size() > 1) rig->setTarget(wrapper->camPos[1].get());
  } else {
    MissingRef(*this, "FlyingModeManager", "cam (the follow camera)", "the camera does not follow the plane");
  }
  play(bgm);

  // Stored levels 3 and 9 are shown to the player as 4 and 10. They have the fire from the start,
  // burn after 5 seconds, and the engine sound at 7 seconds and then every 15, so at 22 and 37.
  if (lvl == 3 || lvl == 9) {
    if (PlaneWrapperScript* w = planeWrapper()) SetShown(w->FireParticles, true);
    invoke("burn", 5);
    invokeRepeating("EngineDown", 7, 15);
  } else if (lvl == 1 || lvl == 5) {
    // Thunder first comes after 15 seconds and repeats every 15. Each one is hidden after 2.1
    // seconds, well before the next.
    invokeRepeating("thunder", 15, 15);
  }
}

PlaneWrapperScript* FlyingModeManager::planeWrapper() const {
  rl::GameObject* c = Car.get();
  return c ? c->get<PlaneWrapperScript>() : nullptr;
}

// Applies the row of the gear the press is made in, then moves boo on: 0, 1, 2 and back to 0. A
// boo outside that range uses row 0, which keeps the table lookup in bounds.
void FlyingModeManager::boost() {
  const Gear& g = kGears[boo >= 0 && boo <= 2 ? boo : 0];
  // Plane, camera and image are each optional. The gear still moves on when one is missing.
  rl::GameObject* c = Car.get();
  if (auto* flight = c ? c->getInChildren<rl::kits::AeroplaneController>(true) : nullptr) {
    flight->setMaxEnginePower(g.power);
    flight->rollEffect = g.roll;
    flight->pitchEffect = g.pitch;
    flight->yawEffect = g.yaw;
  }
  if (g.fastCamera)
    if (rl::kits::FollowCamera* rig = cam.get()) {
      rig->moveSpeed = kFastCameraMove;
      rig->turnSpeed = kFastCameraTurn;
    }
  if (rl::Image* img = speedImg.get(); img && size_t(g.sprite) < speedSprite.size())
    img->sprite = speedSprite[size_t(g.sprite)];
  boo = boo >= 2 ? 0 : boo + 1;
}

// Fires both guns of the plane with one press. A gun slot that is empty is skipped, and without a
// plane or its user control nothing happens.
void FlyingModeManager::Shooting() {
  rl::GameObject* c = Car.get();
  auto* pilot = c ? c->getInChildren<rl::kits::AeroplaneUserControl>(true) : nullptr;
  if (!pilot) return;
  for (int i = 0; i < 2; ++i)
    if (rl::kits::WeaponLauncher* gun = pilot->gun(i)) gun->launch();
}

void FlyingModeManager::EndLevel(bool won) {
  // One end per level: once the last ring is passed or the time has run out, the other outcome
  // can no longer replace the result the player has been shown.
  if (ended_) return;
  ended_ = true;
  // ended_ is set before the routine starts, so a second call in the same frame is already turned
  // away.
  startRoutine("GameOver", GameOver(won));
}

rl::Routine FlyingModeManager::GameOver(bool result) {
  // GameOver is also registered as an op and can run without EndLevel. Setting the flag here makes
  // a later EndLevel do nothing.
  ended_ = true;
  const int lvl = level();
  SetShown(canvasBtn, false);
  rl::GameObject* plane = Car.get();
  if (plane)
    if (auto* engineSound = plane->get<rl::AudioSource>()) engineSound->volume = 0;
  // A loss is finished in one go: dialog, sound, then time stops. Only a win goes on to the
  // cutscene below.
  if (!result) {
    SetShown(LoseDial, true);
    play(Lose);
    rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start,
                               "Velmora Level " + levelText(lvl) + " Lost");
    setTimeScale(0);
    co_return;
  }
  if (rl::GameObject* scene = cutscene.get()) {
    // The cutscene takes over the plane's pose before the plane is hidden and the cutscene shown,
    // so it plays where the flight ended.
    if (plane) scene->setPose(plane->position(), plane->rotation());
  }
  if (plane) plane->setActive(false);
  SetShown(cutscene, true);
  // This wait is in real seconds, so the time scale does not stretch it. The dialog, the unlock
  // and the stop of time all come after it.
  co_await rl::realSeconds(kWinCutsceneSeconds);
  SetShown(WinDial, true);
  play(Win);
  SetShown(cutscene, false);
  // Only winning the newest unlocked level opens another. With 5 unlocked and 5 played the key
  // becomes 6, while replaying 2 leaves it at 5.
  if (store().getInt(keys::UnlockedFlyingLevels) == store().getInt(keys::SelectedFlyingLevel))
    store().setInt(keys::UnlockedFlyingLevels, store().getInt(keys::UnlockedFlyingLevels) + 1);
  rl::kits::progressionEvent(rl::kits::ProgressionStatus::Start, "Velmora Level " + levelText(lvl) + " Won");
  // Time stops last, once the dialog is up and the win is stored.
  setTimeScale(0);
}

// ---------------------------------------------------------------------------------------------
// Scripted events

void FlyingModeManager::thunder() {
  // Each strike schedules its own end, so the repeating call in starLevel needs no matching repeat
  // for thunderOff.
  SetShown(thndr, true);
  invoke("thunderOff", 2.1f);
}
void FlyingModeManager::thunderOff() {
  SetShown(thndr, false);
}
void FlyingModeManager::EngineDown() {
  play(ED);
}
void FlyingModeManager::burn() {
  // Runs from a timer and may find no plane or no animator, so it checks both.
  if (PlaneWrapperScript* w = planeWrapper())
    if (rl::Animator* a = w->Anim.get()) a->setEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// Pause and the ways out

void FlyingModeManager::Pause() {
  // The music is stopped, not paused, and Resume starts it with play.
  if (rl::AudioSource* m = bgm.get()) m->stop();
  if (AdsManager* ads = AdsManager::Instance.get()) ads->HideBanner();
  SetShown(canvasBtn, false);
  SetShown(PauseDialouge, true);
  // The listener volume covers the whole game, so this also silences the plane's engine. Resume,
  // Restart, Menu and NextLevel set it back to 1.
  setListenerVolume(0);
  setTimeScale(0);
}

void FlyingModeManager::Resume() {
  // The switch is read again here, so a banner hidden by Pause returns only if the stored setting
  // still allows it.
  if (bannerSwitchOn())
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBanner();
  setListenerVolume(1);
  SetShown(canvasBtn, true);
  play(bgm);
  if (rl::GameObject* plane = Car.get())
    if (auto* engineSound = plane->get<rl::AudioSource>()) engineSound->volume = 0.1f;
  SetShown(PauseDialouge, false);
  setTimeScale(1);
}

void FlyingModeManager::loadThroughScreen(const std::string& scene) {
  // Switched on before the check below, because a loading screen that sits under this object would
  // otherwise count as inactive.
  SetShown(Loading_obj, true);
  LoadingManager* screen = Loading.get();
  if (!screen || !screen->isActiveAndEnabled()) {
    // Without its loading screen the scene still goes where the player asked.
    log().error("FlyingModeManager: Loading (the loading screen) is not set or not shown; \"" + scene +
                "\" loads without it");
    engine().loadSceneAsync(scene);
    return;
  }
  // The routine is started on the loading screen and not on this manager, which is why the screen
  // has to be active and enabled.
  screen->startRoutine("Loading", screen->Loading(scene));
}

// Loads the current scene again. The stored level is not touched, so the same one is played.
void FlyingModeManager::Restart() {
  setListenerVolume(1);
  SetShown(canvasBtn, true);
  setTimeScale(1);
  loadThroughScreen(engine().activeSceneName());
}

void FlyingModeManager::Menu() {
  // Volume and time scale outlast the scene, so the zeros left by Pause or a finished level are
  // cleared before leaving.
  setListenerVolume(1);
  setTimeScale(1);
  loadThroughScreen("MainMenu");
}

// Goes to the menu like Menu, but first puts the stored selection back to the first level.
void FlyingModeManager::Menu1() {
  store().setInt(keys::SelectedFlyingLevel, 0);
  Menu();
}

void FlyingModeManager::NextLevel() {
  setListenerVolume(1);
  const int selected = store().getInt(keys::SelectedFlyingLevel);
  // Uses the same rule as the win in GameOver without counting twice: after winning level 5 the
  // unlocked key is already 6, so 5 no longer matches and it stays 6.
  if (selected == store().getInt(keys::UnlockedFlyingLevels))
    store().setInt(keys::UnlockedFlyingLevels, selected + 1);
  // No upper limit is applied here. Level 14 is stored as 15, and start() brings that back into
  // range. The keys are written before loadScene so that the next scene can read them.
  store().setInt(keys::SelectedFlyingLevel, selected + 1);
  store().setInt(keys::ShowLevelFlyMode, 1);
  SetShown(Loading_obj, true);
  engine().loadScene("MainMenu");
}

namespace {
using M = FlyingModeManager;
// The op names thunder, thunderOff, EngineDown and burn are also the strings given to invoke and
// invokeRepeating above, so a rename has to change both places.
const auto reg = rl::Reflect<M, rl::Component>("FlyingModeManager")
                     .staticField("inst", &M::inst)
                     .field("Cars", &M::Cars)
                     .field("cutsceneCars", &M::cutsceneCars)
                     .field("cutsceneCarHolder", &M::cutsceneCarHolder)
                     .field("Levels", &M::Levels)
                     .field("skys", &M::skys)
                     .field("panel", &M::panel)
                     .field("panelTxt", &M::panelTxt)
                     .field("lvlText", &M::lvlText)
                     .field("levelNo", &M::levelNo)
                     .field("Timer", &M::Timer)
                     .field("TotalCheckpoints", &M::TotalCheckpoints)
                     .field("CurrentCheckpoints", &M::CurrentCheckpoints)
                     .field("canvasBtn", &M::canvasBtn)
                     .field("WinDial", &M::WinDial)
                     .field("LoseDial", &M::LoseDial)
                     .field("PauseDialouge", &M::PauseDialouge)
                     .field("Loading_obj", &M::Loading_obj)
                     .field("Loading", &M::Loading)
                     .field("cam", &M::cam)
                     .field("Car", &M::Car)
                     .field("cutscene", &M::cutscene)
                     .field("thndr", &M::thndr)
                     .field("speedImg", &M::speedImg)
                     .field("speedSprite", &M::speedSprite)
                     .field("bgm", &M::bgm)
                     .field("Win", &M::Win)
                     .field("Lose", &M::Lose)
                     .field("ED", &M::ED)
                     .field("boo", &M::boo)
                     .op("starLevel", &M::starLevel)
                     .op("boost", &M::boost)
                     .op("Shooting", &M::Shooting)
                     .op("Pause", &M::Pause)
                     .op("Resume", &M::Resume)
                     .op("Restart", &M::Restart)
                     .op("Menu", &M::Menu)
                     .op("Menu1", &M::Menu1)
                     .op("NextLevel", &M::NextLevel)
                     .op("GameOver", &M::GameOver)
                     .op("thunder", &M::thunder)
                     .op("thunderOff", &M::thunderOff)
                     .op("EngineDown", &M::EngineDown)
                     .op("burn", &M::burn);
}  // namespace

}  // namespace game
