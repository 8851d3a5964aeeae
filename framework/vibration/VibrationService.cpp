/*
 * Looks up the current haptics through ServiceHolder, naming DummyVibrationService as the type to
 * fall back on.
 */
#include "framework/vibration/VibrationService.h"

#include "framework/services/ServiceHolder.h"
#include "framework/vibration/DummyVibrationService.h"

namespace Korvo::Vibration {

IVibrationService& VibrationService::Current() {
  return ServiceHolder<IVibrationService, DummyVibrationService>::Get();
}

}  // namespace Korvo::Vibration
