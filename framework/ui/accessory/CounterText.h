#pragma once
#include <cstdint>
#include <string>

#include "framework/ui/UIBaseBehaviour.h"
#include "framework/ui/accessory/CountAnimation.h"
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
  CounterText() { UpdateIdle(); }

  // Raised once when a counting animation reaches its target.
  Engine::Event<> Completed;
  // Raised on every frame on which the count advances.
  Engine::Event<> Changed;

  // Set when the label is built.
  void SetPrefix(std::string prefix) { _prefix = std::move(prefix); }
  const std::string& Prefix() const { return _prefix; }
  void SetDuration(float seconds) { _count.SetDuration(seconds); }
  float Duration() const { return _count.Duration(); }

  bool Freeze() const { return _freeze; }
  void SetFreeze(bool value) {
    _freeze = value;
    UpdateIdle();
  }
  // The target value.
  int32_t Value() const { return _count.Target(); }
  // The value on show now.
  int32_t DisplayedValue() const { return _count.Shown(); }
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
  // A label that shows its target, or is frozen, has nothing to do in its Update: the
  // frame leaves it out until it counts again (most labels wait most of the time).
  void UpdateIdle() { SetUpdateIdle(_freeze || _count.Shown() == _count.Target()); }

  std::string _prefix;
  CountAnimation _count;
  Engine::Ref<Engine::UI::Text> _textUI;
  std::string _text;
  bool _freeze = false;
};

}  // namespace Korvo::UI::Accessory
