/*
 * Keeps the choice of DummyAdvertisementManager as ServiceHolder's second type out of the header,
 * so callers depend only on IAdvertisement.
 */
#include "framework/advertisement/AdvertService.h"

#include "framework/advertisement/DummyAdvertisementManager.h"
#include "framework/services/ServiceHolder.h"

namespace Korvo {

Advertisement::IAdvertisement& AdvertService::Current() {
  return ServiceHolder<Advertisement::IAdvertisement, DummyAdvertisementManager>::Get();
}

}  // namespace Korvo
