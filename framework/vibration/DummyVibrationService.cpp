/*
 * Answers every vibration request with one fixed log line and does nothing else. The methods
 * neither use a field nor call one another, so they can be called in any order. Destruct() also
 * only logs, and each message ends with its method's name.
 */
#include "framework/vibration/DummyVibrationService.h"

#include "framework/Logger.h"

namespace Korvo::Vibration {

void DummyVibrationService::Vibrate() { Logger::Log("Dummy Vibration Vibrate"); }
void DummyVibrationService::Selection() { Logger::Log("Dummy Vibration Selection"); }
void DummyVibrationService::Success() { Logger::Log("Dummy Vibration Success"); }
void DummyVibrationService::Warning() { Logger::Log("Dummy Vibration Warning"); }
void DummyVibrationService::Failure() { Logger::Log("Dummy Vibration Failure"); }
void DummyVibrationService::LightImpact() { Logger::Log("Dummy Vibration LightImpact"); }
void DummyVibrationService::MediumImpact() { Logger::Log("Dummy Vibration MediumImpact"); }
void DummyVibrationService::HeavyImpact() { Logger::Log("Dummy Vibration HeavyImpact"); }
void DummyVibrationService::Destruct() { Logger::Log("Dummy Vibration Destruct"); }

}  // namespace Korvo::Vibration
