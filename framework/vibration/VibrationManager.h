#pragma once
#include "framework/BaseBehaviour.h"
#include "framework/vibration/IVibrationService.h"

namespace Korvo::Vibration {

// The game's haptics through the device's haptics client. Switched off, every haptic
// operation does nothing. It holds the haptics client while enabled and releases it when
// disabled. Its object survives scene loads.
class VibrationManager : public BaseBehaviour, public IVibrationService {
 public:
  bool IsEnabled() const override { return isEnabled; }
  void SetIsEnabled(bool value) override { isEnabled = value; }
  void Vibrate() override;
  void Selection() override;
  void Success() override;
  void Warning() override;
  void Failure() override;
  void LightImpact() override;
  void MediumImpact() override;
  void HeavyImpact() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool isEnabled = true;
};

}  // namespace Korvo::Vibration
