#pragma once
#include "framework/BaseBehaviour.h"
#include "framework/vibration/IVibrationService.h"

namespace Korvo::Vibration {

// Stands in for the vibration component when the scene has none: it keeps the switch and
// logs each haptic instead of playing it.
class DummyVibrationService : public IVibrationService, public IDestructible {
 public:
  bool IsEnabled() const override { return _isEnabled; }
  void SetIsEnabled(bool value) override { _isEnabled = value; }
  void Vibrate() override;
  void Selection() override;
  void Success() override;
  void Warning() override;
  void Failure() override;
  void LightImpact() override;
  void MediumImpact() override;
  void HeavyImpact() override;
  void Destruct() override;

 private:
  bool _isEnabled = true;
};

}  // namespace Korvo::Vibration
