/*
 * Logs each call and reports the app as not rated, even after Show has been called.
 */
#include "framework/services/DummyRateUs.h"

#include "framework/Logger.h"

namespace Korvo {

bool DummyRateUs::IsAppRated() {
  Logger::Log("Dummy RateUs IsAppRated");
  return false;
}

void DummyRateUs::Initialize() { Logger::Log("Dummy RateUs Initialize"); }

void DummyRateUs::Show() { Logger::Log("Dummy RateUs Show"); }

}  // namespace Korvo
