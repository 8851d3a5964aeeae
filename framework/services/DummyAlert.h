#pragma once
#include "framework/BaseBehaviour.h"
#include "framework/services/IAlertService.h"

namespace Korvo {

// Stands in for the alert component when the scene has none: it only logs.
class DummyAlert : public IAlertService, public IDestructible {
 public:
  void Show(std::string_view message, AlertType type) override;
  void Show(std::string_view message, const Engine::UI::Sprite* icon) override;
  void Destruct() override;
};

}  // namespace Korvo
