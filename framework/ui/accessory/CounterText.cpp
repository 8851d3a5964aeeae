/*
 * Writes a running count into a text label, a step per frame, and lets the label's updates go idle
 * when nothing moves.
 */
#include "framework/ui/accessory/CounterText.h"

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
  _count.Set(value, animated);
  UpdateIdle();
  if (!animated) SetText(_prefix + std::to_string(value));
}

void CounterText::Reset() { SetValue(0, false); }

void CounterText::Update() {
  if (_freeze || !_count.Step(Engine::Time::DeltaTime())) return;
  SetText(_prefix + std::to_string(_count.Shown()));
  Changed.Invoke();
  // Completed comes last, after the text and idle state are settled, so a listener can start the
  // next count from it.
  const bool completed = _count.TakeCompleted();
  UpdateIdle();
  if (completed) Completed.Invoke();
}

}  // namespace Korvo::UI::Accessory
