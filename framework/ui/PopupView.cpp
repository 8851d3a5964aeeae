/*
 * Lets a popup close itself: OnClose raises Closed before Destruct runs, so listeners such as
 * PopupManager are told first.
 */
#include "framework/ui/PopupView.h"

#include <utility>

namespace Korvo::UI {

IPopupView::ListenerToken PopupView::AddClosed(ClosedHandler handler) { return Closed.Add(std::move(handler)); }

void PopupView::RemoveClosed(ListenerToken token) { Closed.Remove(token); }

void PopupView::Close() {
  OnClose();
  Destruct();
}

void PopupView::OnClose() { Closed.Invoke(this); }

}  // namespace Korvo::UI
