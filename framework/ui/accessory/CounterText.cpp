#include "framework/ui/accessory/CounterText.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace Korvo::UI::Accessory {

void CounterText::Awake() {
  UIBaseBehaviour::Awake();
  _textUI = GetComponent<Engine::UI::Text>();
}

void CounterText::SetText(const std::string& text) {
  _text = text;
  if (Engine::UI::Text* label = _textUI.Get()) label->SetText(text);
}

void CounterText::SetValue(int32_t value, bool animated) {
  if (animated) {
    _savedDisplayedValue = _displayedValue;
    isCompleted = false;
    _pointAnimTimer = 0;
    _currentValue = value;
    return;
  }
  SetText(_prefix + std::to_string(value));
  _displayedValue = value;
  _savedDisplayedValue = value;
  _currentValue = value;
}

void CounterText::Reset() {
  SetText(_prefix + "0");
  _currentValue = 0;
  _savedDisplayedValue = 0;
  _displayedValue = 0;
}

void CounterText::Update() {
  if (_freeze || _displayedValue == _currentValue) return;
  _pointAnimTimer += Engine::Time::DeltaTime();
  const float t = _pointAnimDurationSec > 0 ? std::clamp(_pointAnimTimer / _pointAnimDurationSec, 0.0f, 1.0f) : 1.0f;
  const double shown = static_cast<double>(_savedDisplayedValue) +
                       (static_cast<double>(_currentValue) - static_cast<double>(_savedDisplayedValue)) * t;
  // Halves go to the even neighbour.
  _displayedValue = static_cast<int32_t>(std::nearbyint(shown));
  SetText(_prefix + std::to_string(_displayedValue));
  Changed.Invoke();
  if (!isCompleted && _displayedValue == _currentValue) {
    isCompleted = true;
    Completed.Invoke();
  }
}

}  // namespace Korvo::UI::Accessory
