#pragma once
#include <vector>

#include "framework/TypeName.h"
#include "framework/services/IPopupView.h"

namespace Korvo {

// Opens popups by class. Implementations override Show(Type, bool) and bring the generic
// form back into scope with `using IPopupService::Show;`.
class IPopupService {
 public:
  virtual ~IPopupService() = default;

  template <class T>
  T* Show(bool isClosedOutside = true) {
    return dynamic_cast<T*>(Show(Type::Of<T>(), isClosedOutside));
  }
  // The new popup of class `type` on top of the stack, or null.
  virtual IPopupView* Show(Type type, bool isClosedOutside = true) = 0;
  // Closes the top popup.
  virtual void Close() = 0;
  virtual std::vector<IPopupView*> GetPopups() = 0;
};

}  // namespace Korvo
