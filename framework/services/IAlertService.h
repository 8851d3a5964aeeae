#pragma once
#include <string_view>

#include "framework/services/AlertType.h"

namespace Engine::UI {
struct Sprite;
}

namespace Korvo {

// Short messages shown to the player over the screen.
class IAlertService {
 public:
  virtual ~IAlertService() = default;
  virtual void Show(std::string_view message, AlertType type) = 0;
  virtual void Show(std::string_view message, const Engine::UI::Sprite* icon) = 0;
};

}  // namespace Korvo
