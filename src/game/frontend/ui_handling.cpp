/*
 * Pages through missions held in parallel lists. Left and Right move Index and CurrentIndex in
 * step, then refresh the browse buttons, the lock state and the texts. Index picks the list entry,
 * while CurrentIndex forms the unlock key and is stored as the chosen mission, so a difference
 * between them set in the scene is kept while browsing.
 */
#include "game/frontend/ui_handling.h"

#include "engine/engine.h"
#include "engine/reflect.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/progress/keys.h"

namespace game {

rl::Ref<UI_Handling> UI_Handling::instance;

namespace {
void show(rl::GameObject* g, bool on) {
  if (g) g->setActive(on);
}
}  // namespace

void UI_Handling::awake() {
  instance = this;
}

void UI_Handling::onEnable() {
  show(LeftButton.get(), false);
  showMission();
  CheckNextLevel();
}

void UI_Handling::showMission() {
  // The warning does not end the method: the code below still runs and blanks the texts, so
  // nothing of the previous mission stays on screen.
  if (Index < 0 || size_t(Index) >= Mission.size())
    rl::engine().platform.log.warning("UI_Handling: mission Index " + std::to_string(Index) +
                                      " is outside the browser's " + std::to_string(Mission.size()) +
                                      " missions: its texts show empty");
  // Each list is checked against its own length. With five missions and four rewards, Index 4
  // shows the mission text beside an empty reward.
  auto entry = [this](const std::vector<std::string>& list) -> std::string {
    return Index >= 0 && size_t(Index) < list.size() ? list[size_t(Index)] : std::string();
  };
  if (rl::Image* i = img.get())
    i->sprite = Index >= 0 && size_t(Index) < Images.size() ? Images[size_t(Index)] : rl::Ref<rl::Sprite>();
  const std::pair<rl::Text*, std::string> texts[] = {
      {missionText.get(), entry(Mission)},   {TypeText.get(), entry(Type)},
      {targetText.get(), entry(Target)},     {RewardText.get(), entry(Reward)},
      {TrackNumText.get(), entry(TrackNum)},
  };
  for (const auto& [t, s] : texts)
    if (t) t->text = s;
}

void UI_Handling::CheckNextLevel() {
  rl::ProgressStore& s = rl::engine().store();
  // Opens the first mission on a fresh store; a value that is already set is left alone.
  if (s.getInt(keys::UnlockedLevelsHigh0) == 0) s.setInt(keys::UnlockedLevelsHigh0, 1);
  // The key is the prefix followed by CurrentIndex, so index 3 reads the entry ending in 3. Zero
  // counts as locked.
  const bool unlocked = s.getInt(keys::UnlockedLevelsHigh + std::to_string(CurrentIndex)) != 0;
  if (rl::Button* b = CheckLevel.get()) show(b->gameObject(), unlocked);
  if (rl::Image* t = Tranparency.get()) show(t->gameObject(), !unlocked);
}

void UI_Handling::Right() {
  ++Index;
  ++CurrentIndex;
  // Check reads Index, so it has to follow the step. Index is not clamped here; hiding the button
  // at the last mission is what keeps browsing in range.
  Check();
  CheckNextLevel();
  showMission();
}

void UI_Handling::Left() {
  --Index;
  --CurrentIndex;
  Check();
  CheckNextLevel();
  showMission();
}

void UI_Handling::Check() {
  show(LeftButton.get(), Index > 0);
  rl::engine().platform.log.info("Index val:" + std::to_string(Index));
  // The size is cast to int before the subtraction: an empty list then gives -1 and hides the
  // button, where an unsigned 0 - 1 would wrap to a huge number.
  show(RightButton.get(), Index < int(Mission.size()) - 1);
}

void UI_Handling::MissionBasedLevels() {
  // Stored before the load, so the choice is in place when the new scene looks for it.
  rl::engine().store().setInt(keys::SelectedMissionLevel, CurrentIndex);
  rl::engine().loadScene("HighWaySunny");
}

static const auto reg = rl::Reflect<UI_Handling, rl::Component>("UI_Handling")
                            .staticField("instance", &UI_Handling::instance)
                            .field("Mission", &UI_Handling::Mission)
                            .field("Type", &UI_Handling::Type)
                            .field("Target", &UI_Handling::Target)
                            .field("Reward", &UI_Handling::Reward)
                            .field("TrackNum", &UI_Handling::TrackNum)
                            .field("Images", &UI_Handling::Images)
                            .field("missionText", &UI_Handling::missionText)
                            .field("TypeText", &UI_Handling::TypeText)
                            .field("targetText", &UI_Handling::targetText)
                            .field("RewardText", &UI_Handling::RewardText)
                            .field("TrackNumText", &UI_Handling::TrackNumText)
                            .field("img", &UI_Handling::img)
                            .field("CheckLevel", &UI_Handling::CheckLevel)
                            .field("Tranparency", &UI_Handling::Tranparency)
                            .field("Index", &UI_Handling::Index)
                            .field("CurrentIndex", &UI_Handling::CurrentIndex)
                            .field("LeftButton", &UI_Handling::LeftButton)
                            .field("RightButton", &UI_Handling::RightButton)
                            .op("Left", &UI_Handling::Left)
                            .op("Right", &UI_Handling::Right)
                            .op("Check", &UI_Handling::Check)
                            .op("CheckNextLevel", &UI_Handling::CheckNextLevel)
                            .op("MissionBasedLevels", &UI_Handling::MissionBasedLevels);

}  // namespace game
