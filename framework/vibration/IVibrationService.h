#pragma once

namespace Korvo::Vibration {

// Device haptics of a few named kinds, switchable as a whole.
class IVibrationService {
 public:
  virtual ~IVibrationService() = default;
  virtual bool IsEnabled() const = 0;
  virtual void SetIsEnabled(bool value) = 0;
  virtual void Vibrate() = 0;
  virtual void Selection() = 0;
  virtual void Success() = 0;
  virtual void Warning() = 0;
  virtual void Failure() = 0;
  virtual void LightImpact() = 0;
  virtual void MediumImpact() = 0;
  virtual void HeavyImpact() = 0;
};

}  // namespace Korvo::Vibration
