/*
 * Keeps two separate profiles in the progress store. ProfileController holds the racer's name, a
 * picture number from 1 to 13 and a play-time counter, which it loads in awake and then advances,
 * saves and displays on each update. UserProfileController holds the user name and avatar that
 * also appear on the versus cards; a picked avatar is a preview until saved, while an edited name
 * is stored as soon as editing ends. Both treat stored numbers as possibly out of range and fall
 * back to a usable value with a warning.
 */
#include "game/multiplayer/profile_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/engine.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/progress/keys.h"
#include "game/support.h"

namespace game {

namespace {
void setInteractable(const rl::Ref<rl::Button>& b, bool on) {
  if (b) b->interactable = on;
}
}  // namespace

// ---- racer profile

void ProfileController::awake() {
  // 0 stands for no picture chosen yet, as valid numbers start at 1. On picture 1 there is nothing
  // to go back to, so _right, the button for moving back, is turned off.
  if (store().getInt(keys::_profileImgIndex) == 0) {
    store().setInt(keys::_profileImgIndex, 1);
    setInteractable(_right, false);
  }
  LoadValues();
  time = playTimeInRange(store().getFloat(keys::_time));
}

float ProfileController::playTimeInRange(float seconds) {
  if (std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxPlayTime) return seconds;
  // NaN needs its own case because clamp's comparisons are all false for it and it would come
  // through unchanged. Otherwise the nearest limit is used: -5 becomes 0 and positive infinity
  // becomes kMaxPlayTime.
  const float kept = std::isnan(seconds) ? 0.f : std::clamp(seconds, 0.f, kMaxPlayTime);
  log().warning("ProfileController: the stored play time \"_time\" (" + rl::formatGeneral(seconds) +
                " s) is out of range; the counter uses " + rl::formatGeneral(kept) + " s");
  return kept;
}

void ProfileController::LoadValues() {
  // Without a saved name the input field keeps the text it has instead of being blanked.
  if (store().hasKey(keys::PlayerName) && playerName)
    playerName->setText(store().getString(keys::PlayerName));
}

void ProfileController::start() {
  if (!playerName) return;
  rl::Binding b;
  b.target = gameObject();
  // The string has to match the type and op names registered at the end of the file; the compiler
  // doesn't check it, so a rename must change both.
  b.op = "ProfileController.SetPlayerNameFromInputField";
  playerName->onEndEdit.push_back(std::move(b));
}

void ProfileController::SetPlayerNameFromInputField() {
  if (playerName) store().setString(keys::PlayerName, playerName->text);
}

void ProfileController::onEnable() {
  store().setInt(keys::FirstTime, 1);
  if (_win) _win->text = "N/A";
  if (_lose) _lose->text = "N/A";
  if (_total) _total->text = rl::plainInt(store().getInt(keys::_total));
  if (rl::GameObject* next = _next.get()) {
    // In single-player the next button's image, its button and its first child are switched off
    // one by one, while the object itself stays active.
    const bool on = store().getInt(keys::singlePlayer) != 1;
    if (auto* img = next->get<rl::Image>()) img->setEnabled(on);
    if (auto* btn = next->get<rl::Button>()) btn->setEnabled(on);
    if (rl::GameObject* first = next->child(0)) first->setActive(on);
  }
}

// The counter is saved on every update, so no separate save is needed on leaving the screen. The
// display shows the value read back from the store.
void ProfileController::update() {
  time += rl::engine().time.deltaTime;
  store().setFloat(keys::_time, time);
  updateTime(store().getFloat(keys::_time));
}

void ProfileController::updateTime(float tim) {
  // Whole units of the span, cut rather than rounded, as a clock shows them.
  const auto total = std::int64_t(double(playTimeInRange(tim)));
  const std::int64_t days = total / 86400, hours = total % 86400 / 3600, minutes = total % 3600 / 60,
                     seconds = total % 60;
  _timeTxt = "D:" + rl::formatD2(days) + "  " + rl::formatD2(hours) + ":" + rl::formatD2(minutes) + ":" +
             rl::formatD2(seconds);
  if (_TimerText) _TimerText->text = _timeTxt;
}

// Moves only from 1 to 12, so the number never passes 13. Any step forward makes going back
// possible, hence _right comes on; the step from 12 to 13 turns _left off.
void ProfileController::_moveNext() {
  const int i = store().getInt(keys::_profileImgIndex);
  if (i < 1 || i > 12) return;
  setInteractable(_right, true);
  store().setInt(keys::_profileImgIndex, i + 1);
  if (i + 1 == 13) setInteractable(_left, false);
}

// From 13 the step to 12 turns _left on again. At 1 the number stays 1 and _right goes off.
void ProfileController::_moveBack() {
  const int i = store().getInt(keys::_profileImgIndex);
  if (i < 1 || i > 13) return;
  setInteractable(_left, true);
  const int back = i - 1 < 1 ? 1 : i - 1;
  store().setInt(keys::_profileImgIndex, back);
  if (back == 1) setInteractable(_right, false);
}

// ---- user card

rl::Sprite* UserProfileController::picture(int i, const char* what) const {
  // The label given in what goes into the warning, to tell a bad stored number from a bad pick.
  // With no pictures at all the result is null.
  if (i >= 0 && size_t(i) < avatar.size()) return avatar[size_t(i)].get();
  log().warning(std::string("UserProfileController: ") + what + " " + rl::plainInt(i) +
                " is past the avatar pictures; showing picture 0");
  return avatar.empty() ? nullptr : avatar[0].get();
}

void UserProfileController::start() {
  // The default is written before the card is filled, so it shows at once. The test is for the
  // key, not the text, so a name saved as empty is not replaced.
  if (!store().hasKey(keys::UserName)) store().setString(keys::UserName, "Player123");
  UpdateUserInfo();
}

// Brings every avatar image and name label in line with the store. It has to be called after a
// change to the stored values, as the labels don't follow them on their own.
void UserProfileController::UpdateUserInfo() {
  rl::Sprite* pic = picture(store().getInt(keys::SelectedAvatar), keys::SelectedAvatar);
  for (auto& img : userAvatar)
    if (img) img->sprite = pic;
  const std::string name = store().getString(keys::UserName);
  for (auto& t : UserName) {
    if (!t) continue;
    t->text = name;
    log().info("Name is " + name);
  }
}

// Changes only the field and the edit picture; the store and the other images wait for
// SaveButtonPressed.
void UserProfileController::AvatarSelection(int i) {
  SelectedAvatar = i;
  if (EditAvatar) EditAvatar->sprite = picture(i, "avatar");
}

// The number is stored first because UpdateUserInfo reads it back from the store. The refresh also
// brings a name edited earlier onto the labels.
void UserProfileController::SaveButtonPressed() {
  store().setInt(keys::SelectedAvatar, SelectedAvatar);
  UpdateUserInfo();
}

// Stores the name at once, even an empty one, but leaves the labels alone until the next
// UpdateUserInfo. Without an input field the stored name becomes empty.
void UserProfileController::OnEndEditString() {
  const std::string name = EditUserName ? EditUserName->text : std::string();
  store().setString(keys::UserName, name);
  log().info("Name is " + name);
}

namespace {
const auto regProfile =
    rl::Reflect<ProfileController, rl::Component>("ProfileController")
        .field("playerName", &ProfileController::playerName)
        .field("_container", &ProfileController::_container)
        .field("x", &ProfileController::x)
        .field("_win", &ProfileController::_win)
        .field("_lose", &ProfileController::_lose)
        .field("_total", &ProfileController::_total)
        .field("_next", &ProfileController::_next)
        .field("_timeTxt", &ProfileController::_timeTxt)
        .field("_TimerText", &ProfileController::_TimerText)
        .field("time", &ProfileController::time)
        .field("_right", &ProfileController::_right)
        .field("_left", &ProfileController::_left)
        .op("LoadValues", &ProfileController::LoadValues)
        .op("SetPlayerNameFromInputField", &ProfileController::SetPlayerNameFromInputField)
        .op("updateTime", &ProfileController::updateTime)
        .op("_moveNext", &ProfileController::_moveNext)
        .op("_moveBack", &ProfileController::_moveBack);
const auto regUser = rl::Reflect<UserProfileController, rl::Component>("UserProfileController")
                         .field("avatar", &UserProfileController::avatar)
                         .field("SelectedAvatar", &UserProfileController::SelectedAvatar)
                         .field("EditAvatar", &UserProfileController::EditAvatar)
                         .field("userAvatar", &UserProfileController::userAvatar)
                         .field("EditUserName", &UserProfileController::EditUserName)
                         .field("UserName", &UserProfileController::UserName)
                         .op("UpdateUserInfo", &UserProfileController::UpdateUserInfo)
                         .op("AvatarSelection", &UserProfileController::AvatarSelection)
                         .op("SaveButtonPressed", &UserProfileController::SaveButtonPressed)
                         .op("OnEndEditString", &UserProfileController::OnEndEditString);
const auto regName = rl::Reflect<playername, rl::Component>("playername").field("_name", &playername::_name);
}  // namespace

}  // namespace game
