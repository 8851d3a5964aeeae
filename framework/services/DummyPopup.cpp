/*
 * Logs popup calls and gives callers null from Show and an empty list from GetPopups.
 */
#include "framework/services/DummyPopup.h"

#include <string>

#include "framework/Logger.h"

namespace Korvo {

IPopupView* DummyPopup::Show(Type type, bool isClosedOutside) {
  (void)isClosedOutside;
  Logger::Log("Dummy Popup Show " + std::string(type.Name()));
  // The generic Show passes this through dynamic_cast, so it returns null too.
  return nullptr;
}

void DummyPopup::Close() { Logger::Log("Dummy Popup Close"); }

std::vector<IPopupView*> DummyPopup::GetPopups() {
  Logger::Log("Dummy Popup GetPopups");
  return {};
}

}  // namespace Korvo
