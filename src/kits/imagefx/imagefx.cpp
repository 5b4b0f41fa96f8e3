#include "kits/imagefx/imagefx.h"

#include "engine/reflect.h"

namespace rl::kits {

namespace {
// The effect's switch is the component's enabled flag; it is also a field so that content, copies
// and scripts read and set it like the tuning values.
template <class T>
bool switchField() {
  rl::FieldInfo f;
  f.name = "enabled";
  f.type = rl::typeOf<bool>();
  f.get = [](const rl::Object& o) { return rl::toValue(static_cast<const T&>(o).enabled()); };
  f.set = [](rl::Object& o, const rl::Value& v, std::string* err) {
    bool on = false;
    if (!rl::fromValue(v, on, err)) return false;
    static_cast<T&>(o).setEnabled(on);
    return true;
  };
  rl::registry::ofType(typeid(T)).fields.push_back(std::move(f));
  return true;
}

const auto bloom = rl::Reflect<Bloom, rl::ImageEffect>("Bloom")
                       .field("intensity", &Bloom::intensity)
                       .field("threshold", &Bloom::threshold)
                       .field("blurSize", &Bloom::blurSize);
const auto motionBlur = rl::Reflect<MotionBlur, rl::ImageEffect>("MotionBlur")
                            .field("blurAmount", &MotionBlur::blurAmount)
                            .field("extraBlur", &MotionBlur::extraBlur);
const auto fastMotionBlur = rl::Reflect<FastMotionBlur, rl::ImageEffect>("FastMotionBlur")
                                .field("strength", &FastMotionBlur::strength)
                                .field("samples", &FastMotionBlur::samples)
                                .field("centerX", &FastMotionBlur::centerX)
                                .field("centerY", &FastMotionBlur::centerY);
const bool switches = switchField<Bloom>() && switchField<MotionBlur>() && switchField<FastMotionBlur>();
}  // namespace

}  // namespace rl::kits
