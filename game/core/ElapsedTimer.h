#pragma once

namespace Korvo::Blockhaul {

// The clock of one attempt: seconds of scaled game time while started.
class ElapsedTimer {
 public:
  explicit ElapsedTimer(float value = 0.0f) : _value(value) {}

  // Adds this frame's scaled time step while started.
  void Update();
  void Start() { IsStarted = true; }
  void Resume() { IsStarted = true; }
  void Pause() { IsStarted = false; }
  // Back to 0, not started.
  void Stop() {
    _value = 0.0f;
    IsStarted = false;
  }
  float Value() const { return _value; }

  bool IsStarted = false;

 private:
  float _value;
};

}  // namespace Korvo::Blockhaul
