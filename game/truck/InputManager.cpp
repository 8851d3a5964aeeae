/*
 * Tracks whether a drag is in progress and scales the first touch's movement into a slide. Update
 * keeps the state for the current mode, and DeltaPosition reads it on demand.
 */
#include "game/truck/InputManager.h"

#include "game/shared/GameConfiguration.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace Korvo::Blockhaul {

void InputManager::SetEnabled(bool enabled) {
  _enabled = enabled;
  if (!enabled) _dragging = false;
}

void InputManager::SetSensitivity(float sensitivity) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(sensitivity > 0.0f)) {
    Engine::Log::Warning("InputManager: a sensitivity of " + std::to_string(sensitivity) +
                         " would divide by zero; it stays " + std::to_string(_sensitivity));
    return;
  }
  _sensitivity = sensitivity;
}

void InputManager::Update() {
  Engine::InputSystem& input = Engine::Input::System();
  if (!_enabled) {
    _dragging = false;
  } else if (_mode == InputMode::Running) {
    _isTouch = false;
    if (input.GetMouseButtonDown(0) && !input.PointerCapturedByUI()) _dragging = true;
    // Checked after the press, so a press and release within one frame leave no drag.
    if (input.GetMouseButtonUp(0)) _dragging = false;
  } else {
    _dragging = false;
    // True only in the frame of the press.
    _isTouch = input.GetMouseButtonDown(0);
  }
}

float InputManager::GetAxis() const {
  Engine::InputSystem& input = Engine::Input::System();
  if (input.TouchCount() == 0) return 0.0f;
  return input.GetTouch(0).deltaPosition.x / (_sensitivity * kPixelsPerUnit);
}

float InputManager::DeltaPosition() const {
  if (!_dragging) return 0.0f;
  const float scale = Engine::Time::TimeScale();
  // Dividing by 2 / factor multiplies by factor / 2: with a factor of 1, a scale of 0.4 gives 0.2.
  const float s = scale >= 0.5f ? scale : scale / (2.0f / GameConfiguration::Instance().SlowMotionFactor());
  return GetAxis() * _sensitivity * s;
}

}  // namespace Korvo::Blockhaul
