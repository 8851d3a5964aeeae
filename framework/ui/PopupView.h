#pragma once
#include "framework/services/IPopupView.h"
#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Event.h"

namespace Korvo::UI {

// The base of every popup. A popup closes itself through Close(): its Closed listeners
// run (the popup manager's among them, which takes it off the stack), then its object goes.
class PopupView : public UIBaseBehaviour, public IPopupView {
 public:
  // Raised by OnClose() with the closing popup.
  Engine::Event<IPopupView*> Closed;

  ListenerToken AddClosed(ClosedHandler handler) override;
  void RemoveClosed(ListenerToken token) override;
  // OnClose(), then the popup's object is destroyed (at the end of the frame).
  void Close() override;
  // Raises Closed with this popup.
  virtual void OnClose();
};

}  // namespace Korvo::UI
