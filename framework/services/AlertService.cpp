/*
 * Fetches the current alert service from ServiceHolder, with DummyAlert as the fallback type.
 */
#include "framework/services/AlertService.h"

#include "framework/services/DummyAlert.h"
#include "framework/services/ServiceHolder.h"

namespace Korvo {

IAlertService& AlertService::Current() { return ServiceHolder<IAlertService, DummyAlert>::Get(); }

}  // namespace Korvo
