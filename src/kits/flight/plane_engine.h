#pragma once
// What other packages may change on a plane's flight controller: its maximum engine power. The
// aeroplane controller implements this, so a boost can raise the power without knowing the rest of
// the flight model.
namespace rl::kits {

class PlaneEngine {
 public:
  virtual ~PlaneEngine() = default;
  virtual float maxEnginePower() const = 0;
  virtual void setMaxEnginePower(float power) = 0;
};

}  // namespace rl::kits
