/*
 * Fetches the current popup service from ServiceHolder, with DummyPopup as the fallback type.
 */
#include "framework/services/PopupService.h"

#include "framework/services/DummyPopup.h"
#include "framework/services/ServiceHolder.h"

namespace Korvo {

IPopupService& PopupService::Current() { return ServiceHolder<IPopupService, DummyPopup>::Get(); }

}  // namespace Korvo
