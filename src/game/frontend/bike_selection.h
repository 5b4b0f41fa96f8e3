#pragma once
// A stand-alone vehicle carousel of seven entries; it stores nothing.
#include <vector>

#include "engine/engine.h"

namespace game {

class BikeSelection : public rl::Component {
 public:
  std::vector<rl::Ref<rl::GameObject>> bikes;

  void OnNextClick();
  void OnPreviousClick();

 private:
  void showOnly();
  int counter = 0;
  friend struct BikeSelectionReflection;
};

}  // namespace game
