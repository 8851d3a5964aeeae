#pragma once
#include "framework/advertisement/IAdvertisement.h"

namespace Korvo {

// The process-wide rewarded-video service: the scene's advertisement manager, or a
// placeholder that grants every request at once.
class AdvertService {
 public:
  static Advertisement::IAdvertisement& Current();
};

}  // namespace Korvo
