/*
 * Registers HighwayProperties and its fields with the reflection system during static
 * initialisation. The defaults stay in the header, and the player and traffic code use a
 * default-constructed copy when the gameplay object has no properties.
 */
#include "kits/highway/highway_properties.h"

#include "engine/reflect.h"

namespace rl::kits {

namespace {
// The first four fields are ints and take whole numbers; the scoring rules after them are floats.
const auto reg = rl::Reflect<HighwayProperties, rl::Component>("HighwayProperties")
                     .field("mD", &HighwayProperties::mD)
                     .field("mN", &HighwayProperties::mN)
                     .field("mH", &HighwayProperties::mH)
                     .field("mO", &HighwayProperties::mO)
                     .field("nearMissGap", &HighwayProperties::nearMissGap)
                     .field("nearMissMinKmh", &HighwayProperties::nearMissMinKmh)
                     .field("highSpeedKmh", &HighwayProperties::highSpeedKmh)
                     .field("oppositeMinKmh", &HighwayProperties::oppositeMinKmh)
                     .field("scorePerMetre", &HighwayProperties::scorePerMetre)
                     .field("nearMissScore", &HighwayProperties::nearMissScore)
                     .field("highSpeedScorePerSecond", &HighwayProperties::highSpeedScorePerSecond)
                     .field("oppositeScorePerSecond", &HighwayProperties::oppositeScorePerSecond)
                     .field("destroyScore", &HighwayProperties::destroyScore);
}  // namespace

}  // namespace rl::kits
