#pragma once
#include <cstdint>
#include <string>

#include "framework/ui/UIBaseBehaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace Engine::UI {
class Text;
}

namespace Korvo::UI::Accessory {

// A number label that counts from the shown value to a new one over a fixed time
// (0.8 s unless set), with an optional prefix in front of the number.
class CounterText : public UIBaseBehaviour {
 public:
  // Raised once when a counting animation reaches its target.
  Engine::Event<> Completed;
  // Raised on every frame on which the count advances.
  Engine::Event<> Changed;

  // Set when the label is built.
  void SetPrefix(std::string prefix) { _prefix = std::move(prefix); }
  const std::string& Prefix() const { return _prefix; }
  void SetDuration(float seconds) { _pointAnimDurationSec = seconds; }
  float Duration() const { return _pointAnimDurationSec; }

  bool Freeze() const { return _freeze; }
  void SetFreeze(bool value) { _freeze = value; }
  // The target value.
  int32_t Value() const { return _currentValue; }
  // The value on show now.
  int32_t DisplayedValue() const { return _displayedValue; }
  const std::string& Text() const { return _text; }
  void SetText(const std::string& text);

  // Animated: counts from the shown value to `value`. Not animated: shows it at once.
  void SetValue(int32_t value, bool animated = true);
  // Shows 0 at once.
  void Reset();

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::string _prefix;
  float _pointAnimDurationSec = 0.8f;
  Engine::Ref<Engine::UI::Text> _textUI;
  std::string _text;
  float _pointAnimTimer = 0;
  int32_t _currentValue = 0;
  int32_t _savedDisplayedValue = 0;
  int32_t _displayedValue = 0;
  bool isCompleted = true;
  bool _freeze = false;
};

}  // namespace Korvo::UI::Accessory
