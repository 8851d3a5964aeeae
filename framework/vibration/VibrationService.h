/*
 * Static shorthand for the haptics operations. Each call asks Current() for the service afresh and
 * forwards to it, so a caller need not keep a reference, and the on/off switch is the one held by
 * whichever service is current.
 */
#pragma once
#include "framework/vibration/IVibrationService.h"

namespace Korvo::Vibration {

// The process-wide haptics: the scene's vibration component, or a placeholder that logs.
class VibrationService {
 public:
  static IVibrationService& Current();
  static bool IsEnabled() { return Current().IsEnabled(); }
  static void SetIsEnabled(bool value) { Current().SetIsEnabled(value); }
  static void Failure() { Current().Failure(); }
  static void HeavyImpact() { Current().HeavyImpact(); }
  static void LightImpact() { Current().LightImpact(); }
  static void MediumImpact() { Current().MediumImpact(); }
  static void Selection() { Current().Selection(); }
  static void Success() { Current().Success(); }
  static void Vibrate() { Current().Vibrate(); }
  static void Warning() { Current().Warning(); }
};

}  // namespace Korvo::Vibration
