/*
 * Prepares the versus card for one, two or three opponents. Each onEnable fills in the player's
 * card, draws preset numbers, puts the matching names on the labels, hands those names to the race
 * and then starts one picture shuffle per opponent. The names must be on the labels before the
 * handover, because it reads the label texts. The shared base does the work, while each screen
 * supplies its start button and sound through two virtual methods, as their fields are named
 * differently. The shuffles change only pictures, so the names handed over remain valid.
 */
#include "game/multiplayer/player_vs_player.h"

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/format.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/multiplayer/race_rewards.h"
#include "game/progress/keys.h"

namespace game {

namespace {
// hi is excluded, so draw(0, 10) gives 0 to 9, one number for each of the ten presets.
int draw(int lo, int hi) {
  return rl::engine().platform.random.range(lo, hi);
}
}  // namespace

// The name and avatar come from the store, under the same keys the user profile writes.
void VersusScreen::showPlayerCard() {
  rl::ProgressStore& s = rl::engine().store();
  if (userName) userName->text = s.getString(keys::UserName);
  const int avatar = s.getInt(keys::SelectedAvatar);
  if (avatar < 0 || size_t(avatar) >= avatars.size()) {
    rl::engine().platform.log.warning("Versus screen: SelectedAvatar " + rl::plainInt(avatar) +
                                      " is past the avatar pictures; the player's card shows picture 0");
    // Only the card falls back to picture 0; the stored number isn't corrected.
    showAvatar(userImage.get(), 0);
    return;
  }
  showAvatar(userImage.get(), avatar);
}

// An index past the pictures leaves the current one standing, so a short avatars list never causes
// a read beyond its end.
void VersusScreen::showAvatar(rl::Image* picture, int index) {
  if (picture && index >= 0 && size_t(index) < avatars.size()) picture->sprite = avatars[size_t(index)];
}

// One number selects both name and picture. If the preset is missing, the label keeps its text,
// and that text is what goes to the race.
void VersusScreen::showOpponent(int r, rl::Text* name, rl::Image* picture) {
  if (name && size_t(r) < opponentsNames.size())
    if (const rl::Text* preset = opponentsNames[size_t(r)].get()) name->text = preset->text;
  showAvatar(picture, r);
}

void VersusScreen::handRivalsToRace(std::initializer_list<const rl::Text*> rivals) {
  std::vector<std::string> names;
  // An unset label becomes an empty name rather than being left out, so later rivals keep their
  // place in the order.
  for (const rl::Text* t : rivals) names.push_back(t ? t->text : "");
  HandRivalsToRace(names);
}

// The picture reference is taken by value because the routine outlives the call that starts it.
// With limit 3 the counter reaches 4 before the loop ends: four pictures, 2 s in all.
rl::Routine VersusScreen::shuffle(rl::Ref<rl::Image> picture, int start, int limit, bool first) {
  int counter = 0;
  int current = start;
  while (true) {
    showAvatar(picture.get(), current);
    ++counter;
    // The next picture is chosen before the wait but shown only on the next pass, so the draw of
    // the last pass is never seen.
    current = draw(0, 10);
    if (first) playShuffleSound();
    co_await rl::seconds(0.5);
    // The test follows the wait, so the last picture also stands for its full 0.5 s before the
    // start button appears.
    if (counter > limit) break;
  }
  if (first)
    if (rl::GameObject* b = startButton()) b->setActive(true);
}

// ---- one opponent

void PlayerVSPlayer::onEnable() {
  showPlayerCard();
  const int r1 = draw(0, 10);
  // No picture is passed here; the first pass of the shuffle puts up preset r1's picture.
  showOpponent(r1, opponentName.get(), nullptr);
  handRivalsToRace({opponentName.get()});
  startRoutine("changeAvatar", changeAvatar(r1));
}

rl::Routine PlayerVSPlayer::changeAvatar(int start) {
  return shuffle(opponentimage, start, 3, true);
}

void PlayerVSPlayer::playShuffleSound() {
  if (sound) sound->playOneShot(soundClip.get());
}

// ---- two opponents

void PlayerVSPlayer2::onEnable() {
  showPlayerCard();
  const int r1 = draw(0, 10);
  // r2 is 1 to 8, so on a clash r1 + 1 is at most 9 and still a valid preset. For example, r1 = 8
  // and r2 = 8 give r2 = 9.
  int r2 = draw(1, 9);
  if (r2 == r1) r2 = r1 + 1;
  showOpponent(r1, opponentName.get(), opponentimage.get());
  showOpponent(r2, opponentName1.get(), opponentimage1.get());
  handRivalsToRace({opponentName.get(), opponentName1.get()});
  startRoutine("changeAvatar", changeAvatar(r1));
  startRoutine("changeAvatar1", changeAvatar1(r2));
}

rl::Routine PlayerVSPlayer2::changeAvatar(int start) {
  return shuffle(opponentimage, start, 4, true);
}
// Passes false, so the second opponent neither plays the sound nor brings up the start button;
// otherwise both would happen twice.
rl::Routine PlayerVSPlayer2::changeAvatar1(int start) {
  return shuffle(opponentimage1, start, 4, false);
}

void PlayerVSPlayer2::playShuffleSound() {
  if (audioSource) audioSource->playOneShot(audioClip.get());
}

// ---- three opponents

void PlayerVSPlayer3::onEnable() {
  showPlayerCard();
  const int r1 = draw(0, 10);
  int r2 = draw(1, 9);
  if (r2 == r1) r2 = r1 + 1;
  // Drawn from 2 to 7, so the index stays within the presets even after the step down by one
  // below.
  int r3 = draw(2, 8);
  if (r3 == r1 || r3 == r2) r3 = r3 - 1;
  showOpponent(r1, opponentName.get(), opponentimage.get());
  showOpponent(r2, opponentName1.get(), opponentimage1.get());
  showOpponent(r3, opponentName2.get(), opponentimage2.get());
  handRivalsToRace({opponentName.get(), opponentName1.get(), opponentName2.get()});
  startRoutine("changeAvatar", changeAvatar(r1));
  startRoutine("changeAvatar1", changeAvatar1(r2));
  startRoutine("changeAvatar2", changeAvatar2(r3));
}

// The first opponent's shuffle has to be the longest, as its end shows the start button: seven
// pictures take 3.5 s, against 2.5 s and 2 s for the others. Raising another limit above 6 would
// bring up the button while a picture is still changing.
rl::Routine PlayerVSPlayer3::changeAvatar(int start) {
  return shuffle(opponentimage, start, 6, true);
}
rl::Routine PlayerVSPlayer3::changeAvatar1(int start) {
  return shuffle(opponentimage1, start, 4, false);
}
rl::Routine PlayerVSPlayer3::changeAvatar2(int start) {
  return shuffle(opponentimage2, start, 3, false);
}

void PlayerVSPlayer3::playShuffleSound() {
  if (source) source->playOneShot(clip.get());
}

namespace {
// Registers the fields inherited from VersusScreen under each concrete screen, since the base has
// no registration of its own. A field added to the base must be added here to be registered for
// all three.
template <class T>
rl::Reflect<T, rl::Component> versusFields(const char* name) {
  return rl::Reflect<T, rl::Component>(name)
      .field("userImage", &T::userImage)
      .field("userName", &T::userName)
      .field("avatars", &T::avatars)
      .field("opponentsNames", &T::opponentsNames)
      .field("opponentName", &T::opponentName)
      .field("opponentimage", &T::opponentimage);
}

const auto reg1 = versusFields<PlayerVSPlayer>("PlayerVSPlayer")
                      .field("startBtn", &PlayerVSPlayer::startBtn)
                      .field("sound", &PlayerVSPlayer::sound)
                      .field("soundClip", &PlayerVSPlayer::soundClip)
                      .op("changeAvatar", &PlayerVSPlayer::changeAvatar);
const auto reg2 = versusFields<PlayerVSPlayer2>("PlayerVSPlayer2")
                      .field("opponentName1", &PlayerVSPlayer2::opponentName1)
                      .field("opponentimage1", &PlayerVSPlayer2::opponentimage1)
                      .field("StartButton", &PlayerVSPlayer2::StartButton)
                      .field("audioSource", &PlayerVSPlayer2::audioSource)
                      .field("audioClip", &PlayerVSPlayer2::audioClip)
                      .op("changeAvatar", &PlayerVSPlayer2::changeAvatar)
                      .op("changeAvatar1", &PlayerVSPlayer2::changeAvatar1);
const auto reg3 = versusFields<PlayerVSPlayer3>("PlayerVSPlayer3")
                      .field("opponentName1", &PlayerVSPlayer3::opponentName1)
                      .field("opponentimage1", &PlayerVSPlayer3::opponentimage1)
                      .field("opponentName2", &PlayerVSPlayer3::opponentName2)
                      .field("opponentimage2", &PlayerVSPlayer3::opponentimage2)
                      .field("startbutton", &PlayerVSPlayer3::startbutton)
                      .field("source", &PlayerVSPlayer3::source)
                      .field("clip", &PlayerVSPlayer3::clip)
                      .op("changeAvatar", &PlayerVSPlayer3::changeAvatar)
                      .op("changeAvatar1", &PlayerVSPlayer3::changeAvatar1)
                      .op("changeAvatar2", &PlayerVSPlayer3::changeAvatar2);
}  // namespace

}  // namespace game
