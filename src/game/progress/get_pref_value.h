#pragma once
// Shows a stored integer on the text widget of its object, once, when the object starts.
#include <string>

#include "engine/object.h"

namespace game {

class GetPrefValue : public rl::Component {
 public:
  std::string prefString;  // the key

  void start() override;
};

}  // namespace game
