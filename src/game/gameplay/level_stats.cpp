/*
 * Registers the level data fields under their names and adds no behaviour, so the values are for
 * other code to read. UIManager, for one, reaches levelReward through the GameManager's levelStats
 * when a level is won and adds it to TotalCoins.
 */
#include "game/gameplay/level_stats.h"

#include "engine/reflect.h"

namespace game {

static const auto reg = rl::Reflect<LevelStats, rl::Component>("LevelStats")
                            .field("time", &LevelStats::time)
                            .field("unlimttedTime", &LevelStats::unlimttedTime)
                            .field("animScene", &LevelStats::animScene)
                            .field("scenesTime", &LevelStats::scenesTime)
                            .field("missionText", &LevelStats::missionText)
                            .field("PlayerPosition", &LevelStats::PlayerPosition)
                            .field("okbtn", &LevelStats::okbtn)
                            .field("speedVal", &LevelStats::speedVal)
                            .field("levelReward", &LevelStats::levelReward)
                            .field("endPos", &LevelStats::endPos);

}  // namespace game
