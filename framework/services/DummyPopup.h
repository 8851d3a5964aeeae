#pragma once
#include "framework/services/IPopupService.h"

namespace Korvo {

// Stands in for the popup manager when the scene has none: it opens nothing and logs.
class DummyPopup : public IPopupService {
 public:
  using IPopupService::Show;
  IPopupView* Show(Type type, bool isClosedOutside = true) override;
  void Close() override;
  std::vector<IPopupView*> GetPopups() override;
};

}  // namespace Korvo
