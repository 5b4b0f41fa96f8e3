/*
 * Flicks a row of bars through pictures, names and flags until each bar settles. avatarControlller
 * holds the pools that the bars share and marks which bar ends the row; avatar_barController works
 * through the routines named in _names, one at a time. startWorkin starts a routine and schedules
 * stopme, which ends it and starts the next, and after the third shows _nextObj or, on the marked
 * bar, _nextBtn and _profOBj. A bar with _player set skips the spins and takes its picture and
 * name from the store.
 */
#include "game/multiplayer/avatar_controller.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/progress/keys.h"

namespace game {

namespace {
void show(const rl::Ref<rl::GameObject>& g, bool on) {
  if (g) g->setActive(on);
}
}  // namespace

// ---- the set

void avatarControlller::markLast(bool on) {
  // selectedMode is used directly as an index, so 0 marks the first bar. It is read again on each
  // call, so clearing reaches the bar that was marked only while the stored mode stays the same.
  const int k = rl::engine().store().getInt(keys::selectedMode);
  if (k < 0 || size_t(k) >= _bars.size()) {
    rl::engine().platform.log.warning("avatarControlller: selectedMode " + std::to_string(k) +
                                      " names no bar; no bar ends the row");
    return;
  }
  if (rl::GameObject* g = _bars[size_t(k)].get())
    if (auto* bar = g->get<avatar_barController>()) bar->_last = on;
}

void avatarControlller::onEnable() {
  for (auto& b : _bars) show(b, false);
  markLast(true);
}

void avatarControlller::onDisable() {
  markLast(false);
  for (auto& b : _bars) show(b, false);
}

// ---- one bar

void avatar_barController::onEnable() {
  show(_nextBtn, false);
  show(_exit, false);
  show(_profOBj, false);
  _index = 0;
  rl::ProgressStore& s = rl::engine().store();
  if (_player) {
    if (_avatr) _avatr->setEnabled(true);
    if (_flag) _flag->setEnabled(true);
    if (avatarControlller* set = _avatar.get()) {
      const std::string wanted = s.getString(keys::avatarImg);
      // Both lists are searched because settled pictures are erased from _avatar, while nothing
      // here erases from avatar. There is no early exit: the last match wins, and with no match
      // the sprite stays as it was.
      for (const auto* list : {&set->_avatar, &set->avatar})
        for (const auto& pic : *list)
          if (pic && pic->name() == wanted && _avatr) _avatr->sprite = pic;
    }
    if (_name) _name->text = s.getString(keys::PlayerName);
    show(_nextObj, true);
    invoke("_activeNext", 1.f);
    return;
  }
  if (_avatr) {
    _avatr->setEnabled(false);
    _avatr->sprite = {};
  }
  if (_flag) {
    _flag->setEnabled(false);
    _flag->sprite = {};
  }
  if (_name) _name->text.clear();
  if (!_names.empty()) startWorkin(_names[0]);
}

void avatar_barController::onDisable() {
  stopRoutine("_changeSprite");
  stopRoutine("_changeName");
  stopRoutine("_changeFlag");
  show(_nextBtn, false);
  show(_exit, false);
  show(_profOBj, false);
}

// The stop is scheduled before the start is tried, so an unknown name logs a warning and the bar
// still moves on after 0.5 to 1.4 s. _dummy keeps the name so that stopme knows which routine to
// stop.
void avatar_barController::startWorkin(std::string _funName) {
  _time = rl::engine().platform.random.range(0.5f, 1.4f);
  invoke("stopme", _time);
  _dummy = _funName;
  if (!startRoutine(_funName))
    rl::engine().platform.log.warning("avatar_barController: \"" + _funName + "\" is not a spin of the bar");
}

rl::Routine avatar_barController::_changeSprite() {
  return spin(Pool::Avatar, "_changeSprite");
}
rl::Routine avatar_barController::_changeName() {
  return spin(Pool::Name, "_changeName");
}
rl::Routine avatar_barController::_changeFlag() {
  return spin(Pool::Flag, "_changeFlag");
}

// One pass steps through the pool at about 0.01 s an entry, pauses 0.1 s and starts itself again
// under the same name, so stopRoutine(_dummy) can still find it. With 20 entries a pass lasts
// about 0.3 s, so a spin of 0.5 s is stopped in its second pass.
rl::Routine avatar_barController::spin(Pool pool, const char* routineName) {
  if (pool == Pool::Avatar && _avatr) _avatr->setEnabled(true);
  if (pool == Pool::Flag && _flag) _flag->setEnabled(true);
  // Each pass comes through here again; the check keeps a sound that is still playing from
  // restarting.
  if (rl::AudioSource* a = _audio.get(); a && !a->isPlaying()) a->play();
  // The pool is read afresh at each step: another bar may take a picture out of it meanwhile.
  auto size = [&]() -> size_t {
    const avatarControlller* set = _avatar.get();
    if (!set) return 0;
    return pool == Pool::Avatar ? set->_avatar.size()
           : pool == Pool::Name ? set->_name.size()
                                : set->_flag.size();
  };
  for (size_t i = 0; i < size(); ++i) {
    co_await rl::seconds(0.01);
    const avatarControlller* set = _avatar.get();
    // The wait above gives other bars time to erase pictures, so both the set and the index are
    // checked again before use.
    if (!set || i >= size()) break;
    if (pool == Pool::Avatar && _avatr) _avatr->sprite = set->_avatar[i];
    if (pool == Pool::Name && _name) _name->text = set->_name[i];
    if (pool == Pool::Flag && _flag) _flag->sprite = set->_flag[i];
    // Written for all three pools, but stopme uses it to erase a picture when _index is 0, so
    // _names[0] must be "_changeSprite"; otherwise a position in the names or flags would remove a
    // picture.
    spriteIndex = int(i);
  }
  co_await rl::seconds(0.1);
  startRoutine(std::string_view(routineName));
}

void avatar_barController::stopme() {
  if (rl::AudioSource* a = _audio.get(); a && a->isPlaying()) a->stop();
  stopRoutine(_dummy);
  if (_index == 0) {
    // The settled picture leaves the pool, so no later bar can settle on it.
    if (avatarControlller* set = _avatar.get();
        set && spriteIndex >= 0 && size_t(spriteIndex) < set->_avatar.size())
      set->_avatar.erase(set->_avatar.begin() + spriteIndex);
  }
  // _index is 0, 1 and 2 while the three spins run and reaches 3 after the last, which leads to
  // the ending below. With only two names the bar stops at 2 and shows neither ending.
  ++_index;
  if (_index <= 2) {
    if (size_t(_index) < _names.size()) startWorkin(_names[size_t(_index)]);
    return;
  }
  if (_last) {
    show(_nextBtn, true);
    show(_profOBj, true);
  } else {
    show(_nextObj, true);
  }
}

void avatar_barController::_activeNext() {
  show(_next, true);
}

namespace {
const auto regSet = rl::Reflect<avatarControlller, rl::Component>("avatarControlller")
                        .field("_avatar", &avatarControlller::_avatar)
                        .field("_flag", &avatarControlller::_flag)
                        .field("_name", &avatarControlller::_name)
                        .field("avatar", &avatarControlller::avatar)
                        .field("flag", &avatarControlller::flag)
                        .field("name", &avatarControlller::name)
                        .field("_bars", &avatarControlller::_bars);
const auto regBar = rl::Reflect<avatar_barController, rl::Component>("avatar_barController")
                        .field("_time", &avatar_barController::_time)
                        .field("_avatar", &avatar_barController::_avatar)
                        .field("_avatr", &avatar_barController::_avatr)
                        .field("_flag", &avatar_barController::_flag)
                        .field("_name", &avatar_barController::_name)
                        .field("_names", &avatar_barController::_names)
                        .field("_index", &avatar_barController::_index)
                        .field("_nextObj", &avatar_barController::_nextObj)
                        .field("_last", &avatar_barController::_last)
                        .field("_dummy", &avatar_barController::_dummy)
                        .field("_player", &avatar_barController::_player)
                        .field("_next", &avatar_barController::_next)
                        .field("_nextBtn", &avatar_barController::_nextBtn)
                        .field("_exit", &avatar_barController::_exit)
                        .field("_profOBj", &avatar_barController::_profOBj)
                        .field("_audio", &avatar_barController::_audio)
                        .field("spriteIndex", &avatar_barController::spriteIndex)
                        .op("startWorkin", &avatar_barController::startWorkin)
                        .op("_changeSprite", &avatar_barController::_changeSprite)
                        .op("_changeName", &avatar_barController::_changeName)
                        .op("_changeFlag", &avatar_barController::_changeFlag)
                        .op("stopme", &avatar_barController::stopme)
                        .op("_activeNext", &avatar_barController::_activeNext);
}  // namespace

}  // namespace game
