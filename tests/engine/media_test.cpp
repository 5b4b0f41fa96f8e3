// Audio, animator, rendering stand-ins and input.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/reflect.h"
#include "engine/render.h"

namespace rl {
namespace {

// Gives each test a fresh engine. Frames last a fixed tenth of a second, so a count passed to
// frames() reads as time: 4 frames are 0.4 s, and the clip and state lengths below are chosen
// against that.
class MediaTest : public ::testing::Test {
 protected:
  MediaTest() { e.time.frameDuration = 0.1f; }
  template <class T>
  T* addAsset(std::string name) {
    // The engine takes ownership of the asset. The caller gets a plain pointer, cast to T because
    // addAsset hands back the base type, and must not delete it.
    auto a = std::make_unique<T>();
    a->setName(std::move(name));
    return static_cast<T*>(e.addAsset(std::move(a)));
  }
  AudioClip* clip(std::string name, float length) {
    AudioClip* c = addAsset<AudioClip>(std::move(name));
    c->length = length;
    return c;
  }
  // Components whose fields must be in place before they come alive are added while hidden.
  GameObject* hidden(std::string name) {
    // Hidden straight after creation, before the caller adds components; the later setActive(true)
    // is what wakes them.
    GameObject* g = e.create(std::move(name));
    g->setActive(false);
    return g;
  }
  Engine e;
};

// ------------------------------------------------------------------------------------- Audio

TEST_F(MediaTest, AudioPlaysForTheClipLengthInRealTimeUnlessLooping) {
  AudioSource* s = e.create("Engine")->add<AudioSource>();
  s->clip = clip("Idle", 0.5f);
  e.time.timeScale = 0;  // a paused game does not hold sound
  s->play();
  // 4 frames reach 0.4 s of the 0.5 s clip; the fifth brings it to 0.5 s and ends it, so reaching
  // the length already counts as over.
  e.frames(4);
  EXPECT_TRUE(s->isPlaying());
  e.frame();
  EXPECT_FALSE(s->isPlaying());

  s->loop = true;
  s->play();
  e.frames(50);
  EXPECT_TRUE(s->isPlaying());
  s->stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(MediaTest, AudioRecordsEveryStartAndOneShotsLeaveTheClipAlone) {
  AudioClip* idle = clip("Idle", 0.5f);
  AudioClip* horn = clip("Horn", 1.f);
  GameObject* g = hidden("Car");
  AudioSource* s = g->add<AudioSource>();
  s->clip = idle;
  s->playOnAwake = true;
  g->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->playOneShot(horn, 0.5f);
  EXPECT_EQ(s->clip.get(), idle);
  e.frames(6);  // the clip is over, the one-shot still sounds
  EXPECT_TRUE(s->isPlaying());
  // Starts the clip anew, which adds a third entry to the record; starts are listed by clip name
  // in the order they were made.
  s->play();
  auto& audio = e.module<AudioSystem>();
  EXPECT_EQ(audio.played, (std::vector<std::string>{"Idle", "Horn", "Idle"}));
  EXPECT_TRUE(audio.wasPlayed("Horn"));
  EXPECT_FALSE(audio.wasPlayed("Crash"));

  g->setActive(false);  // a hidden source falls silent and cannot be started
  EXPECT_FALSE(s->isPlaying());
  s->play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(audio.played.size(), 3u);
  EXPECT_TRUE(e.platform.log.contains("disabled audio source: 'Car'"));
}

// ---------------------------------------------------------------------------------- Animator

class MediaAnimatorTest : public MediaTest {
 protected:
  // Builds a controller whose states and lengths match by index ("Wheelie" lasts 0.75) and gives
  // it to a hidden Bike. Showing the bike last lets the animator find its controller when it is
  // enabled.
  Animator* animator(std::string defaultState) {
    auto* states = addAsset<AnimatorStates>("Chassis");
    states->states = {"Idle", "Wheelie", "Flip"};
    states->lengths = {1.f, 0.75f, 1.5f};
    states->defaultState = std::move(defaultState);
    GameObject* g = hidden("Bike");
    auto* a = g->add<Animator>();
    a->controller = states;
    g->setActive(true);
    return a;
  }
};

TEST_F(MediaAnimatorTest, DefaultStateOrFirstPlaysAtEnable) {
  EXPECT_EQ(animator("Wheelie")->currentState(), "Wheelie");
  Animator* a = animator("");
  EXPECT_EQ(a->currentState(), "Idle");
  EXPECT_EQ(a->currentStateLength(), 1.f);
}

TEST_F(MediaAnimatorTest, PlaySwitchesStateAndUnknownNamesKeepIt) {
  Animator* a = animator("");
  // Let the current state run for 0.3 s first, so that the zero time after play() shows a restart
  // and not an untouched clock.
  e.frames(3);
  a->play("Flip");
  EXPECT_EQ(a->currentState(), "Flip");
  EXPECT_EQ(a->currentStateLength(), 1.5f);
  EXPECT_FLOAT_EQ(a->currentStateTime(), 0.f);
  e.frames(2);
  EXPECT_NEAR(a->currentStateTime(), 0.2f, 1e-5);
  a->play("Backflip");
  EXPECT_EQ(a->currentState(), "Flip");
  EXPECT_TRUE(e.platform.log.contains("no state 'Backflip'"));

  // Through reflection, as a binding or a scenario calls it.
  a->classInfo().op("play")->call(*a, std::vector<Value>{Value("Wheelie")});
  EXPECT_EQ(a->currentState(), "Wheelie");
}

TEST_F(MediaAnimatorTest, TriggersPlayTheirStateAndParametersAreKept) {
  Animator* a = animator("");
  a->setTrigger("Flip");
  EXPECT_EQ(a->currentState(), "Flip");
  // Playing the state does not use the trigger up; it can still be read as set afterwards.
  EXPECT_TRUE(a->triggerSet("Flip"));
  a->setTrigger("Boost");  // no such state: only recorded
  EXPECT_EQ(a->currentState(), "Flip");
  EXPECT_TRUE(a->triggerSet("Boost"));
  a->resetTrigger("Boost");
  EXPECT_FALSE(a->triggerSet("Boost"));

  EXPECT_FALSE(a->getBool("On"));
  a->setBool("On", true);
  EXPECT_TRUE(a->getBool("On"));
  a->setFloat("Speed", 2.5f);
  a->setInteger("Gear", 3);
  EXPECT_EQ(a->getFloat("Speed"), 2.5f);
  EXPECT_EQ(a->getInteger("Gear"), 3);
}

// ---------------------------------------------------------------------------- Rendering stand-ins

TEST_F(MediaTest, MainCameraIsTheFirstEnabledTaggedCameraOnAShownObject) {
  // Two decoys come first: a tagged camera that is disabled and an enabled one without the tag.
  // Either would win by creation order if its condition were not checked.
  GameObject* off = e.create("Off");
  off->tag = "MainCamera";
  off->add<Camera>()->setEnabled(false);
  e.create("Untagged")->add<Camera>();
  GameObject* cam = e.create("Cam");
  cam->tag = "MainCamera";
  Camera* c = cam->add<Camera>();
  EXPECT_EQ(Camera::main(), c);
  cam->setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(MediaTest, ParticlesPlayOnAwakeAndStopWhenHidden) {
  GameObject* g = e.create("Rain");
  auto* p = g->add<ParticleSystem>();
  EXPECT_TRUE(p->isPlaying());
  p->stop();
  EXPECT_FALSE(p->isPlaying());
  p->play();
  g->setActive(false);
  EXPECT_FALSE(p->isPlaying());
  p->play();  // a hidden emitter does not run
  EXPECT_FALSE(p->isPlaying());
  g->setActive(true);
  EXPECT_TRUE(p->isPlaying());

  GameObject* h = hidden("Sparks");
  auto* q = h->add<ParticleSystem>();
  // On a shown object the emitter would already be playing before this line, as Rain was above.
  q->playOnAwake = false;
  h->setActive(true);
  EXPECT_FALSE(q->isPlaying());
}

// ------------------------------------------------------------------------------------- Input

// Reads the input inside each frame, as game code does.
struct InputSample {
  int touches;
  glm::vec2 delta;
  // held is the state of the key in that frame; down and up mark a change.
  bool held, down, up;
  float axis;
};
class InputRecorder : public Component {
 public:
  std::vector<InputSample> seen;
  void update() override {
    const Input& in = engine().module<Input>();
    // touch(0) is read even when touchCount() is 0, so it must give a usable value with no finger
    // down.
    seen.push_back({in.touchCount(), in.touch(0).deltaPosition, in.getKey("Space"), in.getKeyDown("Space"),
                    in.getKeyUp("Space"), in.getAxis("Mouse X")});
  }
};
// Runs during static initialisation, so the class is registered with reflection before a fixture
// adds it as a component.
const bool registered = [] {
  Reflect<InputRecorder, Component>("MediaInputRecorder");
  return true;
}();

class MediaInputTest : public MediaTest {
 protected:
  MediaInputTest() : in(e.module<Input>()), rec(e.create("Recorder")->add<InputRecorder>()) {}
  // The reference points into seen, and the next frame may reallocate that vector. Copy the sample
  // to keep it past another call, as the tests do with first and later.
  const InputSample& next() {
    e.frame();
    return rec->seen.back();
  }
  Input& in;
  InputRecorder* rec;
};

TEST_F(MediaInputTest, TouchStaysDownUntilLiftedAndMovesOnlyInTheNextFrame) {
  EXPECT_EQ(next().touches, 0);
  in.setTouch(glm::vec2(3, -4));
  const InputSample first = next();
  EXPECT_EQ(first.touches, 1);
  EXPECT_EQ(first.delta, glm::vec2(3, -4));
  const InputSample later = next();
  EXPECT_EQ(later.touches, 1);
  EXPECT_EQ(later.delta, glm::vec2(0));
  in.setTouch(std::nullopt);
  EXPECT_EQ(next().touches, 0);
}

TEST_F(MediaInputTest, KeyDownAndUpAreEdgesOfOneFrameAxesPersist) {
  in.setKey("Space", true);
  in.setAxis("Mouse X", 1.5f);
  InputSample s = next();
  EXPECT_TRUE(s.held && s.down && !s.up);
  s = next();
  EXPECT_TRUE(s.held && !s.down && !s.up);
  in.setKey("Space", true);  // already held: no new edge
  EXPECT_FALSE(next().down);
  in.setKey("Space", false);
  s = next();
  EXPECT_TRUE(!s.held && !s.down && s.up);
  // The axis was set once and still holds in the fourth frame since.
  EXPECT_EQ(s.axis, 1.5f);

  in.setKey("Space", true);  // a tap between two frames shows as both edges
  in.setKey("Space", false);
  s = next();
  // held gives the final state, so it is false although down is true in the same frame.
  EXPECT_TRUE(!s.held && s.down && s.up);
}

}  // namespace
}  // namespace rl
