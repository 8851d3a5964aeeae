#pragma once
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace Engine::UI {

class Graphic;

// An on/off switch: a tap flips it and raises ValueChanged with the new state. The
// checkmark graphic (optional) is shown while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Toggle() : Selectable(false) {}

  Event<bool> ValueChanged;

  bool IsOn() const { return isOn_; }
  // Raises ValueChanged when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* Checkmark() const { return checkmark_.Get(); }
  void SetCheckmark(Graphic* g);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnEnable() override { ShowState(); }

 private:
  void ShowState();
  bool isOn_ = false;
  Ref<Graphic> checkmark_;
};

}  // namespace Engine::UI
