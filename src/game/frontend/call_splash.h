#pragma once
// An analytics marker: reports its name as a started progression each time it is shown.
#include <string>

#include "engine/engine.h"

namespace game {

class callSplash : public rl::Component {
 public:
  std::string _name;
  void onEnable() override;
};

}  // namespace game
