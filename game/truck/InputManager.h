#pragma once
#include "framework/SingletonBehaviour.h"

namespace Korvo::Blockhaul {

// Turns a horizontal drag of the first finger (or the mouse) into a slide amount for the
// truck each frame. A press the screen widgets took never becomes a drag.
class InputManager : public SingletonBehaviour<InputManager> {
 public:
  enum class InputMode { Running = 0, Interaction = 1 };

  // Pixels of drag that make one unit of slide at full speed.
  static constexpr float kPixelsPerUnit = 800.0f;

  // This frame's slide amount: 0 unless dragging; at a time scale below 0.5 it shrinks
  // further, so that slow motion does not make the truck twitchy.
  float DeltaPosition() const;
  // 0 without a finger on the screen, else the first touch's horizontal movement since
  // the last frame in pixels ÷ (sensitivity × 800).
  float GetAxis() const;

  // Whether input turns into slides. This hides the component's own enabled flag on
  // purpose: the manager keeps ticking while switched off, so that a drag in progress
  // is dropped. Turning it off drops the drag at once.
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  InputMode Mode() const { return _mode; }
  void SetMode(InputMode mode) { _mode = mode; }
  bool IsTouch() const { return _isTouch; }
  void SetIsTouch(bool touch) { _isTouch = touch; }
  bool IsDragging() const { return _dragging; }

  float Sensitivity() const { return _sensitivity; }
  // Must not be 0; a value of 0 or less is refused and the old one kept.
  void SetSensitivity(float sensitivity);

 protected:
  void Update() override;

 private:
  float _sensitivity = 1.0f;
  bool _dragging = false;
  bool _enabled = true;
  InputMode _mode = InputMode::Running;
  bool _isTouch = false;
};

}  // namespace Korvo::Blockhaul
