/*
 * Fetches the current rate-us service from ServiceHolder, with DummyRateUs as the fallback type.
 */
#include "framework/services/RateUsService.h"

#include "framework/services/DummyRateUs.h"
#include "framework/services/ServiceHolder.h"

namespace Korvo {

IRateUsService& RateUsService::Current() { return ServiceHolder<IRateUsService, DummyRateUs>::Get(); }

}  // namespace Korvo
