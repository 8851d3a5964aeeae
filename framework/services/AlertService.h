#pragma once
#include <string_view>

#include "framework/services/IAlertService.h"

namespace Korvo {

// The process-wide alerts: the scene's alert component, or a placeholder that only logs.
class AlertService {
 public:
  static IAlertService& Current();
  static void Show(std::string_view message, AlertType type) { Current().Show(message, type); }
  static void Show(std::string_view message, const Engine::UI::Sprite* icon) { Current().Show(message, icon); }
};

}  // namespace Korvo
