/*
 * Puts one entry of the Mission list on a label, chosen by Index: enabling the component shows the
 * current entry, and TZ_MissionShow moves one entry on and shows that.
 */
#include "game/gameplay/mission_text.h"

#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/ui.h"
#include "game/progress/keys.h"

namespace game {

namespace {
void show(MissionText& m) {
  rl::Text* text = m.missionText.get();
  if (!text) return;
  // With three texts, Index 3 is the first one refused: the error is logged and the label keeps
  // its previous text.
  if (m.Index < 0 || size_t(m.Index) >= m.Mission.size()) {
    rl::engine().platform.log.error("MissionText '" + m.gameObject()->name() + "': Index " +
                                    std::to_string(m.Index) + " is outside Mission (" +
                                    std::to_string(m.Mission.size()) + " texts)");
    return;
  }
  text->text = m.Mission[size_t(m.Index)];
}
}  // namespace

void MissionText::onEnable() {
  show(*this);
}

void MissionText::TZ_MissionShow() {
  const int mission = rl::engine().store().getInt(keys::SelectedMissionLevel);
  if (mission != 0 && mission != 1) return;
  // Raised before showing, so from the default 0 the first call shows Mission[1]; entry 0 is what
  // onEnable shows.
  ++Index;
  show(*this);
}

static const auto reg = rl::Reflect<MissionText, rl::Component>("MissionText")
                            .field("Mission", &MissionText::Mission)
                            .field("missionText", &MissionText::missionText)
                            .field("Index", &MissionText::Index)
                            .op("TZ_MissionShow", &MissionText::TZ_MissionShow);

}  // namespace game
