#pragma once
// Mission texts of the highway missions, stepped through by the mission screen.
#include <string>
#include <vector>

#include "engine/object.h"

namespace rl {
class Text;
}

namespace game {

class MissionText : public rl::Component {
 public:
  std::vector<std::string> Mission;
  rl::Ref<rl::Text> missionText;
  int Index = 0;

  void onEnable() override;
  void TZ_MissionShow();
};

}  // namespace game
