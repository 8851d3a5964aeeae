#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Korvo::UI::Accessory {

// A number that counts from the value on show to a new one over a fixed time. Every
// on-screen counter of the same quantity counts with it, so two counters told the same
// values on the same frames show the same number on every frame.
class CountAnimation {
 public:
  static constexpr float kDefaultDuration = 0.8f;

  void SetDuration(float seconds) { _duration = seconds; }
  float Duration() const { return _duration; }

  // Animated: counts from the shown value to `value`. Not animated: shows it at once.
  void Set(int32_t value, bool animated) {
    _target = value;
    if (animated) {
      _from = _shown;
      _timer = 0;
      _completed = false;
      return;
    }
    _shown = value;
    _from = value;
  }

  // Advances the count by `deltaTime` seconds; true while it is counting (false once the
  // target is on show).
  bool Step(float deltaTime) {
    if (_shown == _target) return false;
    _timer += deltaTime;
    const float t = _duration > 0 ? std::clamp(_timer / _duration, 0.0f, 1.0f) : 1.0f;
    const double shown = static_cast<double>(_from) + (static_cast<double>(_target) - static_cast<double>(_from)) * t;
    // Halves go to the even neighbour.
    _shown = static_cast<int32_t>(std::nearbyint(shown));
    return true;
  }

  // True once, on the step that reached the target of an animated count.
  bool TakeCompleted() {
    if (_completed || _shown != _target) return false;
    _completed = true;
    return true;
  }

  int32_t Target() const { return _target; }
  int32_t Shown() const { return _shown; }

 private:
  float _duration = kDefaultDuration;
  float _timer = 0;
  int32_t _target = 0;
  int32_t _from = 0;
  int32_t _shown = 0;
  bool _completed = true;
};

}  // namespace Korvo::UI::Accessory
