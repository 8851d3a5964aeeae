/*
 * Each frame the view locks its weak count-down reference, formats the remaining time and writes
 * it to the widget.
 */
#include "framework/timers/CountdownView.h"

#include "platform/ui/Text.h"

namespace Korvo::UI {

std::string CountdownView::FormattedTime() const {
  auto countdown = _countdown.lock();
  return countdown ? countdown->TimeSpan().ToString(_format) : std::string();
}

void CountdownView::Update() {
  if (_text) _text->SetText(FormattedTime());
}

}  // namespace Korvo::UI
