#pragma once
#include "framework/services/IRateUsService.h"

namespace Korvo {

// The process-wide rate-us prompt: the scene's component, or a placeholder that only logs.
class RateUsService {
 public:
  static IRateUsService& Current();
  static bool IsAppRated() { return Current().IsAppRated(); }
  static void Initialize() { Current().Initialize(); }
  static void Show() { Current().Show(); }
};

}  // namespace Korvo
