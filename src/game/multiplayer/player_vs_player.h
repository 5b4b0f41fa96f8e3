#pragma once
// The versus screens shown before a race against one, two or three opponents. Each time a screen is
// shown it puts up the player's card, draws the opponents from its ten preset names and pictures, and
// shuffles each opponent's picture every 0.5 s a fixed number of times; the end of the first
// opponent's shuffle brings up the start button.
#include <initializer_list>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace rl {
class AudioClip;
class AudioSource;
class Image;
class Sprite;
class Text;
}  // namespace rl

namespace game {

// What the three screens share.
class VersusScreen : public rl::Component {
 public:
  rl::Ref<rl::Image> userImage;
  rl::Ref<rl::Text> userName;
  std::vector<rl::Ref<rl::Sprite>> avatars;
  std::vector<rl::Ref<rl::Text>> opponentsNames;
  rl::Ref<rl::Text> opponentName;
  rl::Ref<rl::Image> opponentimage;

 protected:
  void showPlayerCard();
  // The name text of preset r on `name`, and (when `picture` is set) its picture on `picture`.
  void showOpponent(int r, rl::Text* name, rl::Image* picture);
  void showAvatar(rl::Image* picture, int index);
  // The rivals on the card are the race's: their names, in card order, go to the next race.
  void handRivalsToRace(std::initializer_list<const rl::Text*> rivals);
  // One opponent's shuffle: limit + 1 pictures 0.5 s apart; the first opponent's plays the sound and
  // ends by showing the start button.
  rl::Routine shuffle(rl::Ref<rl::Image> picture, int start, int limit, bool first);
  virtual rl::GameObject* startButton() const = 0;
  virtual void playShuffleSound() = 0;
};

class PlayerVSPlayer : public VersusScreen {
 public:
  rl::Ref<rl::GameObject> startBtn;
  rl::Ref<rl::AudioSource> sound;
  rl::Ref<rl::AudioClip> soundClip;

  void onEnable() override;
  rl::Routine changeAvatar(int start);

 protected:
  rl::GameObject* startButton() const override { return startBtn.get(); }
  void playShuffleSound() override;
};

class PlayerVSPlayer2 : public VersusScreen {
 public:
  rl::Ref<rl::Text> opponentName1;
  rl::Ref<rl::Image> opponentimage1;
  rl::Ref<rl::GameObject> StartButton;
  rl::Ref<rl::AudioSource> audioSource;
  rl::Ref<rl::AudioClip> audioClip;

  void onEnable() override;
  rl::Routine changeAvatar(int start);
  rl::Routine changeAvatar1(int start);

 protected:
  rl::GameObject* startButton() const override { return StartButton.get(); }
  void playShuffleSound() override;
};

class PlayerVSPlayer3 : public VersusScreen {
 public:
  rl::Ref<rl::Text> opponentName1, opponentName2;
  rl::Ref<rl::Image> opponentimage1, opponentimage2;
  rl::Ref<rl::GameObject> startbutton;
  rl::Ref<rl::AudioSource> source;
  rl::Ref<rl::AudioClip> clip;

  void onEnable() override;
  rl::Routine changeAvatar(int start);
  rl::Routine changeAvatar1(int start);
  rl::Routine changeAvatar2(int start);

 protected:
  rl::GameObject* startButton() const override { return startbutton.get(); }
  void playShuffleSound() override;
};

}  // namespace game
