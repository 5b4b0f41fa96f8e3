#pragma once
// A component for the interpreter's tests: a field of every kind, operations with arguments, and
// an every-frame step that records what input the game saw.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "kits/vehicle/vehicle_button.h"

namespace rl::apptest {

enum class Mood { Calm, Wild };

class AppProbe : public Component {
 public:
  static Ref<AppProbe> instance;

  int count = 0;
  float speed = 0;
  bool flag = false;
  std::string label;
  glm::vec3 spot{0};
  Color tint{1, 1, 1, 1};
  Mood mood = Mood::Calm;
  Ref<GameObject> other;
  Ref<Text> caption;
  std::vector<Ref<GameObject>> items;
  std::vector<int> numbers;
  Ref<kits::VehicleButton> gas;
  Ref<AudioClip> clip;
  int roll = 0;
  // What the every-frame step saw.
  int updates = 0;
  int gasFrames = 0;
  bool keySeen = false;
  float axisSeen = 0;
  float touchDx = 0;
  int touches = 0;

  void awake() override;
  void onDestroy() override;
  void update() override;

  void Add(int n) { count += n; }
  void SetSpeed(float v) { speed = v; }
  void SetFlag(bool v) { flag = v; }
  void SetLabel(std::string v) { label = std::move(v); }
  void Configure(float s, bool f, std::string l, Mood m);
  void Point(GameObject* g) { other = g; }
  void Roll();
  void ReadPlatform();
  void Go(std::string scene);
  void Say(std::string text);
  void Mark(std::string text);
  void Visit(std::string url);
  void Slow(float scale);
  Routine Later();
};

}  // namespace rl::apptest
