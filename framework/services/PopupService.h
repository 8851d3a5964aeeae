#pragma once
#include <vector>

#include "framework/services/IPopupService.h"

namespace Korvo {

// The process-wide popups: the scene's popup manager, or a placeholder that only logs.
class PopupService {
 public:
  static IPopupService& Current();

  template <class T>
  static T* Show(bool isClosedOutside = true) {
    return Current().Show<T>(isClosedOutside);
  }
  static IPopupView* Show(Type type, bool isClosedOutside = true) { return Current().Show(type, isClosedOutside); }
  static void Close() { Current().Close(); }
  static std::vector<IPopupView*> GetPopups() { return Current().GetPopups(); }
};

}  // namespace Korvo
