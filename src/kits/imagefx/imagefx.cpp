/*
 * Registers the three camera image effects and their tuning values with the reflection system
 * during static initialisation; it does no work per frame.
 */
#include "kits/imagefx/imagefx.h"

#include "engine/reflect.h"

namespace rl::kits {

namespace {
// Each effect names rl::ImageEffect as its base, matching its C++ parent.
const auto bloom = rl::Reflect<Bloom, rl::ImageEffect>("Bloom")
                       .field("intensity", &Bloom::intensity)
                       .field("threshold", &Bloom::threshold)
                       .field("blurSize", &Bloom::blurSize);
const auto motionBlur = rl::Reflect<MotionBlur, rl::ImageEffect>("MotionBlur")
                            .field("blurAmount", &MotionBlur::blurAmount)
                            .field("extraBlur", &MotionBlur::extraBlur);
// The centre is registered as two separate floats; 0.5 and 0.5 put it mid-screen.
const auto fastMotionBlur = rl::Reflect<FastMotionBlur, rl::ImageEffect>("FastMotionBlur")
                                .field("strength", &FastMotionBlur::strength)
                                .field("samples", &FastMotionBlur::samples)
                                .field("centerX", &FastMotionBlur::centerX)
                                .field("centerY", &FastMotionBlur::centerY);
}  // namespace

}  // namespace rl::kits
