#pragma once
#include "framework/services/IRateUsService.h"

namespace Korvo {

// Stands in for the rate-us prompt when the scene has none: it only logs.
class DummyRateUs : public IRateUsService {
 public:
  bool IsAppRated() override;
  void Initialize() override;
  void Show() override;
};

}  // namespace Korvo
